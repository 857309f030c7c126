/*
 * Converts a numbered zone to and from its fixed 18-byte payload, with coordinates as
 * little-endian signed values.
 */
#include "area_geometry.h"

#include "byte_order.h"

namespace sim {

QByteArray encodeGeometry(quint8 number, const AreaGeometry& geometry) {
    QByteArray payload;
    appendU8(payload, number);
    appendU8(payload, quint8(geometry.type));
    for (const QPoint& corner : geometry.corners) {
        appendI16(payload, qint16(corner.x()));
        appendI16(payload, qint16(corner.y()));
    }
    return payload;
}

std::optional<NumberedGeometry> decodeGeometry(const QByteArray& payload) {
    if (payload.size() != kGeometryPayloadSize)
        return std::nullopt;
    const quint8 number = quint8(payload[0]);
    const quint8 type = quint8(payload[1]);
    // Checked before the cast below, so that ZoneType holds only its declared values.
    if (number >= kZoneCount || type > quint8(ZoneType::Area))
        return std::nullopt;

    NumberedGeometry result;
    result.number = number;
    result.geometry.type = ZoneType(type);
    // Corners take four bytes each after number and type: corner 1 has x at offset 6 and y at 8,
    // and corner 3 ends at byte 18.
    for (int i = 0; i < 4; ++i)
        result.geometry.corners[i] =
            QPoint(readI16(payload, 2 + 4 * i), readI16(payload, 4 + 4 * i));
    // Clears corners the type does not use, whatever was sent, so that leftover values cannot make
    // equal zones compare as different.
    if (result.geometry.type != ZoneType::Area)
        result.geometry.corners[2] = result.geometry.corners[3] = QPoint();
    if (result.geometry.type == ZoneType::None)
        result.geometry.corners = {};
    return result;
}

} // namespace sim
