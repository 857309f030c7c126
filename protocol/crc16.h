#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace morvik {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
quint16 crc16Modbus(const char* data, qsizetype size);

inline quint16 crc16Modbus(const QByteArray& bytes) {
    return crc16Modbus(bytes.constData(), bytes.size());
}

} // namespace morvik
