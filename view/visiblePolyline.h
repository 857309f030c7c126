#pragma once

#include <QPointF>
#include <QVector>

namespace morvik {

// Reduces a polyline in pixels to the points that change what the pixel grid shows of it: a
// point is dropped when it lies within `tolerance` pixels of the segment drawn in its place, from
// the last point kept to a later one. The first and the last point are always kept, so the
// reduced line starts and ends where the whole one does and lies nowhere farther than
// `tolerance` from it. Works in place: `points` keeps the points kept, in their order. Linear
// in the number of points.
void keepVisiblePoints(QVector<QPointF>& points, qreal tolerance);

} // namespace morvik
