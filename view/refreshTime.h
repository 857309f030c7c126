#pragma once

#include <QtGlobal>

// The refresh time, from which the live view decides when the table is blanked, when tracks fade
// and when a radar has gone: the radar's target report period, never below 50 ms, plus an extra
// delay the engineer sets in steps of 100 ms. One value for all the radars of a view.
class RefreshTime {
public:
    qint64 periodMs() const { return freshTime; }
    int extraDelayMs() const { return freshDelta; }

    // A target report period code the radar reported or accepted; a code that names no period
    // keeps the period as it is.
    void takeTargetReportCode(quint16 code);
    // Returns the new extra delay.
    int stepExtraDelay(bool up);

    // The table is blanked once no target was reported for longer than this.
    qint64 tableBlankAfterMs() const { return 2 * freshTime + freshDelta; }
    // A track fades once it has not moved for this long.
    double trackHoldMs() const { return freshTime + 50 + (0.3 * freshTime + freshDelta); }
    // A radar silent for longer than this has gone.
    qint64 silenceLimitMs() const;

private:
    qint64 freshTime = 750; // ms
    int freshDelta = 0;     // ms
};
