// Reading a run database into a report: the radars it heard of, the configuration and firmware
// it recorded, the counts over time, the walk tests and the link's health, and a site run's site.

#include "radarCountChange.h"
#include "runDatabaseReader.h"
#include "runFacts.h"
#include "runReport.h"
#include "runTime.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Copies the text out, as SQLite's pointer holds only until the statement steps on. A NULL column
// gives an empty string.
QString columnText(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// The time in the first column of a row; none for a text that is not a run's time.
std::optional<qint64> rowTime(sqlite3_stmt* row) {
    return runTimeMs(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                     sqlite3_column_bytes(row, 0));
}

// Runs `sql` and hands every row to `row`; returns SQLite's message on failure.
template <typename RowFunction>
QString forEachRow(const RunDatabaseReader& reader, const QByteArray& sql, RowFunction row) {
    SqliteStatement statement = prepareSqlite(reader.connection(), sql.constData());
    // Starts as an error so that a statement that could not be prepared takes the failure path
    // below without a step.
    int stepped = SQLITE_ERROR;
    if (statement) {
        // Rows are handed over as they come: when a later step fails, what `row` did with the
        // earlier ones stays done.
        while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW)
            row(statement.get());
    }
    if (stepped == SQLITE_DONE)
        return QString();
    return QString::fromUtf8(sqlite3_errmsg(reader.connection()));
}

// The tables, the columns that hold their times, and how their radars' addresses are found.
struct TimedTable {
    // None asks for no addresses, Every looks through the whole table, and Ends only through
    // kEndRows rows at each end.
    enum class Addresses { None, Every, Ends };
    const char* name;
    // The column read from the table's first row and the one read from its last; they differ for
    // WALK_TEST, whose rows have a start and an end.
    const char* firstTime;
    const char* lastTime;
    Addresses addresses;
};
// TARGET holds most of a run's rows (millions in a long run): its addresses are taken from the
// rows at its two ends only. Every radar that reports also sends heartbeats and statistics, whose
// smaller tables are read whole.
const TimedTable kTimedTables[] = {
    {"TARGET", "TIME", "TIME", TimedTable::Addresses::Ends},
    {"STATISTICS_AREA", "TIME", "TIME", TimedTable::Addresses::Every},
    {"STATISTICS_LINE", "TIME", "TIME", TimedTable::Addresses::Every},
    {"BREATH", "TIME", "TIME", TimedTable::Addresses::Every},
    {"WALK_TEST", "START", "END", TimedTable::Addresses::Every},
    {"RADAR_CONFIG", "TIME", "TIME", TimedTable::Addresses::Every},
    {"LINK_HEALTH", "TIME", "TIME", TimedTable::Addresses::None},
    {"COUNT_CLEAR", "TIME", "TIME", TimedTable::Addresses::Every},
};
// Counted per end, so at most 20000 rows of TARGET are looked through for addresses.
constexpr int kEndRows = 10000;

// Not to be called for Addresses::None, which would be treated as Ends; readTableSpan checks that.
// The two ends are subqueries because SQLite takes no ORDER BY or LIMIT ahead of a UNION. The
// UNION also drops an address found at both ends.
QByteArray addressQuery(const TimedTable& table) {
    const QByteArray name(table.name);
    if (table.addresses == TimedTable::Addresses::Every)
        return "SELECT DISTINCT ADDRESS FROM " + name;
    // Closes the subquery's bracket as well, so each use of `end` completes one of the two.
    const QByteArray end = " LIMIT " + QByteArray::number(kEndRows) + ")";
    return "SELECT DISTINCT ADDRESS FROM (SELECT ADDRESS FROM " + name + " ORDER BY rowid" + end +
           " UNION SELECT DISTINCT ADDRESS FROM (SELECT ADDRESS FROM " + name +
           " ORDER BY rowid DESC" + end;
}

// Fills one RunReport from one open database, a step per public method; each returns an empty
// string or the reason it failed. The steps share `report` and `clears` and depend on their order:
// readSpanAndAddresses sets up the lists that readRecordedConfigs indexes, and readClears collects
// what readCounts needs to tell a clearing from a restart. Reader and report are held by reference
// and must outlive this object.
class ReportReading {
public:
    ReportReading(const RunDatabaseReader& reader, RunReport& report)
        : reader(reader)
        , report(report) {}

