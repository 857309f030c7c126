/*
 * Hands out identifiers round robin, skipping those in use or still resting.
 */
#include "track_ids.h"

#include <algorithm>

namespace sim {

TrackIds::TrackIds(int restSteps)
    : restSteps_(restSteps) {}

std::optional<int> TrackIds::take() {
    for (int tried = 0; tried < kCount; ++tried) {
        const int candidate = next_;
        // Moves on past refused candidates too, so a freed identifier is not tried again until the
        // others have had their turn.
        next_ = (next_ + 1) % kCount;
        if (!inUse_[candidate] && rest_[candidate] == 0) {
            inUse_[candidate] = true;
            return candidate;
        }
    }
    return std::nullopt;
}

void TrackIds::release(int id) {
    inUse_[id] = false;
    rest_[id] = restSteps_;
}

void TrackIds::step() {
    for (int& rest : rest_)
        rest = std::max(0, rest - 1);
}

} // namespace sim
