/*
 * Turns the stored rows of a run into one list of reports in time order. Neighbouring rows are
 * first grouped into records, the two statistics tables are merged record by record, and
 * addReports then folds records that repeat or continue a report into that report. fromStored runs
 * these steps for targets, statistics and heartbeats, sorts the outcome and shifts it so that the
 * first report is at 0. addresses and reportsOf just read the finished list.
 */
#include "recorded_run.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace sim {
namespace {

template <typename Row> struct Record {
    qint64 atMs = 0;
    quint16 address = 0;
    QVector<StoredRow<Row>> rows;
};

template <typename Row> bool sameRecord(const StoredRow<Row>& row, const Record<Row>& record) {
    return row.atMs == record.atMs && row.address == record.address;
}

// Compares each row with the last record only, so a change of moment or address closes the record.
// Rows of one radar at 10, 10 and 20 ms give two records.
template <typename Row> QVector<Record<Row>> records(const QVector<StoredRow<Row>>& rows) {
    QVector<Record<Row>> found;
    for (const StoredRow<Row>& row : rows) {
        if (found.isEmpty() || !sameRecord(row, found.constLast()))
            found.append({row.atMs, row.address, {}});
        found.last().rows.append(row);
    }
    return found;
}

// The console stores the area rows and the line rows of one statistics record in two tables;
// both keep the order of storage, so the records pair up like two sorted lists.
QVector<Record<CountRow>> statisticsRecords(const StoredRun& stored) {
    const QVector<Record<CountRow>> areas = records(stored.areaCounts);
    const QVector<Record<CountRow>> lines = records(stored.lineCounts);
    QVector<Record<CountRow>> joined;
    int area = 0;
    int line = 0;
    while (area < areas.size() || line < lines.size()) {
        // Each index is checked against its list before it is used. On a tie the area record goes
        // first, so that the line record of the same moment can be joined to it below.
        const bool takeArea =
            line == lines.size() || (area < areas.size() && areas[area].atMs <= lines[line].atMs);
        Record<CountRow> record = takeArea ? areas[area++] : lines[line++];
        // Moment and address must both match; otherwise the line record stays in its list and is
        // taken in a later pass.
        if (takeArea && line < lines.size() && lines[line].atMs == record.atMs &&
            lines[line].address == record.address)
            record.rows += lines[line++].rows;
        // The radar reports its zones in number order.
        std::stable_sort(record.rows.begin(), record.rows.end(),
                         [](const StoredRow<CountRow>& a, const StoredRow<CountRow>& b) {
                             return a.row.number < b.row.number;
                         });
        joined.append(record);
    }
    return joined;
}

// Lets addReports serve both row types. This general form is only declared, so each row type in
// use needs its own specialisation.
template <typename Row> QVector<Row>& rowsOf(RecordedReport& report);
template <> QVector<TargetRow>& rowsOf(RecordedReport& report) {
    return report.targets;
}
template <> QVector<CountRow>& rowsOf(RecordedReport& report) {
    return report.counts;
}

// The rows of one record by stream number, the streams in the order of their first row.
template <typename Row>
QVector<QPair<quint16, QVector<Row>>> rowsByStream(const QVector<StoredRow<Row>>& rows) {
    QVector<QPair<quint16, QVector<Row>>> streams;
    for (const StoredRow<Row>& row : rows) {
        auto stream = std::find_if(streams.begin(), streams.end(),
                                   [&row](const auto& entry) { return entry.first == row.stream; });
        // insert returns an iterator to the new entry, so the append below is right even if the
        // vector had to move its elements.
        if (stream == streams.end())
            stream = streams.insert(streams.end(), {row.stream, {}});
        stream->second.append(row.row);
    }
    return streams;
}

// An empty prefix matches any list. The size test has to come first, because std::equal reads as
// many elements of rows as prefix has.
template <typename Row> bool startsWith(const QVector<Row>& rows, const QVector<Row>& prefix) {
    return rows.size() >= prefix.size() &&
           std::equal(prefix.cbegin(), prefix.cend(), rows.cbegin());
}

// A stream number that the radar's previous record also held leads back to the same report; any
// other number opens a new one. For example, stream 7 with rows A, then A B, then C in three
// successive records gives one report with A B C.
template <typename Row>
void addReports(const QVector<Record<Row>>& records, RecordedReport::Kind kind,
                QVector<RecordedReport>& reports) {
    // Per radar: the stream numbers of its previous record and where their reports are.
    QHash<quint16, QHash<quint16, int>> previousStreams;
    // The running maximum covers all radars: moments 100, 90, 120 become 100, 100, 120, so the
    // sort in fromStored cannot swap reports of one kind.
    qint64 latestMs = std::numeric_limits<qint64>::min();
    for (const Record<Row>& record : records) {
        latestMs = std::max(latestMs, record.atMs);
        // A radar seen for the first time gets an empty entry here, so all its streams open new
        // reports.
        QHash<quint16, int>& previous = previousStreams[record.address];
        QHash<quint16, int> current;
        for (const auto& [stream, rows] : rowsByStream(record.rows)) {
            // Positions are kept instead of references, since appending to reports may move its
            // elements.
            int index = previous.value(stream, -1);
            if (index < 0) {
                index = reports.size();
                RecordedReport report;
                report.atMs = latestMs;
                report.address = record.address;
                report.kind = kind;
                report.number = stream;
                reports.append(report);
            }
            QVector<Row>& reportRows = rowsOf<Row>(reports[index]);
            // A new report still has no rows, so its first rows always pass this test and are
            // simply taken over.
            if (startsWith(rows, reportRows))
                reportRows = rows;
            else
                reportRows += rows;
            current.insert(stream, index);
        }
        // Replaced, not merged: a stream number missing from this record is forgotten, and if it
        // turns up again later it opens a new report.
        previous = current;
    }
}

// Heartbeats are not folded: each stored one gives one report. Their running maximum is separate
// from those of the other kinds.
void addHeartbeats(const QVector<StoredHeartbeat>& heartbeats, QVector<RecordedReport>& reports) {
    qint64 latestMs = std::numeric_limits<qint64>::min();
    for (const StoredHeartbeat& heartbeat : heartbeats) {
        latestMs = std::max(latestMs, heartbeat.atMs);
        RecordedReport report;
        report.atMs = latestMs;
        report.address = heartbeat.address;
        report.kind = RecordedReport::Kind::Heartbeat;
        report.number = heartbeat.number;
        reports.append(report);
    }
}

} // namespace