    QString readSpanAndAddresses();
    QString readRecordedConfigs();
    QString readClears();
    QString readCounts();
    QString readWalkTests();
    QString readHealth();
    QString readSite();

private:
    using PlotKey = std::pair<quint16, int>; // address, number
    // A line's crossings since the run's first row, and when its running totals fell back.
    struct LineBuilders {
        CountSeriesBuilder anticlockwise;
        CountSeriesBuilder clockwise;
        RadarCountChange crossings{WalkTestRecord::Kind::Line, std::nullopt};
        // The radar's own totals in the row before, unset until the first row; the next row is
        // compared with them to find a fall.
        std::optional<ZoneCounts> totals;
        qint64 lastMs = 0;
        QVector<std::pair<qint64, qint64>> falls; // the row before and the row of each fall

        void add(qint64 timeMs, const ZoneCounts& now);
    };
    void spanPlots();

    QString readTableSpan(const TimedTable& table);
    void noteTime(const QString& time);

    QVector<qint64> clearsOf(const PlotKey& key) const;
    QVector<qint64> unexplainedFalls(const PlotKey& key, const LineBuilders& line) const;

    const RunDatabaseReader& reader;
    RunReport& report;
    // Filled by readClears and looked up by clearsOf; empty when the run has no COUNT_CLEAR table.
    QMap<quint16, QVector<std::pair<qint64, int>>> clears; // address: time, number
};

// Compares times as text, which gives the order in time because they are written from the year
// down to the millisecond with fixed widths. An empty text would sort before every time and become
// the start, so it is skipped.
void ReportReading::noteTime(const QString& time) {
    if (time.isEmpty())
        return;
    if (report.start.isEmpty() || time < report.start)
        report.start = time;
    if (report.end.isEmpty() || time > report.end)
        report.end = time;
}

// A table's rows come in time order: its first and its last row bound its times.
QString ReportReading::readTableSpan(const TimedTable& table) {
    const QByteArray name(table.name);
    const auto note = [this](sqlite3_stmt* row) {
        noteTime(columnText(row, 0));
    };
    QString error = forEachRow(reader,
                               "SELECT " + QByteArray(table.firstTime) + " FROM " + name +
                                   " ORDER BY rowid LIMIT 1",
                               note);
    if (error.isEmpty())
        error = forEachRow(reader,
                           "SELECT " + QByteArray(table.lastTime) + " FROM " + name +
                               " ORDER BY rowid DESC LIMIT 1",
                           note);
    // The addresses are gathered across all tables, hence the check for one already listed.
    if (error.isEmpty() && table.addresses != TimedTable::Addresses::None)
        error = forEachRow(reader, addressQuery(table), [this](sqlite3_stmt* row) {
            const auto address = quint16(sqlite3_column_int(row, 0));
            if (!report.addresses.contains(address))
                report.addresses.append(address);
        });
    return error;
}

QString ReportReading::readSpanAndAddresses() {
    for (const TimedTable& table : kTimedTables) {
        if (!reader.holds(table.name))
            continue;
        if (const QString error = readTableSpan(table); !error.isEmpty())
            return error;
    }
    // The order has to be final before `firmware` is filled: the two lists go by the same index,
    // with an empty text for each radar until its configuration is read.
    std::sort(report.addresses.begin(), report.addresses.end());
    for (int i = 0; i < report.addresses.size(); ++i)
        report.firmware.append(QString());
    return QString();
}

