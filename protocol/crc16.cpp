/*
 * Computes CRC-16/MODBUS one byte at a time from a table built at compile time. Besides the plain
 * checksum it can record the register after each byte and carry a register across a run of zero
 * bytes quickly. Together these let a caller get the CRC of a slice from two recorded values
 * without reading its bytes again.
 */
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
// Index 1 runs through A001, F001, D801, CC01, C601, C301, C181 to C0C1 in its eight steps.
static_assert(kCrcTable[1] == 0xC0C1 && kCrcTable[255] == 0x4040,
              "CRC-16/MODBUS table does not follow from the polynomial");

// Shifting zero bytes through the register is a linear map of its 16 bits. ZeroShift holds
// that map for 2^k bytes as two byte-indexed tables, one per half of the register.
struct ZeroShift {
    std::array<quint16, 256> low{};
    std::array<quint16, 256> high{};
    // By linearity the two halves can be mapped separately and XORed: 0x1234 is 0x0034 ^ 0x1200,
    // hence low[0x34] ^ high[0x12].
    quint16 apply(quint16 crc) const { return quint16(low[crc & 0xFFU] ^ high[crc >> 8]); }
};

constexpr int kZeroShiftPowers = 32; // enough for any quint32 count of bytes

std::array<ZeroShift, kZeroShiftPowers> makeZeroShifts() {
    std::array<ZeroShift, kZeroShiftPowers> shifts{};
    for (unsigned value = 0; value < 256; ++value) {
        // The ordinary CRC step with a data byte of zero.
        const auto oneZero = [](quint16 crc) {
            return quint16((crc >> 8) ^ kCrcTable[crc & 0xFFU]);
        };
        shifts[0].low[value] = oneZero(quint16(value));
        shifts[0].high[value] = oneZero(quint16(value << 8));
    }
    for (size_t power = 1; power < shifts.size(); ++power) {
        // Applying the map for 2^(k-1) bytes twice gives the map for 2^k, so the powers must be
        // filled in ascending order.
        const ZeroShift& half = shifts[power - 1];
        for (unsigned value = 0; value < 256; ++value) {
            shifts[power].low[value] = half.apply(half.apply(quint16(value)));
            shifts[power].high[value] = half.apply(half.apply(quint16(value << 8)));
        }
    }
    return shifts;
}

} // namespace

// The caller provides room for size values in registers; with size 0 nothing is written.
void crc16ModbusRegisters(quint16 crc, const char* data, qsizetype size, quint16* registers) {
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    for (qsizetype i = 0; i < size; ++i) {
        crc = static_cast<quint16>((crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFFU]);
        registers[i] = crc;
    }
}

// Empty input returns the initial value 0xFFFF.
quint16 crc16Modbus(const char* data, qsizetype size) {
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    quint16 crc = kCrc16ModbusInit;
    for (qsizetype i = 0; i < size; ++i)
        crc = static_cast<quint16>((crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFFU]);
    return crc;
}

quint16 crc16ModbusAfterZeros(quint16 crc, quint32 zeroBytes) {
    // Built on the first call; C++ makes this initialisation thread-safe.
    static const std::array<ZeroShift, kZeroShiftPowers> kShifts = makeZeroShifts();
    // Walks the binary digits of the count: 5 zero bytes apply the maps for 1 and 4 bytes. A count
    // of 0 returns crc unchanged.
    for (int power = 0; zeroBytes != 0; ++power, zeroBytes >>= 1) {
        if (zeroBytes & 1U)
            crc = kShifts[size_t(power)].apply(crc);
    }
    return crc;
}

} // namespace morvik
