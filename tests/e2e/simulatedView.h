#pragma once

#include <QPointF>
#include <QtMath>

#include <cmath>

// What one radar of a simulated site (morvik-sim --site) sees by default: a sector of its own y
// half-plane, 120° wide and 10 m deep.
inline constexpr double kSimViewAngleDeg = 120;
inline constexpr double kSimViewDepth = 10;

// Whether a point in a radar's coordinates lies in its view, `margin` metres within its edges.
inline bool inSimulatedView(const QPointF& point, double margin) {
    const double range = std::hypot(point.x(), point.y());
    if (range > kSimViewDepth - margin || point.y() <= 0)
        return false;
    const double offAxis =
        qDegreesToRadians(kSimViewAngleDeg / 2) - std::atan2(std::abs(point.x()), point.y());
    return offAxis * range >= margin; // the distance from the nearer edge, roughly
}
