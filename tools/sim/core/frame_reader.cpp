/*
 * Cuts frames out of a byte stream that may be split anywhere or contain garbage. feed() only
 * collects; next() returns one frame per call, so callers repeat it until it returns nothing. An
 * incomplete frame stays buffered.
 */
#include "frame_reader.h"

#include "byte_order.h"
#include "checksums.h"

namespace sim {
namespace {

const QByteArray kHeader("\xFF\xFF\x5A\xA5", 4);
constexpr int kHeaderAndFieldsSize = 8; // header, address and length

} // namespace

void FrameReader::feed(const QByteArray& bytes) {
    buffer_.append(bytes);
}

std::optional<RadarFrame> FrameReader::next() {
    for (;;) {
        const int start = buffer_.indexOf(kHeader);
        if (start < 0) {
            // A header may be split across reads: keep what could be its beginning.
            buffer_ = buffer_.right(kHeader.size() - 1);
            return std::nullopt;
        }
        buffer_.remove(0, start);
        if (buffer_.size() < kHeaderAndFieldsSize)
            return std::nullopt;
        // An absurd length is rejected before waiting for that many bytes, which could stall the
        // reader.
        if (!startsWithPlausibleHeader()) {
            buffer_.remove(0, 1);
            continue;
        }
        const int length = readU16(buffer_, 6);
        // The last 2 is the checksum: a length of 10 makes a frame of 20 bytes.
        const int frameSize = kHeaderAndFieldsSize + length + 2;
        if (buffer_.size() < frameSize)
            return std::nullopt;
        const QByteArray codeAndPayload = buffer_.mid(kHeaderAndFieldsSize, length);
        if (modbusCrc16(codeAndPayload) != readU16(buffer_, kHeaderAndFieldsSize + length)) {
            // Drops one byte, not the whole candidate, because a real frame may begin inside it.
            buffer_.remove(0, 1);
            continue;
        }
        RadarFrame frame;
        frame.address = readU16(buffer_, 4);
        // The command is big-endian, unlike the other fields: 02 00 gives 0x0200. The minimum
        // length of 2 guarantees both bytes.
        frame.command = quint16(quint8(codeAndPayload[0]) << 8 | quint8(codeAndPayload[1]));
        frame.payload = codeAndPayload.mid(2);
        buffer_.remove(0, frameSize);
        return frame;
    }
}

QByteArray FrameReader::takeBuffered() {
    QByteArray rest;
    rest.swap(buffer_);
    return rest;
}

bool FrameReader::startsWithPlausibleHeader() const {
    const int length = readU16(buffer_, 6);
    return length >= 2 && length <= kMaxLength;
}

} // namespace sim
