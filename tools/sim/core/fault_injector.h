#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace sim {

// Faults for reliability tests; all off by default. Fractions are probabilities per event.
struct FaultSettings {
    double dropReplies = 0;   // answer frames that never leave the radar
    double corruptFrames = 0; // outgoing frames with one byte changed
    double noise = 0;         // outgoing frames preceded by a burst of random bytes
    double nakBlocks = 0;     // good firmware blocks refused with NAK
    int replyDelayMs = 0;     // every answer frame leaves this much later
    int dropConnectionEverySeconds = 0;
    // Not a probability: the share of an image after which the radar cancels an upgrade (0:
    // never).
    double cancelUpgradeAt = 0;
};

// Draws the faults from its own generator, so that a seed repeats a run.
class FaultInjector {
public:
    FaultInjector(const FaultSettings& settings, quint32 seed);

    const FaultSettings& settings() const { return settings_; }
    bool dropReply();
    QByteArray corrupt(QByteArray frame);
    QByteArray noise();
    bool rejectBlock();

private:
    bool happens(double probability);

    FaultSettings settings_;
    QRandomGenerator random_;
};

} // namespace sim
