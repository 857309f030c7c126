#pragma once

// What the simulator serving a site gives each radar unless told otherwise: its view, and the
// area 0 it starts with; and a site file's radar entry as the site tests write it.

#include "netTestSupport.h"
#include "sitePose.h"

#include <QJsonObject>
#include <QPointF>
#include <QPolygonF>
#include <QtMath>

#include <cmath>

namespace simSiteView {

constexpr double kViewAngleDeg = 120;
constexpr double kViewDepth = 10;

// The radars' own area 0, as the simulator starts them.
inline const QPolygonF kArea{
    {QPointF(-2.5, 2.0), QPointF(2.0, 2.5), QPointF(3.0, 5.5), QPointF(-2.0, 5.0)}};

// Whether a point in a radar's coordinates lies in its view, `margin` metres within its edges.
inline bool inView(const QPointF& point, double margin) {
    const double range = std::hypot(point.x(), point.y());
    if (range > kViewDepth - margin || point.y() <= 0)
        return false;
    const double offAxis =
        qDegreesToRadians(kViewAngleDeg / 2) - std::atan2(std::abs(point.x()), point.y());
    return offAxis * range >= margin; // the distance from the nearer edge, roughly
}

// A radar of a site file, at its pose.
inline QJsonObject radarEntry(const QString& name, const QString& link, int address,
                              const SitePose& pose) {
    return QJsonObject{{"name", name},
                       {"link", link},
                       {"address", address},
                       {"pose", QJsonObject{{"x", pose.x},
                                            {"y", pose.y},
                                            {"heading_deg", pose.headingDeg},
                                            {"mirror", pose.mirror}}}};
}

inline QString tcpLink(quint16 port) {
    return QStringLiteral("tcp://") + loopbackText(port);
}

} // namespace simSiteView
