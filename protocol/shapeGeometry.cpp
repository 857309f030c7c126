/*
 * Segment tests behind the areas: cross() gives a side as a sign, line_corss_check() tells from
 * the signs whether two segments meet, and isSimpleQuadrilateral() asks that of both pairs of
 * opposite sides.
 */
#include "shapeGeometry.h"

#include <algorithm>
#include <limits>

namespace shapeGeometry {

double cross(const QPointF& a, const QPointF& b, const QPointF& c) {
    return (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
}

int line_corss_check(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4) {
    const bool boxesOverlap = std::max(p1.x(), p2.x()) >= std::min(p3.x(), p4.x()) &&
                              std::max(p3.x(), p4.x()) >= std::min(p1.x(), p2.x()) &&
                              std::max(p1.y(), p2.y()) >= std::min(p3.y(), p4.y()) &&
                              std::max(p3.y(), p4.y()) >= std::min(p1.y(), p2.y());
    // A product of 0 means an end lies on the other line, so touching counts. For (0,0)-(1,0) and
    // (2,0)-(3,0) every product is 0, and only the boxes (1 < 2) tell them apart.
    const bool straddle =
        cross(p1, p2, p3) * cross(p1, p2, p4) <= 0 && cross(p3, p4, p1) * cross(p3, p4, p2) <= 0;
    return boxesOverlap && straddle ? 1 : 0;
}

bool isSimpleQuadrilateral(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d) {
    return !line_corss_check(a, b, c, d) && !line_corss_check(a, d, b, c);
}

bool fitsOnTheWire(int decimetres) {
    return decimetres >= std::numeric_limits<qint16>::min() &&
           decimetres <= std::numeric_limits<qint16>::max();
}

} // namespace shapeGeometry
