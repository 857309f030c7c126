// Receive-path figures: parsing a realistic report stream must keep up with at least half the
// speed of computing the bare CRC over the same bytes; with a tenth of its frames corrupted it
// must keep at least half the speed of the clean stream, and a stream of nothing but
// overlapping headers with large length fields must still pass at a quarter of a percent of
// the bare CRC's speed (about ten times what a 921600-baud line carries here).

#include "../tests/protocol/frame_maker.h"
#include "anlyMorvikData.h"
#include "commandCatalogue.h"
#include "crc16.h"
#include "morvik_link.h"
#include "morvik_protocol.h"
#include "recordLines.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTargetsPerReport = 32;
constexpr int kStreamFrames = 2000;
constexpr int kChunkSize = 4096;
constexpr int kSmallChunkSize = 1024;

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
    return makeFrame(1, commandCode::targetReport, payload);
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
    return makeFrame(1, commandCode::statisticsReport, payload);
}

QByteArray heartbeat(quint32 number) {
    QByteArray payload;
    appendLittleEndian(payload, number);
    return makeFrame(1, commandCode::heartbeat, payload);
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

// The realistic stream as a bad link delivers it: a tenth of its frames with one byte changed
// anywhere, header and length field included, and bursts of random bytes between frames.
const QByteArray& noisyStream() {
    static const QByteArray stream = [] {
        QRandomGenerator random(43);
        QByteArray bytes;
        for (int i = 0; i < kStreamFrames; ++i) {
            QByteArray frame = targetReport(random, quint16(i));
            if (random.bounded(10) == 0) {
                const int position = random.bounded(frame.size());
                frame[position] = char(frame[position] ^ (1 + random.bounded(255)));
            }
            bytes.append(frame);
            if (random.bounded(10) == 0) {
                for (int noise = 1 + random.bounded(40); noise > 0; --noise)
                    bytes.append(char(random.bounded(256)));
            }
        }
        return bytes;
    }();
    return stream;
}

// Nothing but headers that overlap, each with the largest length field.
const QByteArray& hostileStream() {
    static const QByteArray stream = QByteArray::fromHex("FFFF5AA5FFFF").repeated(256 * 1024 / 6);
    return stream;
}

// Hands the stream out in pieces as a serial port's readyRead would: a piece arrives, is read,
// and nothing more is available until the next one arrives. (Were the rest of the stream
// available at once, the parser would leave it for a later pass of an event loop that the
// benchmark does not run.)
class ChunkedLink final : public MorvikLink {
public:
    ChunkedLink(const QByteArray& bytes, int chunkSize)
        : bytes_(bytes)
        , chunkSize_(chunkSize) {}
    // Makes the next piece available; false at the end of the stream.
    bool arrive() {
        arrived_ = qMin(pos_ + chunkSize_, bytes_.size());
        return arrived_ > pos_;
    }
    qint64 bytesAvailable() const override { return arrived_ - pos_; }
    QByteArray read(qint64 maxBytes) override {
        const QByteArray chunk = bytes_.mid(pos_, int(qMin<qint64>(bytesAvailable(), maxBytes)));
        pos_ += chunk.size();
        return chunk;
    }

private:
    const QByteArray& bytes_;
    const int chunkSize_;
    int pos_ = 0;
    int arrived_ = 0;
};

// CPU time per item, for comparing benchmarks whose iterations hold different numbers of items.
benchmark::Counter perItem(qint64 items) {
    return benchmark::Counter(double(items),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void parseInChunks(benchmark::State& state, const QByteArray& stream, int chunkSize) {
    qint64 frames = 0;
    for (auto _ : state) {
        morvik_Protocol protocol;
        ChunkedLink link(stream, chunkSize);
        protocol.setLink(&link);
        QObject::connect(&protocol, &morvik_Protocol::frame_get,
                         [&frames](const QByteArray&) { ++frames; });
        while (link.arrive())
            protocol.on_ready();
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["frames"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["per_frame"] = perItem(frames);
}

void BM_Parse(benchmark::State& state) {
    parseInChunks(state, realisticStream(), kChunkSize);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_ParseNoisy(benchmark::State& state) {
    parseInChunks(state, noisyStream(), kSmallChunkSize);
}
BENCHMARK(BM_ParseNoisy)->Unit(benchmark::kMillisecond);

void BM_ParseHostile(benchmark::State& state) {
    parseInChunks(state, hostileStream(), kSmallChunkSize);
}
BENCHMARK(BM_ParseHostile)->Unit(benchmark::kMillisecond);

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

// One 32-row target report as morvik-ctl watch prints it: its time per record against BM_Parse's
// time per frame (bench/encode_vs_parse prints the ratio of one run).
void BM_JsonlTarget(benchmark::State& state) {
    QRandomGenerator random(9);
    TargetRecord record{1, processMorvikData::timeText(), {}};
    for (int id = 0; id < kTargetsPerReport; ++id)
        record.rows.append({1234, quint8(id), float(random.bounded(2.0) - 1.0),
                            float(random.bounded(2.0) - 1.0), float(random.bounded(40.0) - 20.0),
                            float(random.bounded(31.0))});
    JsonRecordLines writer;
    qint64 bytes = 0;
    for (auto _ : state)
        bytes += writer.lines(record).size();
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
    state.counters["per_record"] = perItem(state.iterations());
}
BENCHMARK(BM_JsonlTarget)->Unit(benchmark::kMicrosecond);

} // namespace
