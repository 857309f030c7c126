#pragma once

#include "sitePose.h"

#include <QJsonObject>
#include <QPointF>
#include <QString>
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

// A radar of a site file at address 1.
inline QJsonObject siteRadarEntry(const QString& name, const QString& link, const SitePose& pose) {
    return {{"name", name},
            {"link", link},
            {"address", 1},
            {"pose", QJsonObject{{"x", pose.x},
                                 {"y", pose.y},
                                 {"heading_deg", pose.headingDeg},
                                 {"mirror", pose.mirror}}}};
}
