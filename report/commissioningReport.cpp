/*
 * Turns a run database into one HTML page. writeCommissioningReport() reads the run into a
 * RunReport, commissioningReportHtml() renders it, and the result is saved in one step. In
 * between, reportData() builds a tree of mustache values: helpers turn each part of the run into a
 * row or section, and one ReportTexts for the chosen language is passed down to those that need
 * words. Values that are missing or were not read become words here, so the template only has to
 * place text and test flags.
 */
#include "commissioningReport.h"

#include "configNumbers.h"
#include "countsPlot.h"
#include "reportTexts.h"
#include "runReport.h"
#include "runTime.h"
#include "shapePlan.h"
#include "sitePlan.h"

#include <kainjow/mustache.hpp>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <utility>

// The template is a resource of this static library: it must be registered by name.
static void registerReportTemplate() {
    // Q_INIT_RESOURCE declares a function of its own and must not be used inside a namespace, so
    // this wrapper stays at global scope, outside the anonymous namespace below.
    Q_INIT_RESOURCE(report);
}

namespace {

using Data = kainjow::mustache::data;
using List = kainjow::mustache::list;

// toStdString() gives UTF-8, and commissioningReportHtml() passes the rendered bytes on unchanged,
// so Chinese text survives the way through mustache.
std::string text(const QString& value) {
    return value.toStdString();
}

// The field's text, or "未读取" when the configuration does not know it.
QString knownText(const RadarConfig& config, const char* field, const QString& shown,
                  const ReportTexts& texts) {
    // The field is a path such as "report_times.targets". The caller has already formatted the
    // value in shown, even when the field is unknown; it is then simply dropped.
    return config.knows(QLatin1String(field)) ? shown : texts("notRead");
}

QString reportTimeText(const ReportTime& time) {
    // A time without a numeric value is shown by its own text instead of as a number and unit.
    const auto value = time.value();
    return value ? QStringLiteral("%1 %2").arg(*value).arg(time.unit()) : time.text();
}

QString shapeKindText(ConfigShape::Kind kind, const ReportTexts& texts) {
    switch (kind) {
    case ConfigShape::Kind::Area:
        return texts("area");
    case ConfigShape::Kind::Line:
        return texts("line");
    case ConfigShape::Kind::None:
        break;
    }
    // Outside the switch, so that Kind::None and a value that matches no case both give a text.
    return texts("none");
}

QString pointsText(const ConfigShape& shape) {
    QStringList points;
    // Points are kept in decimetres and shown in metres; a shape without points gives an empty
    // string.
    for (const QPoint& point : shape.pointsDm)
        points << QStringLiteral("(%1, %2)")
                      .arg(configNumbers::metresText(point.x()),
                           configNumbers::metresText(point.y()));
    return points.join(QLatin1Char(' '));
}

// A number's row: its kind, points and width, each "未读取" while unknown.
Data shapeRow(const RadarConfig& config, int number, const ReportTexts& texts) {
    const ConfigShape& shape = config.shapes[size_t(number)];
    Data row;
    row.set("number", std::to_string(number));
    // An unknown shape still gets all three cells filled, and the return keeps its stored kind and
    // points from being shown as if they had been read.
    if (!knowsShape(config, number)) {
        for (const char* field : {"kind", "points", "width"})
            row.set(field, text(texts("notRead")));
        return row;
    }
    row.set("kind", text(shapeKindText(shape.kind, texts)));
    row.set("points", text(pointsText(shape)));
    QString width; // a number that holds nothing has none
    // The width is asked for separately, because a number's kind and points can be known while its
    // width is not.
    if (shape.kind != ConfigShape::Kind::None)
        width = config.knows(QStringLiteral("shapes[%1].width_dm").arg(number))
                    ? QString::number(shape.widthDm)
                    : texts("notRead");
    row.set("width", text(width));
    return row;
}

QString sourceText(const ReportConfig& shown, const RunReport& report, const ReportTexts& texts) {
    switch (shown.origin) {
    case ReportConfig::Origin::File:
        return texts("fileConfig").arg(shown.fileName);
    case ReportConfig::Origin::Console:
        return texts("consoleConfig").arg(shown.address);
    case ReportConfig::Origin::Recorded:
        break;
    }
    // Recorded leaves the switch to end here: the radar's name and the time of the recording
    // identify the configuration, where the other origins need only a file name or an address.
    return texts("recordedConfig").arg(report.radarName(shown.address), shown.time);
}

Data configData(const ReportConfig& shown, const RunReport& report, const ReportTexts& texts) {
    Data data;
    data.set("source", text(sourceText(shown, report, texts)));
    // The error does not depend on the configuration: it is shown whenever there is one, with or
    // without the fields below.
    if (!shown.error.isEmpty())
        data.set("error", text(shown.error));
    // Must return before the optional is dereferenced below; hasConfig tells the template that
    // there are no fields.
    if (!shown.config) {
        data.set("hasConfig", false);
        return data;
    }
    const RadarConfig& config = *shown.config;
    // The inner shown is the formatted value and hides the ReportConfig of the same name.
    const auto known = [&config, &texts](const char* field, const QString& shown) {
        return text(knownText(config, field, shown, texts));
    };
    data.set("hasConfig", true);
    // One unknown field is enough to mark the whole configuration as partial.
    data.set("partial", !config.unknown.isEmpty());
    data.set("targets", known("report_times.targets", reportTimeText(config.targets)));
    data.set("statistics", known("report_times.statistics", reportTimeText(config.statistics)));
    data.set("heartbeat", known("report_times.heartbeat", reportTimeText(config.heartbeat)));
    data.set("sensitivity", known("sensitivity", QString::number(config.sensitivity)));
    List shapes;
    // Every number gets a row, also those that hold nothing or were not read, so the row's
    // position matches its number.
    for (int number = 0; number < RadarConfig::kShapeCount; ++number)
        shapes.push_back(shapeRow(config, number, texts));
    data.set("shapes", shapes);
    data.set("plan", text(shapePlanSvg(config, texts)));
    return data;
}

QString shapeName(bool isLine, int number, const ReportTexts& texts) {
    return texts(isLine ? "lineNumber" : "areaNumber").arg(number);
}

// counts must not be empty, and for a line clockwise must not be either, since constLast() needs a
// last point. For a line, counts holds the anticlockwise crossings.
QString plotCaption(const CountPlot& plot, const ReportTexts& texts) {
    QString caption = plot.isLine ? texts("lineCrossings")
                                        .arg(plot.counts.constLast().count)
                                        .arg(plot.clockwise.constLast().count)
                                        .arg(plot.totalAnticlockwise)
                                        .arg(plot.totalClockwise)
                                  : texts("lastCount").arg(plot.counts.constLast().count);
    if (!plot.clears.isEmpty())
        caption += texts("clears").arg(plot.clears.size());
    if (!plot.resets.isEmpty())
        caption += texts("resets").arg(plot.resets.size());
    return caption;
}

Data plotData(const CountPlot& plot, const RunReport& report, const ReportTexts& texts) {
    Data data;
    // Both values go into one arg() call, which replaces the places in a single pass: a "%2"
    // inside a radar's name stays as it is. Two chained calls would replace it.
    data.set("title", text(texts("plotTitle")
                               .arg(report.radarName(plot.address),
                                    shapeName(plot.isLine, plot.number, texts))));
    // Each plot is given the run's common first and last time, not its own, so the plots of a
    // report can be compared along the time axis.
    data.set("svg", text(countsPlotSvg(plot, report.plotsFirstMs, report.plotsLastMs, texts)));
    const int drawn = plot.counts.size() + plot.clockwise.size();
    QString caption = plotCaption(plot, texts);
    // Fewer points drawn than changes counted means the series were thinned out. With 5000 changes
    // and 2000 points in both series together, the note names 5000 and 2000.
    if (drawn < plot.changes)
        caption += texts("reduced").arg(plot.changes).arg(drawn);
    data.set("caption", text(caption));
    return data;
}

// One row is one direction of a walk test. The difference is radar minus manual, so 8 counted by
// the radar against 10 by hand gives -2: a negative number means the radar missed some.
Data walkTestRow(const WalkTestRecord& test, const QString& radarName, const ReportTexts& texts,
                 const QString& direction, qint64 manual, qint64 radar) {
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    Data row;
    row.set("start", text(test.start.toString(format)));
    row.set("end", text(test.end.toString(format)));
    row.set("address", text(radarName));
    row.set("target", text(shapeName(test.kind == WalkTestRecord::Kind::Line, test.number, texts)));
    row.set("direction", text(direction));
    row.set("manual", std::to_string(manual));
    row.set("radar", std::to_string(radar));
    row.set("difference", std::to_string(radar - manual));
    row.set("accuracy", text(walkTestAccuracyText(manual, radar)));
    return row;
}

List walkTestRows(const RunReport& report, const ReportTexts& texts) {
    List rows;
    // Each test gives two rows, first the In counts and then the Out counts. The same pair of
    // counts is named anticlockwise and clockwise for a line, entering and leaving for an area.
    for (const WalkTestRecord& test : report.walkTests) {
        const bool line = test.kind == WalkTestRecord::Kind::Line;
        const QString radar = report.radarName(test.address);
        rows.push_back(walkTestRow(test, radar, texts, texts(line ? "anticlockwise" : "entering"),
                                   test.manualIn, test.radarIn));
        rows.push_back(walkTestRow(test, radar, texts, texts(line ? "clockwise" : "leaving"),
                                   test.manualOut, test.radarOut));
    }
    return rows;
}

Data healthData(const LinkHealthFigures& health) {
    Data data;
    data.set("time", text(health.time));
    data.set("reports", std::to_string(health.reports));
    data.set("crcFailures", std::to_string(health.crcFailures));
    data.set("resyncs", std::to_string(health.resyncs));
    data.set("reconnections", std::to_string(health.reconnections));
    return data;
}

// A run without a row tells its start by its file's name, which the console makes of the time
// it began ("2024.05.06.07.08.09.123456 data.db").
QString startOf(const RunReport& report, const ReportTexts& texts) {
    if (!report.start.isEmpty())
        return report.start;
    const QDateTime named = QDateTime::fromString(report.fileName.left(26),
                                                  QStringLiteral("yyyy.MM.dd.hh.mm.ss.zzz000"));
    return named.isValid() ? named.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                           : texts("t_notRecorded");
}

// radar is an index, not an address: addresses and firmware run in parallel, and the index must
// lie within both. An address listed in firmwareUnknown counts as not read, whatever its firmware
// entry holds.
QString firmwareText(const RunReport& report, int radar, const ReportTexts& texts) {
    if (report.firmwareUnknown.contains(report.addresses[radar]))
        return texts("notRead");
    return report.firmware[radar].isEmpty() ? texts("t_notRecorded") : report.firmware[radar];
}

// A site run's radar that never reported has no firmware in the run.
QString firmwareOfAddress(const RunReport& report, quint16 address, const ReportTexts& texts) {
    // indexOf() gives -1 for an address the run does not list, which must not reach firmwareText()
    // as an index.
    const int radar = report.addresses.indexOf(address);
    return radar < 0 ? texts("t_notRecorded") : firmwareText(report, radar, texts);
}

// What each radar of a site run is known to hold, by its number: its last recorded
// configuration.
QMap<int, RadarConfig> recordedConfigs(const RunReport& report) {
    QMap<int, RadarConfig> configs;
    for (const ReportConfig& shown : report.configs) {
        // insert() replaces an earlier entry of the same address, so the later one in the list
        // wins. An entry without a configuration is passed over and leaves the earlier one in
        // place.
        if (shown.origin == ReportConfig::Origin::Recorded && shown.config)
            configs.insert(shown.address, *shown.config);
    }
    return configs;
}

Data siteRadarRow(const SiteRadarRow& radar, const RunReport& report, const ReportTexts& texts) {
    Data row;
    row.set("name", text(radar.name));
    row.set("link", text(radar.link));
    row.set("address", std::to_string(radar.address));
    row.set("position",
            text(QStringLiteral("(%1, %2)")
                     .arg(QString::number(radar.x, 'f', 2), QString::number(radar.y, 'f', 2))));
    row.set("heading", text(QString::number(radar.headingDeg, 'f', 1)));
    row.set("mirror", text(texts(radar.mirror ? "yes" : "no")));
    // The row shows radar.address, but the firmware is looked up by radar.radar, the number under
    // which the run lists its radars.
    row.set("firmware", text(firmwareOfAddress(report, quint16(radar.radar), texts)));
    return row;
}

Data siteData(const SiteRunRows& site, const RunReport& report, const ReportTexts& texts) {
    Data data;
    data.set("name", text(site.name));
    data.set("file", text(site.file));
    List radars;
    for (const SiteRadarRow& radar : site.radars)
        radars.push_back(siteRadarRow(radar, report, texts));
    data.set("radars", radars);
    const SitePlanPicture picture = sitePlanSvg(site, recordedConfigs(report), texts);
    data.set("plan", text(picture.svg));
    // At most one note is set: a missing plan comes first, then a plan that could not be read.
    // Otherwise planNote stays unset, and a mustache section over a missing key renders nothing.
    if (!site.plan)
        data.set("planNote", text(texts("noPlan")));
    else if (!picture.planError.isEmpty())
        data.set("planNote", text(texts("planUnreadable").arg(picture.planError)));
    return data;
}

// The template's own words, each under its key.
void setTemplateTexts(Data& data, const ReportTexts& texts) {
    // Only keys that begin with "t_" go to the template; the others are used from the code, many
    // with places still to be filled by arg().
    for (const ReportTexts::Entry& entry : ReportTexts::entries()) {
        if (QByteArray(entry.key).startsWith("t_"))
            data.set(entry.key, text(texts(entry.key)));
    }
}

// The site, customer and engineer, each when given.
void setParties(Data& data, const ReportOptions& options) {
    bool any = false;
    for (const auto& [key, value] :
         {std::pair{"site", &options.site}, std::pair{"customer", &options.customer},
          std::pair{"engineer", &options.engineer}}) {
        // An empty value leaves its key unset, so the template can skip it. hasParties is true as
        // soon as one of the three is given.
        if (value->isEmpty())
            continue;
        data.set(key, text(*value));
        any = true;
    }
    data.set("hasParties", any);
}

// Builds the root of the tree. Optional parts such as siteRun and health are set only when the run
// has them; lists are set even when empty, some with a flag beside them for the template to test.
Data reportData(const RunReport& report, const ReportOptions& options) {
    const ReportTexts texts(options.language);
    Data data;
    setTemplateTexts(data, texts);
    setParties(data, options);
    data.set("fileName", text(report.fileName));
    data.set("generated",
             text(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    data.set("start", text(startOf(report, texts)));
    data.set("end", text(report.end.isEmpty() ? texts("t_notRecorded") : report.end));
    List radars;
    for (int i = 0; i < report.addresses.size(); ++i) {
        Data radar;
        radar.set("address", std::to_string(report.addresses[i]));
        radar.set("firmware", text(firmwareText(report, i, texts)));
        radars.push_back(radar);
    }
    data.set("hasRadars", !radars.empty());
    data.set("radars", radars);
    if (report.site)
        data.set("siteRun", siteData(*report.site, report, texts));
    List configs;
    for (const ReportConfig& shown : report.configs)
        configs.push_back(configData(shown, report, texts));
    data.set("configs", configs);
    List plots;
    for (const CountPlot& plot : report.plots)
        plots.push_back(plotData(plot, report, texts));
    data.set("plots", plots);
    data.set("hasWalkTests", !report.walkTests.isEmpty());
    data.set("walkTests", walkTestRows(report, texts));
    if (report.health)
        data.set("health", healthData(*report.health));
    return data;
}

// Returns the template's text. The resource must be registered before the file is opened, or the
// path would not be found.
QString reportTemplate() {
    // Once: a report may be written on any thread, and each call would register it again.
    static const bool registered = [] {
        registerReportTemplate();
        return true;
    }();
    Q_UNUSED(registered)
    QFile file(QStringLiteral(":/report/report.mustache"));
    // The template is built into the program, so no input of the user can cause this; qFatal()
    // ends the program.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the report's template is not among the resources");
    return QString::fromUtf8(file.readAll());
}

} // namespace

QByteArray commissioningReportHtml(const RunReport& report, const ReportOptions& options) {
    kainjow::mustache::mustache page(text(reportTemplate()));
    // A template that does not parse is caught here, before any data is built for it.
    if (!page.is_valid())
        qFatal("the report's template: %s", page.error_message().c_str());
    return QByteArray::fromStdString(page.render(reportData(report, options)));
}

ReportWriting writeCommissioningReport(const QString& database, const QString& output,
                                       const ReportOptions& options) {
    RunReport report;
    // The run is read before the output is touched, so a bad database leaves an existing report as
    // it was.
    if (const QString error = readRunReport(database, options.config, &report); !error.isEmpty())
        return {ReportWriting::Outcome::BadInput, error};
    QSaveFile file(output);
    // The steps run in order and stop at the first failure; the page is rendered only once the
    // file is open. QSaveFile writes to a temporary file and commit() puts it in place, so without
    // a commit the old file stays.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(commissioningReportHtml(report, options)) < 0 || !file.commit())
        return {ReportWriting::Outcome::WriteFailed,
                output + QStringLiteral(": ") + file.errorString()};
    // The defaults mean success: Outcome::Written and an empty error.
    return {};
}
