// The refresh time, from which the display tick decides when the table is blanked and when
// tracks fade: taken from the radar's target report period, plus an extra delay.

#include "myMainWindow.h"

#include "morvik_protocol.h"

#include <algorithm>

namespace {

constexpr qint64 kMinFreshTimeMs = 50;
constexpr int kDelayStepMs = 100;

} // namespace

void myMainWindow::do_getTarTime(const ReportTimeRecord& record) {
    if (record.type == QLatin1String("tar")) {
        if (const auto period = morvik_Protocol::reportTimePeriodMs(record.code))
            freshTime = *period;
    }
    freshTime = std::max(freshTime, kMinFreshTimeMs);
}

void myMainWindow::getRealTime() {
    if (!_paramDialog)
        return;
    // The period the radar has just accepted: the dialog's value and unit as a report-time code.
    const auto code = morvik_Protocol::reportTimeCode(_paramDialog->targetTimeValue(),
                                                      _paramDialog->targetTimeUnit());
    if (!code)
        return;
    freshTime =
        std::max(morvik_Protocol::reportTimePeriodMs(*code).value_or(freshTime), kMinFreshTimeMs);
}

void myMainWindow::do_upgradeDeltaTime(bool up) {
    freshDelta = up ? freshDelta + kDelayStepMs : std::max(freshDelta - kDelayStepMs, 0);
    if (_paramDialog)
        _paramDialog->appendLog(tr("延迟时间为：%1 ms").arg(freshDelta));
}
