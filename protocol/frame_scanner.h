#pragma once

#include <QByteArray>
#include <QList>
#include <QVector>

#include <set>
#include <utility>

// How a byte stream has fared in the scanner, for the engineer watching the link.
struct StreamHealth {
    // Headers whose frame was dropped: its CRC did not match, or a valid frame began inside it
    // before it was complete (its length field was damaged).
    quint64 crcFailures = 0;
    // Frames found only after bytes that belonged to no frame had been skipped.
    quint64 resyncs = 0;
};

// Finds the CRC-valid frames in a byte stream that arrives in pieces of any size.
//
// Every header FF FF 5A A5 opens a candidate whose length field says where it ends. The
// candidates are judged by their CRC in the order in which they end, not in the order in which
// they start: a corrupted length field therefore cannot hold back the intact frames behind its
// header, because the first of them ends long before the corrupted candidate would. A frame
// that passes its CRC takes its bytes: every candidate that starts before its end is dropped.
//
// The CRC of a candidate follows in constant time from running CRC values kept for the
// buffered bytes, so overlapping candidates with large length fields cost no more than any
// other bytes, and nothing but the longest possible frame is ever buffered.
class FrameScanner {
public:
    // Takes the next bytes of the stream and returns the frames they complete, in the order in
    // which they end (which is also stream order).
    QList<QByteArray> scan(const char* data, int size);
    // Forgets the buffered bytes and every candidate: the next byte is scanned afresh.
    void clear();
    // Counted since the scanner was made; clearing does not reset them.
    const StreamHealth& health() const { return health_; }

private:
    using Position = qint64; // counted from the first byte the scanner was given
    struct Candidate {
        Position start;
        Position end; // one past its CRC
    };

    void append(const char* data, int size);
    void findHeaders();
    void judgeCompleteCandidates(QList<QByteArray>& frames);
    bool crcHolds(const Candidate& candidate) const;
    QByteArray bytes(Position from, Position to) const;
    void takeFrame(const Candidate& frame);
    void dropUnneededBytes();
    Position end() const { return bufferStart_ + buffer_.size(); }
    int index(Position position) const { return int(position - bufferStart_); }

    QByteArray buffer_; // the stream from bufferStart_ on
    Position bufferStart_ = 0;
    QVector<quint16> prefix_{0}; // prefix_[i]: CRC register (started at 0) before buffer_[i]
    Position nextHeader_ = 0;    // the first position not yet tested for a header
    // The candidates waiting for their last byte or their turn, in both orders.
    std::set<std::pair<Position, Position>> byEnd_;   // (end, start)
    std::set<std::pair<Position, Position>> byStart_; // (start, end)
    Position lastFrameEnd_ = 0;                       // where skipped bytes would begin
    StreamHealth health_;
};
