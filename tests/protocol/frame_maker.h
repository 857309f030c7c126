#pragma once

// Builds radar frames for tests and benchmarks independently of the frame builders under test.

#include "crc16.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

template <typename T> void appendLittleEndian(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, int(sizeof(T)));
}

inline void appendFloat(QByteArray& out, float value) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian(out, bits);
}

// Header, address, length, the code's two bytes in wire order (0x9200 is 92 00), payload, CRC.
inline QByteArray makeFrame(quint16 address, quint16 code, const QByteArray& payload) {
    QByteArray body;
    body.append(char(code >> 8));
    body.append(char(code & 0xFF));
    body.append(payload);
    QByteArray frame = QByteArray::fromHex("FFFF5AA5");
    appendLittleEndian(frame, address);
    appendLittleEndian(frame, quint16(body.size()));
    frame.append(body);
    appendLittleEndian(frame, morvik::crc16Modbus(body));
    return frame;
}