// The last configuration recorded per radar, and its firmware.
QString ReportReading::readRecordedConfigs() {
    if (!reader.holds("RADAR_CONFIG"))
        return QString();
    // A configuration given for the report is shown instead; the firmware is the run's still.
    const bool shownAlready = !report.configs.isEmpty();
    QMap<quint16, std::pair<QString, QString>> latest; // address: time, text
    const QString error = forEachRow(
        reader, "SELECT TIME, ADDRESS, CONFIG FROM RADAR_CONFIG ORDER BY rowid",
        [&latest](sqlite3_stmt* row) {
            // Rows come in the order they were written and each replaces the one before, which
            // leaves the last per radar.
            latest[quint16(sqlite3_column_int(row, 1))] = {columnText(row, 0), columnText(row, 2)};
        });
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        const ConfigLoad load = parseConfig(it.value().second.toUtf8());
        ReportConfig shown;
        shown.address = it.key();
        shown.time = it.value().first;
        if (load.error.isEmpty()) {
            shown.config = load.config;
            // Relies on readSpanAndAddresses having listed this address: it reads every address of
            // RADAR_CONFIG, so the index is found.
            report.firmware[report.addresses.indexOf(it.key())] = load.config.firmware;
            if (!load.config.knows(QStringLiteral("firmware")))
                report.firmwareUnknown.insert(it.key());
        } else {
            // The entry is still shown, with the reason in place of a configuration, and the
            // radar's firmware stays empty.
            shown.error = load.error;
        }
        if (!shownAlready)
            report.configs.append(shown);
    }
    return error;
}

// Feeds each statistics row to the builder of its area or line, then turns the builders into
// plots. Areas and lines have separate maps because an area and a line of one radar can carry the
// same number. A row whose time cannot be read is left out.
QString ReportReading::readCounts() {
    QMap<PlotKey, CountSeriesBuilder> areas;
    QMap<PlotKey, LineBuilders> lines;
    // A statistics row: TIME, ADDRESS, ID, then its counts.
    const auto keyOf = [](sqlite3_stmt* row) {
        return PlotKey{quint16(sqlite3_column_int(row, 1)), sqlite3_column_int(row, 2)};
    };
    QString error =
        forEachRow(reader, "SELECT TIME, ADDRESS, ID, COUNT FROM STATISTICS_AREA ORDER BY rowid",
                   [&areas, &keyOf](sqlite3_stmt* row) {
                       if (const auto time = rowTime(row))
                           areas[keyOf(row)].add(*time, sqlite3_column_int64(row, 3));
                   });
    if (error.isEmpty())
        error =
            forEachRow(reader,
                       "SELECT TIME, ADDRESS, ID, ANTICLOCKWISE, CLOCKWISE FROM "
                       "STATISTICS_LINE ORDER BY rowid",
                       [&lines, &keyOf](sqlite3_stmt* row) {
                           const auto time = rowTime(row);
                           if (!time)
                               return;
                           lines[keyOf(row)].add(*time, {quint32(sqlite3_column_int64(row, 3)),
                                                         quint32(sqlite3_column_int64(row, 4))});
                       });
    // The values are given by position and must follow the order of CountPlot's fields. The last
    // is the number of points before reduction: 10000 changes are reported as 10000 though at most
    // kMaxPlotPoints are drawn.
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        const QVector<CountPoint> counts = it.value().points();
        report.plots.append({it.key().first,
                             it.key().second,
                             false,
                             reduceCountSeries(counts, kMaxPlotPoints),
                             {},
                             clearsOf(it.key()),
                             {},
                             0,
                             0,
                             int(counts.size())});
    }
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const LineBuilders& line = it.value();
        const QVector<CountPoint> in = line.anticlockwise.points();
        const QVector<CountPoint> out = line.clockwise.points();
        // `totals` is set here, as a line enters the map only through add(), which assigns it.
        // `in` is the anticlockwise count and `out` the clockwise one throughout.
        report.plots.append({it.key().first, it.key().second, true,
                             reduceCountSeries(in, kMaxPlotPoints),
                             reduceCountSeries(out, kMaxPlotPoints), clearsOf(it.key()),
                             unexplainedFalls(it.key(), line), qint64(line.totals->in),
                             qint64(line.totals->out), int(in.size() + out.size())});
    }
    // Needs the plots of both kinds in place, since they share one axis.
    spanPlots();
    // With the same address and number the area comes before the line, as false sorts before true.
    std::sort(report.plots.begin(), report.plots.end(), [](const CountPlot& a, const CountPlot& b) {
        return std::make_tuple(a.address, a.number, a.isLine) <
               std::make_tuple(b.address, b.number, b.isLine);
    });
    return error;
}

