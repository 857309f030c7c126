/*
 * Keeps the latest byte counts and clock readings of one transfer and derives the display figures
 * on demand. start() wipes the previous transfer, and each update() replaces the counts.
 * complete() overrides the estimates with a finished state.
 */
#include "UpgradeProgress.h"

#include <QCoreApplication>

void UpgradeProgress::start(qint64 totalBytes) {
    *this = UpgradeProgress();
    total = totalBytes;
}

void UpgradeProgress::update(qint64 acknowledgedBytes, qint64 sentBytes, qint64 nowMs) {
    acknowledged = acknowledgedBytes;
    sent = sentBytes;
    // An optional, so that a clock reading of 0 still counts as the first update.
    if (!firstUpdateMs)
        firstUpdateMs = nowMs;
    lastUpdateMs = nowMs;
}

void UpgradeProgress::complete() {
    acknowledged = sent = total;
    completed = true;
}

int UpgradeProgress::percent() const {
    if (completed)
        return 100;
    // Division truncates: 1023 of 1024 bytes shows 99.
    return total > 0 ? int(100 * acknowledged / total) : 0;
}

qint64 UpgradeProgress::elapsedMs() const {
    return firstUpdateMs ? lastUpdateMs - *firstUpdateMs : 0;
}

std::optional<qint64> UpgradeProgress::bytesPerSecond() const {
    if (acknowledged <= 0 || elapsedMs() <= 0)
        return std::nullopt;
    return acknowledged * 1000 / elapsedMs();
}

std::optional<qint64> UpgradeProgress::secondsLeft() const {
    if (completed)
        return 0;
    // Both values are divisors, directly or through the rate, so neither may be zero.
    if (acknowledged <= 0 || elapsedMs() <= 0)
        return std::nullopt;
    // With 4000 of 10000 bytes acknowledged in 1000 ms, 1500 ms remain, rounded up to 2 s.
    const qint64 leftMs = (total - acknowledged) * elapsedMs() / acknowledged;
    return (leftMs + 999) / 1000;
}

QString UpgradeProgress::text() const {
    const std::optional<qint64> left = secondsLeft();
    return QCoreApplication::translate("UpgradeProgress", "%1%  已发送 %2 / %3 字节  %4")
        .arg(percent())
        .arg(sent)
        .arg(total)
        .arg(left ? QCoreApplication::translate("UpgradeProgress", "剩余约 %1 秒").arg(*left)
                  : QCoreApplication::translate("UpgradeProgress", "剩余时间计算中"));
}
