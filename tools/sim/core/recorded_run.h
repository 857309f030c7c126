#pragma once

#include "people_counter.h"
#include "report_frames.h"

#include <QList>
#include <QVector>

namespace sim {

// One report of a recorded run, as a radar sent it.
struct RecordedReport {
    enum class Kind { Targets, Statistics, Heartbeat };

    qint64 atMs = 0; // since the first report of the run
    quint16 address = 0;
    Kind kind = Kind::Targets;
    quint32 number = 0; // the stream number of a report, the number of a heartbeat
    QVector<TargetRow> targets;
    QVector<CountRow> counts;
};

// One row of the console's run database, in the order the rows were stored. Rows stored at the
// same moment for the same radar form one record: what the console made of one frame.
template <typename Row> struct StoredRow {
    qint64 atMs = 0; // on any clock that counts milliseconds
    quint16 address = 0;
    quint16 stream = 0;
    Row row;
};

struct StoredHeartbeat {
    qint64 atMs = 0;
    quint16 address = 0;
    quint32 number = 0;
};

struct StoredRun {
    QVector<StoredRow<TargetRow>> targets;
    QVector<StoredRow<CountRow>> areaCounts; // the rows of a statistics record are split
    QVector<StoredRow<CountRow>> lineCounts; // between two tables
    QVector<StoredHeartbeat> heartbeats;
};

// The reports of a recorded run in the order they were sent, for playing the run back.
class RecordedRun {
public:
    // A record may hold a report's rows more than once: a report split over several frames may
    // be stored once per frame with all rows received so far, and a record may repeat the rows
    // of earlier reports. So rows whose stream number the radar's previous record also held
    // belong to the report already taken from it: what repeats that report adds nothing, what
    // does not continues it. A moment that comes before the one stored earlier (the computer's
    // clock was set back) counts as that earlier moment, so that the reports keep their order.
    static RecordedRun fromStored(const StoredRun& stored);

    const QVector<RecordedReport>& reports() const { return reports_; }
    // The radars of the run, in order of their addresses.
    QList<quint16> addresses() const;
    QVector<RecordedReport> reportsOf(quint16 address) const;
    qint64 durationMs() const { return reports_.isEmpty() ? 0 : reports_.constLast().atMs; }

private:
    QVector<RecordedReport> reports_;
};

} // namespace sim