// Expects a line's rows in time order. The comparison comes first, while `totals` and `lastMs`
// still describe the row before. Totals of 120 and 80 at 1000 ms followed by 3 and 80 at 2000 ms
// record the fall {1000, 2000}; both counters falling in one row make one fall.
void ReportReading::LineBuilders::add(qint64 timeMs, const ZoneCounts& now) {
    if (totals && (now.in < totals->in || now.out < totals->out))
        falls.append({lastMs, timeMs});
    totals = now;
    lastMs = timeMs;
    crossings.take(now);
    anticlockwise.add(timeMs, crossings.in());
    clockwise.add(timeMs, crossings.out());
}

QString ReportReading::readClears() {
    if (!reader.holds("COUNT_CLEAR"))
        return QString();
    return forEachRow(reader, "SELECT TIME, ADDRESS, NUMBER FROM COUNT_CLEAR ORDER BY rowid",
                      [this](sqlite3_stmt* row) {
                          if (const auto time = rowTime(row))
                              clears[quint16(sqlite3_column_int(row, 1))].append(
                                  {*time, sqlite3_column_int(row, 2)});
                      });
}

// The clearings of the radar's counts that reached this area or line.
QVector<qint64> ReportReading::clearsOf(const PlotKey& key) const {
    QVector<qint64> times;
    for (const auto& [time, number] : clears.value(key.first)) {
        if (number == key.second || number == CountClearRow::kEveryNumber)
            times.append(time);
    }
    return times;
}

// A fall with a clearing between its two rows is that clearing; any other is the radar's own.
QVector<qint64> ReportReading::unexplainedFalls(const PlotKey& key,
                                                const LineBuilders& line) const {
    const QVector<qint64> cleared = clearsOf(key);
    QVector<qint64> falls;
    for (const auto& [before, at] : line.falls) {
        const bool explained = std::any_of(cleared.begin(), cleared.end(), [&](qint64 time) {
            // The row before is excluded and the row of the fall included, so a clearing at the
            // very time of a row belongs to one interval only. For a fall between 1000 and 2000
            // ms, a clearing at 2000 explains it and one at 1000 does not.
            return time > before && time <= at;
        });
        if (!explained)
            falls.append(at);
    }
    return falls;
}

// Every plot on one time axis: from the first point of any to the last.
void ReportReading::spanPlots() {
    // Tells the first series from the later ones: the report's initial 0 would otherwise win every
    // std::min. With no points at all both ends stay 0.
    bool spanned = false;
    for (const CountPlot& plot : std::as_const(report.plots)) {
        for (const QVector<CountPoint>* series : {&plot.counts, &plot.clockwise}) {
            if (series->isEmpty())
                continue;
            // The points are in time order, so a series' two ends bound it.
            const qint64 first = series->constFirst().timeMs;
            const qint64 last = series->constLast().timeMs;
            report.plotsFirstMs = spanned ? std::min(report.plotsFirstMs, first) : first;
            report.plotsLastMs = spanned ? std::max(report.plotsLastMs, last) : last;
            spanned = true;
        }
    }
}

QString ReportReading::readWalkTests() {
    if (!reader.holds("WALK_TEST"))
        return QString();
    // Has to match the text in the database: a time in another form becomes an invalid QDateTime,
    // while its row is still kept.
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
    return forEachRow(reader,
                      "SELECT START, END, ADDRESS, NUMBER, KIND, MANUAL_IN, MANUAL_OUT, RADAR_IN, "
                      "RADAR_OUT FROM WALK_TEST ORDER BY rowid",
                      [this, &format](sqlite3_stmt* row) {
                          WalkTestRecord test;
                          test.start = QDateTime::fromString(columnText(row, 0), format);
                          test.end = QDateTime::fromString(columnText(row, 1), format);
                          test.address = quint16(sqlite3_column_int(row, 2));
                          test.number = quint8(sqlite3_column_int(row, 3));
                          // Only this row is passed over; the tests after it are still read.
                          if (!walkTestKindFromText(columnText(row, 4), &test.kind))
                              return; // not a row the console writes
                          test.manualIn = sqlite3_column_int64(row, 5);
                          test.manualOut = sqlite3_column_int64(row, 6);
                          test.radarIn = sqlite3_column_int64(row, 7);
                          test.radarOut = sqlite3_column_int64(row, 8);
                          report.walkTests.append(test);
                      });
}

