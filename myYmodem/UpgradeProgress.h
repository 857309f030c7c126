#pragma once

#include <QString>

#include <optional>

// What an upgrade's progress display tells of a transfer: the share of the file that the radar
// has acknowledged, the file bytes sent of the total, the rate and the time left, estimated from
// the rate at which the radar has acknowledged so far. Times are milliseconds on any steady clock.
class UpgradeProgress {
public:
    void start(qint64 totalBytes);
    void update(qint64 acknowledgedBytes, qint64 sentBytes, qint64 nowMs);
    // The radar has taken the whole file (an empty file has no update before).
    void complete();

    int percent() const;
    qint64 acknowledgedBytes() const { return acknowledged; }
    qint64 totalBytes() const { return total; }
    // The rate at which the radar has acknowledged so far; none until a first block.
    std::optional<qint64> bytesPerSecond() const;
    // None until the radar has acknowledged a first block.
    std::optional<qint64> secondsLeft() const;
    QString text() const;

private:
    qint64 elapsedMs() const;

    qint64 total = 0;
    qint64 acknowledged = 0;
    qint64 sent = 0;
    // The first update marks the start of the data: the handshake before it says nothing of the
    // rate.
    std::optional<qint64> firstUpdateMs;
    qint64 lastUpdateMs = 0;
    bool completed = false;
};
