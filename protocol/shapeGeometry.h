#pragma once

#include <QPointF>

// The geometry that decides whether an area may be written: areas are simple quadrilaterals.
namespace shapeGeometry {

// Which side of the line a-b the point c lies on (the z of (b - a) x (c - a)).
double cross(const QPointF& a, const QPointF& b, const QPointF& c);
// 1 when the segments p1-p2 and p3-p4 cross or touch, else 0.
int line_corss_check(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4);
// Whether the quadrilateral a-b-c-d neither crosses nor touches itself: neither pair of its
// opposite sides meets.
bool isSimpleQuadrilateral(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d);
// Whether a coordinate in decimetres fits the radar's signed 16 bits: a wrapped one would put the
// shape somewhere else on the radar's floor.
bool fitsOnTheWire(int decimetres);

} // namespace shapeGeometry
