#include "sitePose.h"

#include <QtMath>

QPointF SitePose::toSite(const QPointF& radarPoint) const {
    const double heading = qDegreesToRadians(headingDeg);
    // The radar's y axis points along the heading; its x axis is that turned a quarter
    // clockwise, and reversed when the radar is mirrored.
    const QPointF yAxis(std::cos(heading), std::sin(heading));
    const QPointF xAxis = QPointF(yAxis.y(), -yAxis.x()) * (mirror ? -1.0 : 1.0);
    return QPointF(x, y) + xAxis * radarPoint.x() + yAxis * radarPoint.y();
}
