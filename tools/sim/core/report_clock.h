#pragma once

#include <QtGlobal>

namespace sim {

// Paces one kind of periodic report on the simulated clock. A clock that falls behind (a period
// shorter than the simulation tick) skips the missed reports instead of sending a burst.
class ReportClock {
public:
    // Period 0 switches the report off; the first report of a new period comes one period on.
    void setPeriod(qint64 periodMs, qint64 nowMs);
    void restart(qint64 nowMs);
    bool takeDue(qint64 nowMs);

private:
    qint64 periodMs_ = 0;
    qint64 nextMs_ = 0;
};

} // namespace sim
