#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace morvik {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
quint16 crc16Modbus(const char* data, qsizetype size);

inline quint16 crc16Modbus(const QByteArray& bytes) {
    return crc16Modbus(bytes.constData(), bytes.size());
}

constexpr quint16 kCrc16ModbusInit = 0xFFFF;

// Shifts data into the register crc, writing the register after each byte into
// registers[0..size). Started at 0 it gives running "prefix" values from which the CRC of any
// slice follows in constant time (crc16ModbusOfSlice below).
void crc16ModbusRegisters(quint16 crc, const char* data, qsizetype size, quint16* registers);

// The CRC register after zeroBytes zero bytes have been shifted in, starting from crc, in
// O(log zeroBytes) table look-ups instead of zeroBytes steps.
quint16 crc16ModbusAfterZeros(quint16 crc, quint32 zeroBytes);

// CRC-16/MODBUS of the size bytes that lie between two prefix values: prefixBefore taken from
// 0 up to the first of them, prefixAfter up to the last. The CRC is linear, so the register
// from the common start only has to be carried across the slice as zeros.
inline quint16 crc16ModbusOfSlice(quint16 prefixBefore, quint16 prefixAfter, quint32 size) {
    return quint16(prefixAfter ^
                   crc16ModbusAfterZeros(quint16(prefixBefore ^ kCrc16ModbusInit), size));
}

} // namespace morvik
