#include "sitePose.h"

#include <QtMath>

QPointF SitePose::yAxis() const {
    const double heading = qDegreesToRadians(headingDeg);
    return QPointF(std::cos(heading), std::sin(heading));
}

QPointF SitePose::xAxis() const {
    // The radar's y axis points along the heading; its x axis is that turned a quarter
    // clockwise, and reversed when the radar is mirrored.
    const QPointF y = yAxis();
    return QPointF(y.y(), -y.x()) * (mirror ? -1.0 : 1.0);
}

QPointF SitePose::toSite(const QPointF& radarPoint) const {
    return QPointF(x, y) + xAxis() * radarPoint.x() + yAxis() * radarPoint.y();
}

QPointF SitePose::toRadar(const QPointF& sitePoint) const {
    // The axes are orthonormal, so the coordinates are the projections onto them.
    const QPointF offset = sitePoint - QPointF(x, y);
    return QPointF(QPointF::dotProduct(offset, xAxis()), QPointF::dotProduct(offset, yAxis()));
}
