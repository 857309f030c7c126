#include "crc16.h"

#include <array>

namespace morvik {

namespace {

constexpr quint16 kReflectedPolynomial = 0xA001;

constexpr std::array<quint16, 256> makeCrcTable() {
    std::array<quint16, 256> table{};
    for (unsigned index = 0; index < table.size(); ++index) {
        quint16 value = static_cast<quint16>(index);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1U) ? static_cast<quint16>((value >> 1) ^ kReflectedPolynomial)
                                 : static_cast<quint16>(value >> 1);
        table[index] = value;
    }
    return table;
}

constexpr std::array<quint16, 256> kCrcTable = makeCrcTable();
static_assert(kCrcTable[1] == 0xC0C1 && kCrcTable[255] == 0x4040,
              "CRC-16/MODBUS table does not follow from the polynomial");

} // namespace

quint16 crc16Modbus(const char* data, qsizetype size) {
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    quint16 crc = 0xFFFF;
    for (qsizetype i = 0; i < size; ++i)
        crc = static_cast<quint16>((crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFFU]);
    return crc;
}

} // namespace morvik
