/*
 * Appends numbers to a byte array and reads them back in little-endian order, whatever the host's
 * own order. Writers wider than a byte go through one template; floats travel as their 32-bit
 * pattern.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Little-endian field helpers for radar payloads.
namespace sim {

inline void appendU8(QByteArray& out, quint8 value) {
    out.append(char(value));
}

// The size on the wire is that of Int, so callers fix it through the argument's type: a quint16 of
// 0x1234 appends 34 12.
template <typename Int> void appendLittleEndian(QByteArray& out, Int value) {
    char bytes[sizeof(Int)];
    qToLittleEndian(value, bytes);
    out.append(bytes, int(sizeof(Int)));
}

inline void appendU16(QByteArray& out, quint16 value) {
    appendLittleEndian(out, value);
}

inline void appendI16(QByteArray& out, qint16 value) {
    appendLittleEndian(out, value);
}

inline void appendU32(QByteArray& out, quint32 value) {
    appendLittleEndian(out, value);
}

inline void appendF32(QByteArray& out, float value) {
    quint32 bits = 0;
    // Copies the bits rather than converting the number: 1.0f becomes 0x3F800000 and is sent as 00
    // 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    appendU32(out, bits);
}

// The readers expect the caller to have checked that offset + size lies inside `in`.
inline quint16 readU16(const QByteArray& in, int offset) {
    // Works at odd offsets too, because the Qt function accepts unaligned pointers.
    return qFromLittleEndian<quint16>(in.constData() + offset);
}

inline qint16 readI16(const QByteArray& in, int offset) {
    return qFromLittleEndian<qint16>(in.constData() + offset);
}

inline float readF32(const QByteArray& in, int offset) {
    const quint32 bits = qFromLittleEndian<quint32>(in.constData() + offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace sim
