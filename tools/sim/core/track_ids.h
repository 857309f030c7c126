#pragma once

#include <array>
#include <optional>

namespace sim {

// Target identifiers 0 to 31, handed out in turn. One that was freed rests for a while before
// anybody gets it, so that a track never jumps from where one person left to where another
// comes in.
class TrackIds {
public:
    static constexpr int kCount = 32;

    explicit TrackIds(int restSteps);

    // Nothing when all identifiers are in use or resting.
    std::optional<int> take();
    void release(int id);
    // One step of the rest of the freed identifiers.
    void step();

private:
    int restSteps_;
    int next_ = 0;
    std::array<bool, kCount> inUse_{};
    std::array<int, kCount> rest_{};
};

} // namespace sim
