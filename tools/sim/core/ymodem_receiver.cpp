/*
 * Plays the receiving side of a YMODEM transfer and returns the control bytes to send back.
 * receive collects bytes in a buffer, takeFromBuffer cuts packets and control bytes out of it, and
 * phase_ decides what they mean: header, data, two end marks, closing header. start sets the
 * timers and so has to come first; poll must be called regularly, as it alone notices silence.
 * After Done, receive and poll return nothing more.
 */
#include "ymodem_receiver.h"

#include "checksums.h"

#include <QRegularExpression>

namespace sim {
namespace {

constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char CAN = 0x18;
constexpr char CRC_REQUEST = 'C';

constexpr int kPacketOverhead = 5; // lead byte, sequence, complement, two CRC bytes

int blockSize(char lead) {
    return lead == SOH ? 128 : 1024;
}

QByteArray controlBytes(std::initializer_list<char> list) {
    return QByteArray(list.begin(), int(list.size()));
}

} // namespace

YmodemReceiver::YmodemReceiver(std::function<bool()> rejectBlock, double cancelAt)
    : rejectBlock_(std::move(rejectBlock))
    , cancelAt_(cancelAt) {}

QByteArray YmodemReceiver::start(qint64 nowMs) {
    lastByteMs_ = lastAnswerMs_ = nowMs;
    return QByteArray(3, CRC_REQUEST);
}

QByteArray YmodemReceiver::receive(const QByteArray& bytes, qint64 nowMs) {
    if (phase_ == Phase::Done)
        return {};
    buffer_.append(bytes);
    lastByteMs_ = nowMs;
    const QByteArray answer = takeFromBuffer();
    if (!answer.isEmpty())
        lastAnswerMs_ = nowMs;
    return answer;
}

QByteArray YmodemReceiver::takeFromBuffer() {
    QByteArray answer;
    // One delivery may hold several packets or only part of one. Answers are joined, and an
    // incomplete packet stays in the buffer until more bytes come.
    while (phase_ != Phase::Done && !buffer_.isEmpty()) {
        const char lead = buffer_[0];
        // Packets are removed whole, so this looks only at bytes between packets; the same value
        // inside a block is plain data.
        if (lead == EOT) {
            buffer_.remove(0, 1);
            answer += onEndOfTransmission();
        } else if (lead == CAN) {
            // A single CAN may be noise. The next byte decides: a second CAN ends the transfer,
            // otherwise only the first is dropped.
            if (buffer_.size() < 2)
                break;
            if (buffer_[1] == CAN)
                return answer + finish(Status::Cancelled, {});
            buffer_.remove(0, 1);
        } else if (lead == SOH || lead == STX) {
            // 133 bytes for a short block, 1029 for a long one.
            const int packetSize = kPacketOverhead + blockSize(lead);
            if (buffer_.size() < packetSize)
                break;
            const QByteArray packet = buffer_.left(packetSize);
            buffer_.remove(0, packetSize);
            answer += onPacket(packet);
        } else {
            buffer_.remove(0, 1); // line noise between blocks
        }
    }
    return answer;
}

QByteArray YmodemReceiver::onPacket(const QByteArray& packet) {
    const int size = blockSize(packet[0]);
    const quint8 sequence = quint8(packet[1]);
    const QByteArray data = packet.mid(3, size);
    // The high byte comes first: 0x12 and 0x34 give 0x1234.
    const quint16 crc = quint16(quint8(packet[3 + size]) << 8 | quint8(packet[4 + size]));
    // A sequence byte and its complement add up to 0xFF, such as 0x01 and 0xFE.
    if (quint8(sequence + quint8(packet[2])) != 0xFF || xmodemCrc16(data) != crc)
        return rejectAndPurge();

    switch (phase_) {
    case Phase::AwaitHeader:
        return sequence == 0 ? onHeader(data) : rejectAndPurge();
    case Phase::Data:
        return onDataBlock(sequence, data);
    case Phase::AwaitFinalHeader:
        return sequence == 0 ? onFinalHeader(data) : rejectAndPurge();
    case Phase::AfterFirstEot:
    case Phase::Done:
        break;
    }
    return rejectAndPurge();
}

QByteArray YmodemReceiver::onHeader(const QByteArray& data) {
    const int nameEnd = data.indexOf('\0');
    // Without a zero byte the end of the name is unknown, so the block is asked for again.
    if (nameEnd < 0)
        return rejectAndPurge();
    silentPrompts_ = 0;
    fileName_ = QString::fromUtf8(data.left(nameEnd));
    if (fileName_.isEmpty())
        return finish(Status::Completed, controlBytes({ACK})); // a batch without any file

    // The size is the decimal number after the name; other attributes may follow it.
    static const QRegularExpression leadingDigits(QStringLiteral("^\\d+"));
    const QString attributes = QString::fromLatin1(data.mid(nameEnd + 1));
    const QRegularExpressionMatch size = leadingDigits.match(attributes);
    // A header without digits sets no size. With no size known, image returns the blocks uncut and
    // cancelAt_ has no effect.
    if (size.hasMatch())
        declaredSize_ = size.captured().toLongLong();
    phase_ = Phase::Data;
    return controlBytes({ACK, CRC_REQUEST});
}

QByteArray YmodemReceiver::onDataBlock(quint8 sequence, const QByteArray& data) {
    // The cast wraps round, so when 0 is expected the block before it is 255.
    if (sequence == quint8(expectedSequence_ - 1)) {
        // The sender missed our ACK and repeats the block; after block 0 it also needs the C.
        silentPrompts_ = 0;
        // In a long file the sequence reaches 0 again. The empty data_ tells a repeated header
        // from such a data block.
        return sequence == 0 && data_.isEmpty() ? controlBytes({ACK, CRC_REQUEST})
                                                : controlBytes({ACK});
    }
    // rejectBlock_ may be unset and is asked only about blocks that arrive in order, so repeats do
    // not use up its answers.
    if (sequence != expectedSequence_ || (rejectBlock_ && rejectBlock_()))
        return rejectAndPurge();
    silentPrompts_ = 0;
    data_.append(data);
    ++expectedSequence_;
    // cancelAt_ is a fraction of the declared size: 0.5 of 10000 bytes cancels at the fifth block
    // of 1024, with 5120 bytes received.
    if (cancelAt_ > 0 && declaredSize_ && data_.size() >= cancelAt_ * double(*declaredSize_))
        return cancel();
    return controlBytes({ACK});
}

QByteArray YmodemReceiver::onFinalHeader(const QByteArray& data) {
    // An empty name ends the batch. This radar takes one image per upgrade: a second file ends
    // the transfer.
    if (!data.startsWith('\0'))
        return cancel();
    return finish(Status::Completed, controlBytes({ACK}));
}

QByteArray YmodemReceiver::onEndOfTransmission() {
    switch (phase_) {
    // The first end mark is refused on purpose, so that the sender has to confirm it with a second
    // one. Only then is the closing header requested.
    case Phase::Data:
        phase_ = Phase::AfterFirstEot;
        return controlBytes({NAK});
    case Phase::AfterFirstEot:
        phase_ = Phase::AwaitFinalHeader;
        return controlBytes({ACK, CRC_REQUEST});
    case Phase::AwaitFinalHeader: // our ACK went missing
        return controlBytes({ACK, CRC_REQUEST});
    case Phase::AwaitHeader:
    case Phase::Done:
        break;
    }
    return {};
}

QByteArray YmodemReceiver::poll(qint64 nowMs) {
    if (phase_ == Phase::Done)
        return {};
    // A packet that broke off would otherwise wait in the buffer and swallow the start of its own
    // repetition.
    if (!buffer_.isEmpty() && nowMs - lastByteMs_ >= kPacketTimeoutMs) {
        lastAnswerMs_ = nowMs;
        return rejectAndPurge();
    }
    const bool awaitingHeader = phase_ == Phase::AwaitHeader;
    // Measured from the last answer, not the last byte, so noise that gets no answer cannot put
    // off the prompt.
    if (nowMs - lastAnswerMs_ < (awaitingHeader ? kHeaderPromptMs : kStallPromptMs))
        return {};
    // Counts prompts without progress; an accepted header or block sets the count back to 0. With
    // a limit of 3, the fourth deadline cancels.
    if (++silentPrompts_ > (awaitingHeader ? kMaxHeaderPrompts : kMaxStallPrompts))
        return cancel();
    lastAnswerMs_ = nowMs;
    return prompt();
}

QByteArray YmodemReceiver::prompt() const {
    const bool wantsHeader = phase_ == Phase::AwaitHeader || phase_ == Phase::AwaitFinalHeader;
    return controlBytes({wantsHeader ? CRC_REQUEST : NAK});
}

QByteArray YmodemReceiver::rejectAndPurge() {
    // After a bad packet the next boundary is unknown, so everything received so far is dropped
    // and the sender repeats.
    buffer_.clear();
    return controlBytes({NAK});
}

QByteArray YmodemReceiver::cancel() {
    return finish(Status::Cancelled, controlBytes({CAN, CAN}));
}

// Every ending passes through here. Setting phase_ also stops the loop in takeFromBuffer, and no
// later call leaves Done.
QByteArray YmodemReceiver::finish(Status status, const QByteArray& answer) {
    phase_ = Phase::Done;
    status_ = status;
    buffer_.clear();
    return answer;
}

QByteArray YmodemReceiver::image() const {
    // Cuts off the padding of the last block: 3000 declared bytes arrive as 3072 in three long
    // blocks, and 72 are dropped. If fewer bytes came than declared, all of them are returned.
    if (declaredSize_ && *declaredSize_ <= data_.size())
        return data_.left(int(*declaredSize_));
    return data_;
}

} // namespace sim
