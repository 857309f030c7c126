/*
 * Computes two CRC-16 variants a byte at a time, using tables built at compile time. They shift in
 * opposite directions, so their tables are not interchangeable.
 */
#include "checksums.h"

#include <array>

namespace sim {
namespace {

// Each entry is its index after eight shifts to the right: 128 reaches 1 after seven, and the
// eighth gives 0xA001.
constexpr std::array<quint16, 256> makeModbusTable() {
    std::array<quint16, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
        table[i] = quint16(value);
    }
    return table;
}

constexpr std::array<quint16, 256> makeXmodemTable() {
    std::array<quint16, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i << 8;
        // Bits pushed above the sixteenth stay in the wider variable until the cast drops them.
        // Entry 1 ends as 0x11021 and is stored as 0x1021.
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) ? (value << 1) ^ 0x1021 : value << 1;
        table[i] = quint16(value);
    }
    return table;
}

constexpr auto modbusTable = makeModbusTable();
constexpr auto xmodemTable = makeXmodemTable();

} // namespace

quint16 modbusCrc16(const QByteArray& bytes) {
    quint16 crc = 0xFFFF;
    for (const char byte : bytes)
        crc = quint16((crc >> 8) ^ modbusTable[(crc ^ quint8(byte)) & 0xFF]);
    return crc;
}

quint16 xmodemCrc16(const QByteArray& bytes) {
    quint16 crc = 0;
    for (const char byte : bytes)
        crc = quint16((crc << 8) ^ xmodemTable[((crc >> 8) ^ quint8(byte)) & 0xFF]);
    return crc;
}

} // namespace sim
