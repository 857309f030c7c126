// Receive-path figures: parsing a realistic report stream must keep up with at least half the
// speed of computing the bare CRC over the same bytes.

#include "../tests/protocol/frame_maker.h"
#include "anlyMorvikData.h"
#include "crc16.h"
#include "morvik_link.h"
#include "morvik_protocol.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTargetsPerReport = 32;
constexpr int kStreamFrames = 2000;
constexpr int kChunkSize = 4096;

QByteArray targetReport(QRandomGenerator& random, quint16 streamNum) {
    QByteArray payload;
    appendLittleEndian(payload, streamNum);
    payload.append(char(kTargetsPerReport));
    payload.append(char(kTargetsPerReport));
    for (int id = 0; id < kTargetsPerReport; ++id) {
        payload.append(char(id));
        payload.append(3, '\0');
        appendFloat(payload, float(random.bounded(2.0) - 1.0));
        appendFloat(payload, float(random.bounded(2.0) - 1.0));
        appendFloat(payload, float(random.bounded(40.0) - 20.0));
        appendFloat(payload, float(random.bounded(31.0)));
    }
    return makeFrame(1, 0x9200, payload);
}

QByteArray staticsReport(quint16 streamNum) {
    QByteArray payload;
    appendLittleEndian(payload, streamNum);
    payload.append(char(6));
    payload.append(char(6));
    for (int id = 0; id < 6; ++id) {
        payload.append(char(id % 2 ? 1 : 2));
        payload.append(char(id));
        payload.append(2, '\0');
        appendLittleEndian(payload, quint32(100 + id));
        appendLittleEndian(payload, quint32(id));
    }
    return makeFrame(1, 0x9300, payload);
}

QByteArray heartbeat(quint32 number) {
    QByteArray payload;
    appendLittleEndian(payload, number);
    return makeFrame(1, 0x1080, payload);
}

// Mostly 32-target reports, with statistics, heartbeats and now and then a few line-noise bytes.
const QByteArray& realisticStream() {
    static const QByteArray stream = [] {
        QRandomGenerator random(42);
        QByteArray bytes;
        for (int i = 0; i < kStreamFrames; ++i) {
            bytes.append(targetReport(random, quint16(i)));
            if (i % 5 == 0)
                bytes.append(staticsReport(quint16(i)));
            if (i % 20 == 0)
                bytes.append(heartbeat(quint32(i)));
            if (i % 50 == 0)
                bytes.append(QByteArray::fromHex("00 13 FF 7E 5A"));
        }
        return bytes;
    }();
    return stream;
}

// Hands the stream out in pieces as a serial port's readyRead would.
class ChunkedLink final : public MorvikLink {
public:
    explicit ChunkedLink(const QByteArray& bytes)
        : bytes_(bytes) {}
    qint64 bytesAvailable() const override { return qMin(kChunkSize, bytes_.size() - pos_); }
    QByteArray readAll() override {
        const QByteArray chunk = bytes_.mid(pos_, kChunkSize);
        pos_ += chunk.size();
        return chunk;
    }

private:
    const QByteArray& bytes_;
    int pos_ = 0;
};

void BM_Parse(benchmark::State& state) {
    const QByteArray& stream = realisticStream();
    qint64 frames = 0;
    for (auto _ : state) {
        morvik_Protocol protocol;
        ChunkedLink link(stream);
        protocol.setLink(&link);
        QObject::connect(&protocol, &morvik_Protocol::frame_get,
                         [&frames](const QByteArray&) { ++frames; });
        while (link.bytesAvailable() > 0)
            protocol.on_ready();
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["frames"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Crc(benchmark::State& state) {
    const QByteArray& stream = realisticStream();
    for (auto _ : state)
        benchmark::DoNotOptimize(morvik::crc16Modbus(stream));
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_Crc)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
    constexpr int kFrames = 256;
    QRandomGenerator random(7);
    QVector<QByteArray> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.append(targetReport(random, quint16(i))); // a new report each frame
    processMorvikData decoder;
    for (auto _ : state) {
        for (const QByteArray& frame : frames)
            decoder.data_anly(frame);
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kTargetsPerReport);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

} // namespace
