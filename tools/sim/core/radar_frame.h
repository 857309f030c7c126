#pragma once

#include <QByteArray>
#include <QString>

namespace sim {

// A command code is written as its two wire bytes, first byte high: 0x9200 is 92 followed by 00.
namespace command {
constexpr quint16 Ack = 0x0000;
constexpr quint16 Nak = 0x0200;
constexpr quint16 Output = 0x0188;
constexpr quint16 System = 0x0288;
constexpr quint16 ReadTargetPeriod = 0x8000;
constexpr quint16 WriteTargetPeriod = 0x8100;
constexpr quint16 ReadStatisticsPeriod = 0x8200;
constexpr quint16 WriteStatisticsPeriod = 0x8300;
constexpr quint16 ReadHeartbeatPeriod = 0x8400;
constexpr quint16 WriteHeartbeatPeriod = 0x8500;
constexpr quint16 ReadSensitivity = 0x1402;
constexpr quint16 WriteSensitivity = 0x1502;
constexpr quint16 ReadLineWidth = 0x1602;
constexpr quint16 WriteLineWidth = 0x1702;
constexpr quint16 ReadGeometry = 0x3001;
constexpr quint16 WriteGeometry = 0x3101;
constexpr quint16 ClearCounts = 0x1180;
constexpr quint16 ClearAllCounts = 0x1280;
constexpr quint16 ReadVersion = 0x0B00;
constexpr quint16 ReadProfileCfg = 0x0004;
constexpr quint16 WriteProfileCfg = 0x0104;
constexpr quint16 ReadCfarCfg = 0x0204;
constexpr quint16 WriteCfarCfg = 0x0304;
constexpr quint16 ReadFrameCfg = 0x0404;
constexpr quint16 WriteFrameCfg = 0x0504;
constexpr quint16 TargetReport = 0x9200;
constexpr quint16 StatisticsReport = 0x9300;
constexpr quint16 Heartbeat = 0x1080;
} // namespace command

struct RadarFrame {
    quint16 address = 0;
    quint16 command = 0;
    QByteArray payload;
};

// Header FF FF 5A A5, address, length (code + payload), code, payload, CRC of code + payload.
QByteArray encodeFrame(const RadarFrame& frame);

// "8100" style text of a command code, for the log.
QString commandText(quint16 command);

constexpr int kFrameOverhead = 12; // header, address, length, code and CRC around the payload

} // namespace sim
