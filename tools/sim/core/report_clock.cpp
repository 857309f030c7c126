/*
 * Keeps the moment the next report is due and moves it on whenever takeDue finds it reached.
 */
#include "report_clock.h"

namespace sim {

void ReportClock::setPeriod(qint64 periodMs, qint64 nowMs) {
    periodMs_ = periodMs;
    restart(nowMs);
}

void ReportClock::restart(qint64 nowMs) {
    nextMs_ = nowMs + periodMs_;
}

bool ReportClock::takeDue(qint64 nowMs) {
    if (periodMs_ <= 0 || nowMs < nextMs_)
        return false;
    nextMs_ += periodMs_;
    // With period 20, due at 100 and asked at 150, 120 has passed too, so the next is 170.
    if (nextMs_ <= nowMs)
        nextMs_ = nowMs + periodMs_;
    return true;
}

} // namespace sim
