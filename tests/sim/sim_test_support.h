#pragma once

#include <QByteArray>
#include <QVector>
#include <QtEndian>

// Helpers shared by the simulator's tests. They are written independently of the simulator's
// own code: bit-by-bit CRCs and a plain frame scanner, so that both sides check each other.
namespace simtest {

inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// Frames of radar 1 that several tests send or expect, written out byte for byte.
inline const QByteArray kAck = hex("FF FF 5A A5 01 00 02 00 00 00 01 B0");
inline const QByteArray kStopOutput = hex("FF FF 5A A5 01 00 03 00 01 88 00 46 00");
inline const QByteArray kStartOutput = hex("FF FF 5A A5 01 00 03 00 01 88 01 87 C0");
inline const QByteArray kReadTargetPeriod = hex("FF FF 5A A5 01 00 02 00 80 00 60 70");
inline const QByteArray kTargetPeriodIs100 = hex("FF FF 5A A5 01 00 04 00 80 00 64 00 03 24");

inline quint16 referenceModbusCrc(const QByteArray& bytes) {
    quint16 crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

inline quint16 referenceXmodemCrc(const QByteArray& bytes) {
    quint16 crc = 0;
    for (const char byte : bytes) {
        crc ^= quint16(quint8(byte) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// A request frame put together on the test side.
inline QByteArray requestFrame(quint16 address, quint16 code, const QByteArray& payload = {}) {
    QByteArray body;
    body.append(char(code >> 8)).append(char(code & 0xFF)).append(payload);
    QByteArray frame("\xFF\xFF\x5A\xA5", 4);
    char field[2];
    qToLittleEndian(address, field);
    frame.append(field, 2);
    qToLittleEndian(quint16(body.size()), field);
    frame.append(field, 2);
    frame.append(body);
    qToLittleEndian(referenceModbusCrc(body), field);
    return frame.append(field, 2);
}

inline QByteArray u16(quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 2);
}

// A YMODEM block: lead byte (SOH for 128 data bytes, STX for 1024), sequence number and its
// complement, the data padded with `pad`, CRC high byte first.
inline QByteArray ymodemBlock(quint8 sequence, const QByteArray& data, char lead = 0x02,
                              char pad = 0x1A) {
    QByteArray block = data;
    block.append((lead == 0x01 ? 128 : 1024) - data.size(), pad);
    const quint16 crc = referenceXmodemCrc(block);
    return QByteArray(1, lead) + char(sequence) + char(~sequence) + block + char(crc >> 8) +
           char(crc & 0xFF);
}

inline QByteArray ymodemHeader(const QByteArray& name, qint64 size) {
    return ymodemBlock(0, name + '\0' + QByteArray::number(size), 0x01, '\0');
}

struct SeenFrame {
    quint16 address = 0;
    QByteArray code; // the two command bytes
    QByteArray payload;
};

// Takes every complete frame with a good CRC off the front of `stream`, skipping anything else;
// an incomplete frame at the end stays in `stream`.
inline QVector<SeenFrame> takeFrames(QByteArray& stream) {
    static const QByteArray header("\xFF\xFF\x5A\xA5", 4);
    QVector<SeenFrame> frames;
    for (;;) {
        const int start = stream.indexOf(header);
        if (start < 0) {
            stream = stream.right(3);
            return frames;
        }
        stream.remove(0, start);
        if (stream.size() < 8)
            return frames;
        const int length = qFromLittleEndian<quint16>(stream.constData() + 6);
        if (stream.size() < 10 + length)
            return frames;
        const QByteArray body = stream.mid(8, length);
        const quint16 crc = qFromLittleEndian<quint16>(stream.constData() + 8 + length);
        if (length < 2 || referenceModbusCrc(body) != crc) {
            stream.remove(0, 1);
            continue;
        }
        frames.append(
            {qFromLittleEndian<quint16>(stream.constData() + 4), body.left(2), body.mid(2)});
        stream.remove(0, 10 + length);
    }
}

} // namespace simtest