RecordedRun RecordedRun::fromStored(const StoredRun& stored) {
    RecordedRun run;
    QVector<RecordedReport>& reports = run.reports_;
    addReports(records(stored.targets), RecordedReport::Kind::Targets, reports);
    addReports(statisticsRecords(stored), RecordedReport::Kind::Statistics, reports);
    addHeartbeats(stored.heartbeats, reports);
    // Sorting has to wait until all reports are in, because addReports finds them by position. At
    // equal moments the stable sort keeps targets before statistics before heartbeats.
    std::stable_sort(
        reports.begin(), reports.end(),
        [](const RecordedReport& a, const RecordedReport& b) { return a.atMs < b.atMs; });
    if (!reports.isEmpty()) {
        // Copied before the loop, which changes the first report too. Moments 5000 and 5250 become
        // 0 and 250.
        const qint64 startMs = reports.constFirst().atMs;
        for (RecordedReport& report : reports)
            report.atMs -= startMs;
    }
    return run;
}

QList<quint16> RecordedRun::addresses() const {
    QSet<quint16> found;
    for (const RecordedReport& report : reports_)
        found.insert(report.address);
    QList<quint16> sorted(found.cbegin(), found.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The moments stay relative to the start of the whole run, so the lists of several radars share
// one time base: a radar first heard at 300 ms still begins at 300.
QVector<RecordedReport> RecordedRun::reportsOf(quint16 address) const {
    QVector<RecordedReport> found;
    std::copy_if(reports_.cbegin(), reports_.cend(), std::back_inserter(found),
                 [address](const RecordedReport& report) { return report.address == address; });
    return found;
}

} // namespace sim
