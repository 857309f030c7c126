/*
 * Cuts CRC-checked frames out of a byte stream that arrives in arbitrary pieces. A scan appends
 * the new bytes, records header patterns as candidates, judges those whose last byte has arrived,
 * then frees old bytes. Positions count from the start of the stream, not of the buffer, so
 * candidates survive the removal of bytes in front of them. A pending candidate is in both byEnd_,
 * which gives the judging order, and byStart_, which finds overlaps and the oldest byte still
 * needed; the two must change together.
 */
#include "frame_scanner.h"

#include "crc16.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<char, 4> kHeader{char(0xFF), char(0xFF), char(0x5A), char(0xA5)};
constexpr int kLengthOffset = 6;
constexpr int kCommandOffset = 8; // header, address and length come first
constexpr int kCommandSize = 2;
constexpr int kCrcSize = 2;

} // namespace

QList<QByteArray> FrameScanner::scan(const char* data, int size) {
    append(data, size);
    findHeaders();
    QList<QByteArray> frames;
    judgeCompleteCandidates(frames);
    dropUnneededBytes();
    return frames;
}

void FrameScanner::clear() {
    // Must precede buffer_.clear(), because end() depends on the buffered bytes; positions thus go
    // on rising across a clear.
    bufferStart_ = end();
    buffer_.clear();
    prefix_ = {0};
    nextHeader_ = bufferStart_;
    lastFrameEnd_ = bufferStart_;
    byEnd_.clear();
    byStart_.clear();
}

void FrameScanner::append(const char* data, int size) {
    buffer_.append(data, size);
    const int known = prefix_.size();
    prefix_.resize(known + size);
    // prefix_ holds one value more than buffer_ has bytes: entry i is the register before byte i.
    // The last known entry is therefore where the new bytes continue.
    morvik::crc16ModbusRegisters(prefix_.at(known - 1), data, size, prefix_.data() + known);
}

void FrameScanner::findHeaders() {
    // A header is judged once its length field is complete.
    const Position lastStart = end() - kCommandOffset;
    const char* base = buffer_.constData();
    while (nextHeader_ <= lastStart) {
        const char* from = base + index(nextHeader_);
        const void* ff = std::memchr(from, 0xFF, size_t(lastStart - nextHeader_ + 1));
        if (!ff) {
            // The starts up to lastStart are ruled out and not searched again; the last seven
            // bytes wait for more data.
            nextHeader_ = lastStart + 1;
            break;
        }
        const Position start = nextHeader_ + (static_cast<const char*>(ff) - from);
        // Advances by one byte, not by the header's length, so in FF FF FF 5A A5 the header at the
        // second FF is still found.
        nextHeader_ = start + 1;
        const char* candidate = base + index(start);
        if (std::memcmp(candidate, kHeader.data(), kHeader.size()) != 0)
            continue;
        const int length = qFromLittleEndian<quint16>(candidate + kLengthOffset);
        if (length < kCommandSize)
            continue; // without a command code the CRC would be read as one
        // The length counts command and payload: a length of 4 gives a frame of 8 + 4 + 2 = 14
        // bytes.
        const Position frameEnd = start + kCommandOffset + length + kCrcSize;
        byEnd_.emplace(frameEnd, start);
        byStart_.emplace(start, frameEnd);
    }
}

void FrameScanner::judgeCompleteCandidates(QList<QByteArray>& frames) {
    // Judging by earliest end keeps a header with a damaged, far too large length from holding up
    // the shorter frames behind it.
    while (!byEnd_.empty() && byEnd_.begin()->first <= end()) {
        const Candidate candidate{byEnd_.begin()->second, byEnd_.begin()->first};
        byEnd_.erase(byEnd_.begin());
        byStart_.erase({candidate.start, candidate.end});
        // A failed candidate removes only itself; others that start inside it may still prove to
        // be frames.
        if (!crcHolds(candidate)) {
            ++health_.crcFailures;
            continue;
        }
        frames.append(bytes(candidate.start, candidate.end));
        takeFrame(candidate);
    }
}

bool FrameScanner::crcHolds(const Candidate& candidate) const {
    const Position body = candidate.start + kCommandOffset;
    const Position crcAt = candidate.end - kCrcSize;
    const quint16 received = qFromLittleEndian<quint16>(buffer_.constData() + index(crcAt));
    // The CRC covers command and payload, not the eight bytes before them. The prefix values spare
    // a pass over the body, which matters when candidates overlap.
    return morvik::crc16ModbusOfSlice(prefix_.at(index(body)), prefix_.at(index(crcAt)),
                                      quint32(crcAt - body)) == received;
}

QByteArray FrameScanner::bytes(Position from, Position to) const {
    // Copies the bytes, so the returned frame does not depend on the buffer.
    return QByteArray(buffer_.constData() + index(from), int(to - from));
}

void FrameScanner::takeFrame(const Candidate& frame) {
    // The candidates that start inside the frame or before it can no longer be frames. One that
    // starts inside is a pattern in its body; one that starts before is a damaged frame.
    while (!byStart_.empty() && byStart_.begin()->first < frame.end) {
        if (byStart_.begin()->first < frame.start)
            ++health_.crcFailures;
        byEnd_.erase({byStart_.begin()->second, byStart_.begin()->first});
        byStart_.erase(byStart_.begin());
    }
    // Keeps findHeaders from searching the body of an accepted frame.
    nextHeader_ = std::max(nextHeader_, frame.end);
    // Frames that follow each other directly have equal positions here; a gap means bytes were
    // skipped.
    if (frame.start > lastFrameEnd_)
        ++health_.resyncs;
    lastFrameEnd_ = frame.end;
}

void FrameScanner::dropUnneededBytes() {
    Position keepFrom = nextHeader_;
    if (!byStart_.empty())
        keepFrom = std::min(keepFrom, byStart_.begin()->first);
    keepFrom = std::min(keepFrom, end());
    // With 1000 bytes buffered, 400 unneeded ones stay and 500 are removed.
    const int unneeded = index(keepFrom);
    // Dropping only once half the buffer is unneeded keeps the copying linear in the stream.
    if (unneeded == 0 || unneeded < buffer_.size() / 2)
        return;
    buffer_.remove(0, unneeded);
    // Removing the same count from both keeps entry i before byte i. The first entry need not be
    // 0, since a slice's CRC depends on two registers of the same run.
    prefix_.remove(0, unneeded);
    bufferStart_ = keepFrom;
}
