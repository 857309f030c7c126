/*
 * Adds up how far successive reports move a count, each measured against the one before it.
 */
#include "radarCountChange.h"

namespace {

// A crossing count that went down restarted from zero.
qint64 growth(quint32 before, quint32 now) {
    // A count going from 250 to 3 adds 3.
    return now >= before ? qint64(now) - qint64(before) : qint64(now);
}

} // namespace

RadarCountChange::RadarCountChange(WalkTestRecord::Kind kind,
                                   std::optional<ZoneCounts> lastBeforeStart)
    : kind_(kind)
    , last_(lastBeforeStart) {}

void RadarCountChange::take(const ZoneCounts& counts) {
    // Without an earlier report, the first one only sets the baseline and adds nothing.
    if (last_) {
        if (kind_ == WalkTestRecord::Kind::Line)
            takeLine(counts);
        else
            takeArea(counts);
    }
    last_ = counts;
}

void RadarCountChange::takeLine(const ZoneCounts& counts) {
    in_ += growth(last_->in, counts.in);
    out_ += growth(last_->out, counts.out);
}

void RadarCountChange::takeArea(const ZoneCounts& counts) {
    // Widened to signed before subtracting, so a fall from 5 to 2 gives -3 and adds 3 to out_.
    const qint64 step = qint64(counts.in) - qint64(last_->in);
    if (step > 0)
        in_ += step;
    else
        out_ -= step;
}
