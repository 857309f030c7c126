/*
 * Builds the wire form of a frame and the log text of a command code.
 */
#include "radar_frame.h"

#include "byte_order.h"
#include "checksums.h"

namespace sim {

QByteArray encodeFrame(const RadarFrame& frame) {
    // Gathered first because length and CRC cover exactly these bytes. An empty payload gives
    // length 2 and a frame of 12 bytes.
    QByteArray codeAndPayload;
    appendU8(codeAndPayload, quint8(frame.command >> 8));
    appendU8(codeAndPayload, quint8(frame.command & 0xFF));
    codeAndPayload.append(frame.payload);

    QByteArray bytes("\xFF\xFF\x5A\xA5", 4);
    bytes.reserve(kFrameOverhead + frame.payload.size());
    appendU16(bytes, frame.address);
    appendU16(bytes, quint16(codeAndPayload.size()));
    bytes.append(codeAndPayload);
    appendU16(bytes, modbusCrc16(codeAndPayload));
    return bytes;
}

QString commandText(quint16 command) {
    // Zero-padded to four digits: 0x0188 gives "0188".
    return QStringLiteral("%1").arg(command, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace sim
