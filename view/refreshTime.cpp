#include "refreshTime.h"

#include "morvik_protocol.h"

#include <algorithm>

namespace {

constexpr qint64 kMinFreshTimeMs = 50;
constexpr int kDelayStepMs = 100;
// A radar silent for longer than this many report periods, and at least this long, is one that
// has gone. The limit lies beyond the fading of the tracks.
constexpr qint64 kSilentReportPeriods = 10;
constexpr qint64 kShortestSilenceMs = 2000;

} // namespace

void RefreshTime::takeTargetReportCode(quint16 code) {
    if (const auto period = morvik_Protocol::reportTimePeriodMs(code))
        freshTime = *period;
    freshTime = std::max(freshTime, kMinFreshTimeMs);
}

int RefreshTime::stepExtraDelay(bool up) {
    freshDelta = up ? freshDelta + kDelayStepMs : std::max(freshDelta - kDelayStepMs, 0);
    return freshDelta;
}

qint64 RefreshTime::silenceLimitMs() const {
    return std::max(kSilentReportPeriods * freshTime + freshDelta, kShortestSilenceMs);
}
