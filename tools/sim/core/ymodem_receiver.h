#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace sim {

// The receiving end of a YMODEM batch with CRC-16 (128- and 1024-byte blocks) that takes one
// file: block 0 with name and size, the data blocks, EOT (answered NAK), EOT again (ACK, C) and
// the empty block 0 that ends the batch. Every block's sequence number, complement and CRC are
// checked; a bad block is NAKed and purged so that the sender repeats it. Driven by a clock in
// milliseconds: receive() answers what arrived, poll() answers silence.
class YmodemReceiver {
public:
    enum class Status { Running, Completed, Cancelled };

    static constexpr qint64 kHeaderPromptMs = 1000;  // "C" while no block 0 has come
    static constexpr int kMaxHeaderPrompts = 120;    // then the radar gives up (two minutes)
    static constexpr qint64 kPacketTimeoutMs = 1000; // a block that stops halfway is purged
    static constexpr qint64 kStallPromptMs = 10000;  // re-prompt a stalled transfer ...
    static constexpr int kMaxStallPrompts = 6;       // ... this often before giving up

    // Fault injection: `rejectBlock` may refuse an otherwise good data block (it is NAKed), and
    // once the data received reaches `cancelAt` (0 to 1, 0: never) of the size in block 0, the
    // block that reached it is answered CAN CAN instead of ACK and the transfer is cancelled.
    explicit YmodemReceiver(std::function<bool()> rejectBlock = {}, double cancelAt = 0);

    // The announcement "CCC" that asks for a transfer with CRC.
    QByteArray start(qint64 nowMs);
    QByteArray receive(const QByteArray& bytes, qint64 nowMs);
    QByteArray poll(qint64 nowMs);

    Status status() const { return status_; }
    bool headerReceived() const { return phase_ != Phase::AwaitHeader; }
    // After completion: the file's name as sent (empty for a batch without a file) and its
    // contents cut to the size given in block 0.
    QString fileName() const { return fileName_; }
    QByteArray image() const;

private:
    enum class Phase { AwaitHeader, Data, AfterFirstEot, AwaitFinalHeader, Done };

    QByteArray takeFromBuffer();
    QByteArray onPacket(const QByteArray& packet);
    QByteArray onHeader(const QByteArray& data);
    QByteArray onDataBlock(quint8 sequence, const QByteArray& data);
    QByteArray onFinalHeader(const QByteArray& data);
    QByteArray onEndOfTransmission();
    QByteArray prompt() const;
    QByteArray rejectAndPurge();
    QByteArray cancel();
    QByteArray finish(Status status, const QByteArray& answer);

    std::function<bool()> rejectBlock_;
    double cancelAt_;
    Phase phase_ = Phase::AwaitHeader;
    Status status_ = Status::Running;
    QByteArray buffer_;
    qint64 lastByteMs_ = 0;
    qint64 lastAnswerMs_ = 0;
    int silentPrompts_ = 0;
    quint8 expectedSequence_ = 1;
    QString fileName_;
    std::optional<qint64> declaredSize_;
    QByteArray data_;
};

} // namespace sim
