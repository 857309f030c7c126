/*
 * Turns a run database into one HTML page and saves it. writeCommissioningReport has readRunReport
 * fill a RunReport, reportData turns that into a tree of named values, and commissioningReportHtml
 * renders the tree through the mustache template. The small helpers make the display texts and put
 * a placeholder where the run holds no value, so that a gap is not mistaken for a zero. Trouble
 * with the database or the output comes back as a ReportWriting, while a missing or broken
 * template ends the program.
 */
#include "commissioningReport.h"

#include "configNumbers.h"
#include "countsPlot.h"
#include "runReport.h"
#include "runTime.h"
#include "shapePlan.h"

#include <kainjow/mustache.hpp>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

// The template is a resource of this static library: it must be registered by name.
static void registerReportTemplate() {
    // Qt's macro declares a function of the global namespace, so it cannot be used inside a
    // namespace; this function therefore stands outside the anonymous one below.
    Q_INIT_RESOURCE(report);
}

namespace {

using Data = kainjow::mustache::data;
using List = kainjow::mustache::list;

const QString kNotRecorded = QStringLiteral("未记录");
// A field of a configuration recorded during a run that no answer had told yet.
const QString kNotRead = QStringLiteral("未读取");

std::string text(const QString& value) {
    return value.toStdString();
}

// The field's text, or kNotRead when the configuration does not know it.
QString knownText(const RadarConfig& config, const char* field, const QString& shown) {
    // `shown` was already made by the caller, even for an unknown field; here it is merely chosen
    // or dropped, so making it must work for a field's default value too.
    return config.knows(QLatin1String(field)) ? shown : kNotRead;
}

QString reportTimeText(const ReportTime& time) {
    const auto value = time.value();
    // A time that has no plain number is shown by its own text, without a unit.
    return value ? QStringLiteral("%1 %2").arg(*value).arg(time.unit()) : time.text();
}

QString shapeKindText(ConfigShape::Kind kind) {
    switch (kind) {
    case ConfigShape::Kind::Area:
        return QStringLiteral("区域");
    case ConfigShape::Kind::Line:
        return QStringLiteral("触发线");
    case ConfigShape::Kind::None:
        break;
    }
    // Reached for None, and also for a value outside the enumeration, so the function returns a
    // text either way.
    return QStringLiteral("无");
}

QString pointsText(const ConfigShape& shape) {
    QStringList points;
    for (const QPoint& point : shape.pointsDm)
        points << QStringLiteral("(%1, %2)")
                      .arg(configNumbers::metresText(point.x()),
                           configNumbers::metresText(point.y()));
    return points.join(QLatin1Char(' '));
}

// A number's row: its kind, points and width, each kNotRead while unknown.
Data shapeRow(const RadarConfig& config, int number) {
    // `number` indexes the array directly, so it must be from 0 to kShapeCount - 1, as the loop in
    // configData keeps it.
    const ConfigShape& shape = config.shapes[size_t(number)];
    Data row;
    row.set("number", std::to_string(number));
    if (!knowsShape(config, number)) {
        // A shape that is not known as a whole still fills the three cells, so its row stays in
        // the table and cannot be taken for an empty number.
        for (const char* field : {"kind", "points", "width"})
            row.set(field, text(kNotRead));
        return row;
    }
    row.set("kind", text(shapeKindText(shape.kind)));
    row.set("points", text(pointsText(shape)));
    QString width; // a number that holds nothing has none
    // The width can be unknown while the rest of the shape is known, so it is asked for
    // separately; an empty text means that there is nothing to have a width.
    if (shape.kind != ConfigShape::Kind::None)
        width = config.knows(QStringLiteral("shapes[%1].width_dm").arg(number))
                    ? QString::number(shape.widthDm)
                    : kNotRead;
    row.set("width", text(width));
    return row;
}

Data configData(const ReportConfig& shown) {
    Data data;
    data.set("source", text(shown.source));
    // Set before the early return below, so a configuration that could not be read still shows its
    // source and the reason.
    if (!shown.error.isEmpty())
        data.set("error", text(shown.error));
    if (!shown.config) {
        data.set("hasConfig", false);
        return data;
    }
    const RadarConfig& config = *shown.config;
    data.set("hasConfig", true);
    // Tells the template that at least one field was never read, even if the rest of the
    // configuration is complete.
    data.set("partial", !config.unknown.isEmpty());
    data.set("targets",
             text(knownText(config, "report_times.targets", reportTimeText(config.targets))));
    data.set("statistics",
             text(knownText(config, "report_times.statistics", reportTimeText(config.statistics))));
    data.set("heartbeat",
             text(knownText(config, "report_times.heartbeat", reportTimeText(config.heartbeat))));
    data.set("sensitivity",
             text(knownText(config, "sensitivity", QString::number(config.sensitivity))));
    List shapes;
    for (int number = 0; number < RadarConfig::kShapeCount; ++number)
        shapes.push_back(shapeRow(config, number));
    data.set("shapes", shapes);
    // This value is SVG markup and not prose, so the template has to insert it unescaped, unlike
    // the texts around it.
    data.set("plan", text(shapePlanSvg(config)));
    return data;
}

QString shapeName(bool isLine, int number) {
    return (isLine ? QStringLiteral("线%1") : QStringLiteral("区域%1")).arg(number);
}

Data plotData(const CountPlot& plot) {
    Data data;
    data.set("title", text(QStringLiteral("雷达 %1 · %2")
                               .arg(plot.address)
                               .arg(shapeName(plot.isLine, plot.number))));
    data.set("svg", text(countsPlotSvg(plot)));
    // The points left after reduction, over both series; it is compared with `changes`, which
    // counts the same series before reduction. An area has no clockwise points, so they add
    // nothing.
    const int drawn = plot.counts.size() + plot.clockwise.size();
    // constLast needs a series that is not empty. readCounts makes a plot only from rows it has
    // added and feeds both series of a line from the same row, so this holds; for an area the
    // clockwise branch is not evaluated.
    QString caption = plot.isLine
                          ? QStringLiteral("最终计数：逆时针 %1，顺时针 %2")
                                .arg(plot.counts.constLast().count)
                                .arg(plot.clockwise.constLast().count)
                          : QStringLiteral("最终计数：%1").arg(plot.counts.constLast().count);
    // Say so when the plot was thinned out: a line with 5000 and 300 points has 5300 changes, but
    // at most 4300 are drawn.
    if (drawn < plot.changes)
        caption +=
            QStringLiteral("（共 %1 个计数变化点，图中按时间分段保留各段最小值与最大值，共 %2 点）")
                .arg(plot.changes)
                .arg(drawn);
    data.set("caption", text(caption));
    return data;
}

Data walkTestRow(const WalkTestRecord& test, const QString& direction, qint64 manual,
                 qint64 radar) {
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    Data row;
    row.set("start", text(test.start.toString(format)));
    row.set("end", text(test.end.toString(format)));
    row.set("address", std::to_string(test.address));
    row.set("target", text(shapeName(test.kind == WalkTestRecord::Kind::Line, test.number)));
    row.set("direction", text(direction));
    row.set("manual", std::to_string(manual));
    row.set("radar", std::to_string(radar));
    // Signed, seen from the radar: 20 counted by hand and 18 by the radar give -2, a radar that
    // counted too few.
    row.set("difference", std::to_string(radar - manual));
    row.set("accuracy", text(walkTestAccuracyText(manual, radar)));
    return row;
}

List walkTestRows(const QVector<WalkTestRecord>& tests) {
    List rows;
    for (const WalkTestRecord& test : tests) {
        const bool line = test.kind == WalkTestRecord::Kind::Line;
        // One test becomes two rows, one per direction, with the same times and target. The "in"
        // figures are 逆时针 for a line and 进入 for an area; the "out" figures follow in the second
        // row.
        rows.push_back(walkTestRow(test, line ? QStringLiteral("逆时针") : QStringLiteral("进入"),
                                   test.manualIn, test.radarIn));
        rows.push_back(walkTestRow(test, line ? QStringLiteral("顺时针") : QStringLiteral("离开"),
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
QString startOf(const RunReport& report) {
    // The time stored in the run goes before the one in the file's name.
    if (!report.start.isEmpty())
        return report.start;
    const QDateTime named = QDateTime::fromString(report.fileName.left(26),
                                                  QStringLiteral("yyyy.MM.dd.hh.mm.ss.zzz000"));
    return named.isValid() ? named.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                           : kNotRecorded;
}

QString firmwareText(const RunReport& report, int radar) {
    // `radar` is an index that addresses and firmware share. The unknown set is asked first: such
    // a radar has a recorded configuration that lacks the firmware, which is told apart from a run
    // that recorded none.
    if (report.firmwareUnknown.contains(report.addresses[radar]))
        return kNotRead;
    return report.firmware[radar].isEmpty() ? kNotRecorded : report.firmware[radar];
}

Data reportData(const RunReport& report) {
    Data data;
    data.set("fileName", text(report.fileName));
    data.set("generated",
             text(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    data.set("start", text(startOf(report)));
    data.set("end", text(report.end.isEmpty() ? kNotRecorded : report.end));
    List radars;
    for (int i = 0; i < report.addresses.size(); ++i) {
        Data radar;
        radar.set("address", std::to_string(report.addresses[i]));
        radar.set("firmware", text(firmwareText(report, i)));
        radars.push_back(radar);
    }
    data.set("hasRadars", !radars.empty());
    data.set("radars", radars);
    List configs;
    for (const ReportConfig& shown : report.configs)
        configs.push_back(configData(shown));
    data.set("configs", configs);
    List plots;
    for (const CountPlot& plot : report.plots)
        plots.push_back(plotData(plot));
    data.set("plots", plots);
    data.set("hasWalkTests", !report.walkTests.isEmpty());
    data.set("walkTests", walkTestRows(report.walkTests));
    // Without a LINK_HEALTH row the name stays unset, so the page can leave the figures out and
    // need not show zeros.
    if (report.health)
        data.set("health", healthData(*report.health));
    return data;
}

QString reportTemplate() {
    // Once: a report may be written on any thread, and each call would register it again.
    static const bool registered = [] {
        // The initialiser of a local static runs once even when several threads arrive together;
        // the others wait until the resource is registered.
        registerReportTemplate();
        return true;
    }();
    Q_UNUSED(registered)
    QFile file(QStringLiteral(":/report/report.mustache"));
    // The template is built into the program, so no user input can cause this failure and there is
    // no error to hand back.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the report's template is not among the resources");
    return QString::fromUtf8(file.readAll());
}

} // namespace

QByteArray commissioningReportHtml(const RunReport& report) {
    kainjow::mustache::mustache page(text(reportTemplate()));
    // A syntax error in the template shows here, after parsing, and must be asked for before
    // rendering.
    if (!page.is_valid())
        qFatal("the report's template: %s", page.error_message().c_str());
    return QByteArray::fromStdString(page.render(reportData(report)));
}

ReportWriting writeCommissioningReport(const QString& database, const QString& output,
                                       const std::optional<RadarConfig>& config,
                                       const QString& configSource) {
    RunReport report;
    // The run is read completely before the output is opened, so a bad database leaves an existing
    // report as it was.
    if (const QString error = readRunReport(database, config, configSource, &report);
        !error.isEmpty())
        return {ReportWriting::Outcome::BadInput, error};
    QSaveFile file(output);
    // QSaveFile writes to a temporary file and puts it in place at commit. When any of the three
    // steps fails, the later ones are skipped, the temporary file is dropped and an earlier report
    // at `output` survives.
    if (!file.open(QIODevice::WriteOnly) || file.write(commissioningReportHtml(report)) < 0 ||
        !file.commit())
        return {ReportWriting::Outcome::WriteFailed,
                output + QStringLiteral(": ") + file.errorString()};
    return {};
}
