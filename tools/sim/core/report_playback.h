#pragma once

#include "recorded_run.h"

#include <optional>

namespace sim {

// Plays the recorded reports of one radar back at their recorded pace, or `speed` times faster.
// The recording stands still until start() and whenever the radar does not report (its output
// is off, it restarts or it takes firmware), so that none of it is lost while the console
// talks to the radar.
class ReportPlayback {
public:
    ReportPlayback(QVector<RecordedReport> reports, double speed, int maxRowsPerFrame);

    void start(qint64 nowMs);
    // The frames of the reports that fell due by nowMs.
    QVector<QByteArray> advance(qint64 nowMs, bool reporting);
    bool finished() const { return next_ == reports_.size(); }

private:
    QVector<QByteArray> framesOf(const RecordedReport& report) const;

    QVector<RecordedReport> reports_;
    double speed_;
    int maxRowsPerFrame_;
    std::optional<qint64> lastMs_; // set once started
    double playedMs_ = 0;          // how far into the recording
    int next_ = 0;
};

} // namespace sim
