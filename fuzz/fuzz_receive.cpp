// Feeds arbitrary link bytes through the receive parser, in any chunking and with upgrade mode
// switched on and off, and every frame it finds through the report decoder.
//
// Input layout: byte 0 chooses the starting mode (bit 0), how often the mode toggles (bits 1-3,
// in eighths of the notifications) and the largest chunk (bits 4-7, a power of two up to 16 KiB);
// bytes 1 and 2 seed the chunk sizes; the rest is the link's byte stream.

#include "anlyMorvikData.h"
#include "crc16.h"
#include "morvik_link.h"
#include "morvik_protocol.h"

#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

class ChunkLink final : public MorvikLink {
public:
    void offer(QByteArray chunk) { pending_ = std::move(chunk); }
    qint64 bytesAvailable() const override { return pending_.size(); }
    QByteArray read(qint64 maxBytes) override {
        const QByteArray part = pending_.left(int(maxBytes));
        pending_.remove(0, part.size());
        return part;
    }

private:
    QByteArray pending_;
};

class XorShift {
public:
    explicit XorShift(quint32 seed)
        : state_(seed * 2654435761U | 1U) {}
    quint32 next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    quint32 state_;
};

// Whatever the parser emits must be a whole frame whose CRC holds.
void checkFrame(const QByteArray& frame) {
    const bool wellFormed =
        frame.size() >= 12 && frame.startsWith(QByteArray::fromHex("FFFF5AA5")) &&
        qFromLittleEndian<quint16>(frame.constData() + 6) == frame.size() - 10 &&
        qFromLittleEndian<quint16>(frame.constData() + frame.size() - 2) ==
            morvik::crc16Modbus(frame.constData() + 8, frame.size() - 10);
    if (!wellFormed)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kControlSize = 3;
    if (size < kControlSize)
        return 0;
    const uint8_t control = data[0];
    const quint32 toggleEighths = (control >> 1) & 0x7U;
    // A chunk is at most one receive pass: more would wait for an event loop, which this has not.
    const quint32 maxChunk = 1U << std::min(14U, (control >> 4) & 0xFU);
    XorShift random(quint32(data[1]) << 8 | data[2]);

    morvik_Protocol protocol;
    ChunkLink link;
    protocol.setLink(&link);
    processMorvikData decoder;
    QObject::connect(&protocol, &morvik_Protocol::frame_get, &checkFrame);
    QObject::connect(&protocol, &morvik_Protocol::frame_get, &decoder,
                     &processMorvikData::data_anly);
    protocol.setUpgradeFlag(control & 1U);

    const auto* stream = reinterpret_cast<const char*>(data + kControlSize);
    const size_t streamSize = size - kControlSize;
    for (size_t pos = 0; pos < streamSize;) {
        if (random.next() % 8 < toggleEighths) {
            if (protocol.inUpgradeMode() && (random.next() & 1U))
                protocol.forgetUpgradeEnd(); // the end of the upgrade has been reported
            protocol.setUpgradeFlag(!protocol.inUpgradeMode());
        }
        const size_t chunk = std::min<size_t>(1 + random.next() % maxChunk, streamSize - pos);
        link.offer(QByteArray(stream + pos, int(chunk)));
        protocol.on_ready();
        pos += chunk;
        while (protocol.upgradeQueues().controlBytes.tryGet()) {
        }
    }

    // The decoder also takes the raw stream as one frame: however long or short, it must never
    // read beyond it.
    decoder.data_anly(QByteArray(stream, int(std::min<size_t>(streamSize, 1 << 20))));
    return 0;
}
