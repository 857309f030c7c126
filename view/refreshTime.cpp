// The refresh time, from which the display tick decides when the table is blanked and when
// tracks fade: taken from the radar's target report period, plus an extra delay.

#include "liveView.h"

#include "morvik_protocol.h"

#include <algorithm>

namespace {

constexpr qint64 kMinFreshTimeMs = 50;
constexpr int kDelayStepMs = 100;

} // namespace

void LiveView::do_getTarTime(const ReportTimeRecord& record) {
    if (record.type == QLatin1String("tar"))
        takeTargetReportCode(record.code);
}

void LiveView::takeTargetReportCode(quint16 code) {
    if (const auto period = morvik_Protocol::reportTimePeriodMs(code))
        freshTime = *period;
    freshTime = std::max(freshTime, kMinFreshTimeMs);
}

int LiveView::do_upgradeDeltaTime(bool up) {
    freshDelta = up ? freshDelta + kDelayStepMs : std::max(freshDelta - kDelayStepMs, 0);
    return freshDelta;
}
