#pragma once

#include <QByteArray>

namespace sim {

// CRC-16/MODBUS (reflected 0xA001, init 0xFFFF): protects the command code and payload of a frame.
quint16 modbusCrc16(const QByteArray& bytes);

// CRC-16/XMODEM (0x1021, init 0): protects the data of a YMODEM block.
quint16 xmodemCrc16(const QByteArray& bytes);

} // namespace sim
