#pragma once

#include <QByteArray>
#include <QPoint>
#include <QPointF>

#include <array>
#include <optional>

namespace sim {

constexpr int kZoneCount = 6; // areas and trigger lines share the numbers 0..5

enum class ZoneType : quint8 { None = 0, TriggerLine = 1, Area = 2 };

// One numbered area or trigger line, corners in decimetres as on the wire. A line uses the
// first two corners and keeps the other two at zero.
struct AreaGeometry {
    ZoneType type = ZoneType::None;
    std::array<QPoint, 4> corners{};

    QPointF cornerMetres(int index) const { return QPointF(corners[index]) / 10.0; }
    bool operator==(const AreaGeometry& other) const {
        return type == other.type && corners == other.corners;
    }
    bool operator!=(const AreaGeometry& other) const { return !(*this == other); }
};

struct NumberedGeometry {
    quint8 number = 0;
    AreaGeometry geometry;
};

constexpr int kGeometryPayloadSize = 18; // number, type, eight 16-bit coordinates

// Number, type, then P1.x P1.y .. P4.x P4.y as signed 16-bit decimetres.
QByteArray encodeGeometry(quint8 number, const AreaGeometry& geometry);

// Nothing for a payload of the wrong size, a number above 5 or an unknown type.
std::optional<NumberedGeometry> decodeGeometry(const QByteArray& payload);

} // namespace sim
