/*
 * Releases recorded reports as frames once their moment comes. advance turns the time since its
 * last call into a position in the recording and passes each report up to that position through
 * framesOf, in order. Until start is called, it returns nothing.
 */
#include "report_playback.h"

#include "radar_frame.h"

#include <utility>

namespace sim {

ReportPlayback::ReportPlayback(QVector<RecordedReport> reports, double speed, int maxRowsPerFrame)
    : reports_(std::move(reports))
    , speed_(speed)
    , maxRowsPerFrame_(maxRowsPerFrame) {}

void ReportPlayback::start(qint64 nowMs) {
    // A second start changes nothing, so time already running is not lost.
    if (!lastMs_)
        lastMs_ = nowMs;
}

QVector<QByteArray> ReportPlayback::advance(qint64 nowMs, bool reporting) {
    QVector<QByteArray> frames;
    if (!lastMs_)
        return frames;
    if (reporting)
        playedMs_ += double(nowMs - *lastMs_) * speed_;
    // Moved on even while the radar is not reporting, so that the pause is not played as elapsed
    // time afterwards. At speed 2, a step of 50 ms advances the recording by 100 ms.
    lastMs_ = nowMs;
    while (reporting && next_ < reports_.size() && double(reports_[next_].atMs) <= playedMs_)
        frames += framesOf(reports_[next_++]);
    return frames;
}

QVector<QByteArray> ReportPlayback::framesOf(const RecordedReport& report) const {
    const quint16 stream = quint16(report.number);
    switch (report.kind) {
    case RecordedReport::Kind::Targets:
        return targetReportFrames(report.address, stream, report.targets, maxRowsPerFrame_);
    case RecordedReport::Kind::Statistics:
        return statisticsReportFrames(report.address, stream, report.counts, maxRowsPerFrame_);
    case RecordedReport::Kind::Heartbeat:
        break;
    }
    return {heartbeatFrame(report.address, report.number)};
}

} // namespace sim
