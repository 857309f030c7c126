#pragma once

#include "radar_frame.h"

#include <optional>

namespace sim {

// Finds request frames in a byte stream. Anything that is not a whole frame with a valid CRC
// (noise, the console's keep-alive byte, a frame hit by a line error) is skipped one byte at a
// time, so the next good frame is found even when it starts inside the remains of a bad one.
class FrameReader {
public:
    // No request is longer than this; a larger length field means a broken header.
    static constexpr int kMaxLength = 512;

    void feed(const QByteArray& bytes);
    std::optional<RadarFrame> next();
    // Hands over the bytes not yet consumed, e.g. when the link switches to a file transfer.
    QByteArray takeBuffered();

private:
    bool startsWithPlausibleHeader() const;

    QByteArray buffer_;
};

} // namespace sim