QString ReportReading::readHealth() {
    if (!reader.holds("LINK_HEALTH"))
        return QString();
    // One row is enough, the last written. An empty table leaves `health` unset, like a missing
    // one.
    return forEachRow(reader,
                      "SELECT TIME, REPORTS, CRC_FAILURES, RESYNCS, RECONNECTIONS FROM "
                      "LINK_HEALTH ORDER BY rowid DESC LIMIT 1",
                      [this](sqlite3_stmt* row) {
                          report.health = LinkHealthFigures{
                              columnText(row, 0), sqlite3_column_int64(row, 1),
                              sqlite3_column_int64(row, 2), sqlite3_column_int64(row, 3),
                              sqlite3_column_int64(row, 4)};
                      });
}

QString ReportReading::readSite() {
    if (!reader.holds("SITE") || !reader.holds("SITE_RADAR"))
        return QString();
    // Gathered apart and put into the report only when both queries succeed, so a failure leaves
    // no half-read site there.
    SiteRunRows site;
    QString error = forEachRow(
        reader,
        "SELECT NAME, FILE, PLAN_IMAGE, METRES_PER_PIXEL, ORIGIN_X, ORIGIN_Y FROM SITE"
        " ORDER BY rowid LIMIT 1",
        [&site](sqlite3_stmt* row) {
            site.name = columnText(row, 0);
            site.file = columnText(row, 1);
            // A NULL image means the site has no plan; its scale and origin are then not looked
            // at.
            if (sqlite3_column_type(row, 2) != SQLITE_NULL)
                site.plan = SiteRunRows::Plan{
                    columnText(row, 2), sqlite3_column_double(row, 3),
                    QPointF(sqlite3_column_double(row, 4), sqlite3_column_double(row, 5))};
        });
    if (error.isEmpty())
        error =
            forEachRow(reader,
                       "SELECT RADAR, NAME, LINK, ADDRESS, X, Y, HEADING_DEG, MIRROR FROM "
                       "SITE_RADAR ORDER BY RADAR",
                       [&site](sqlite3_stmt* row) {
                           site.radars.append(
                               {sqlite3_column_int(row, 0), columnText(row, 1), columnText(row, 2),
                                quint16(sqlite3_column_int(row, 3)), sqlite3_column_double(row, 4),
                                sqlite3_column_double(row, 5), sqlite3_column_double(row, 6),
                                sqlite3_column_int(row, 7) != 0});
                       });
    if (error.isEmpty())
        report.site = site;
    return error;
}

} // namespace

QString RunReport::radarName(quint16 address) const {
    if (site) {
        // Compares the radar's number in the site, which a site run uses as its address, not the
        // address the radar has on its link. A number the site does not list falls back to the
        // plain number.
        for (const SiteRadarRow& radar : site->radars)
            if (radar.radar == address)
                return radar.name;
    }
    return QString::number(address);
}

// When the database cannot be opened, `report` keeps its old content; when a later step fails, it
// holds whatever was read up to then, so it is meaningful only with an empty return value.
QString readRunReport(const QString& path, const std::optional<ReportConfig>& shown,
                      RunReport* report) {
    RunDatabaseReader reader;
    if (!reader.open(path))
        return reader.errorText();
    *report = RunReport();
    report->fileName = QFileInfo(path).fileName();
    // Must come before the steps: readRecordedConfigs takes a list that is not empty as the sign
    // to add no recorded configuration.
    if (shown)
        report->configs.append(*shown);
    ReportReading reading(reader, *report);
    // The order matters: addresses before configurations, and clearings before counts. The first
    // failure ends the reading.
    for (QString (ReportReading::*step)() :
         {&ReportReading::readSpanAndAddresses, &ReportReading::readRecordedConfigs,
          &ReportReading::readClears, &ReportReading::readCounts, &ReportReading::readWalkTests,
          &ReportReading::readHealth, &ReportReading::readSite}) {
        if (const QString error = (reading.*step)(); !error.isEmpty())
            return path + QStringLiteral(": ") + error;
    }
    return QString();
}
