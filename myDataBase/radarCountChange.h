#pragma once

#include "walkTest.h"

#include <QtGlobal>

#include <optional>

// One line's or area's counts in a statistics row: a line's crossings anticlockwise (in) and
// clockwise (out); an area's people inside it (in).
struct ZoneCounts {
    quint32 in = 0;
    quint32 out = 0;
};

// How far the radar's own counts of one line or area moved over a walk test. It starts from the
// counts last reported before the start, or, when there are none, from the first report after
// it, and follows every report up to the stop.
//
// A line's counts only grow: one that goes down means the radar restarted or was cleared and
// counts afresh from zero, so the new value is what it counted since. An area reports only how
// many people are inside, so every rise counts as people entering and every fall as people
// leaving; two people passing each other between two reports cancel out.
class RadarCountChange {
public:
    RadarCountChange(WalkTestRecord::Kind kind, std::optional<ZoneCounts> lastBeforeStart);

    void take(const ZoneCounts& counts);
    qint64 in() const { return in_; }
    qint64 out() const { return out_; }

private:
    void takeLine(const ZoneCounts& counts);
    void takeArea(const ZoneCounts& counts);

    WalkTestRecord::Kind kind_;
    std::optional<ZoneCounts> last_;
    qint64 in_ = 0;
    qint64 out_ = 0;
};
