/*
 * Decides by seeded random draws whether a fault strikes. The methods share one generator, so the
 * order of calls affects later results.
 */
#include "fault_injector.h"

namespace sim {
namespace {

constexpr int kMaxNoiseBytes = 16;

} // namespace

FaultInjector::FaultInjector(const FaultSettings& settings, quint32 seed)
    : settings_(settings)
    , random_(seed) {}

bool FaultInjector::happens(double probability) {
    // A probability of 0 uses no draw, and 1 always strikes because the generator stays below 1.
    return probability > 0 && random_.generateDouble() < probability;
}

bool FaultInjector::dropReply() {
    return happens(settings_.dropReplies);
}

QByteArray FaultInjector::corrupt(QByteArray frame) {
    if (!frame.isEmpty() && happens(settings_.corruptFrames)) {
        const int index = random_.bounded(frame.size());
        // The mask lies in 1..255, never 0, so the chosen byte is sure to change.
        frame[index] = char(frame[index] ^ (1 + random_.bounded(255)));
    }
    return frame;
}

QByteArray FaultInjector::noise() {
    QByteArray bytes;
    if (happens(settings_.noise)) {
        const int count = 1 + random_.bounded(kMaxNoiseBytes);
        for (int i = 0; i < count; ++i)
            bytes.append(char(random_.bounded(256)));
    }
    return bytes;
}

bool FaultInjector::rejectBlock() {
    return happens(settings_.nakBlocks);
}

} // namespace sim
