// Drawing an area or a trigger line with the mouse while the area editor is in plot mode:
// rounding, snapping, the refusal of self-crossing areas, the rubber band and the drawing pen.

#include "wallLayer.h"

#include "chartClasses.h"
#include "seriesPoints.h"
#include "shapeGeometry.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Mouse input becomes the vertices of the one shape that drawnShape names. A click goes through
// do_plot_point, which snaps and checks area corners but only rounds line ends, and is stored in
// the entry's points series. Cursor moves go through do_plot_wall2, which redraws only the
// outline, so the points series remains the record of what has been placed. The first vertex puts
// the drawing pen on the outline, and do_restoreSeriesPen gives the outline its own pen back
// afterwards.
constexpr int kAreaCorners = 4;
constexpr int kLineEnds = 2;
// A corner snaps to a neighbour within this share of the axes' maxima.
constexpr double kSnapShare = 0.06;

// Scaling by ten makes whole numbers of tenths: 1.26 becomes 12.6, then 13, then 1.3. Halves round
// away from zero.
QPointF roundedToDecimetre(const QPointF& point) {
    return {std::round(point.x() * 10) / 10, std::round(point.y() * 10) / 10};
}

} // namespace

std::optional<DrawnShape> WallLayer::drawnShape() const {
    // Calling an empty std::function would throw, so an unset source counts as no shape being
    // drawn.
    return sources.drawnShape ? sources.drawnShape() : std::nullopt;
}

void WallLayer::do_plot_point(const QPointF& point) {
    const auto drawn = drawnShape();
    // The entry must exist already, through add_wall; a click does not create one.
    WallEntry* entry = drawn ? wallEntry(drawn->key) : nullptr;
    if (!entry)
        return;
    if (drawn->area)
        placeAreaCorner(*entry, point);
    else
        placeLineEnd(*entry, roundedToDecimetre(point));
}

void WallLayer::placeAreaCorner(WallEntry& entry, QPointF corner) {
    adjust_point(corner, entry);
    QVector<QPointF> corners = seriesPoints(entry.points);
    if (corners.size() < kAreaCorners - 1) {
        addVertex(entry, corner);
        return;
    }
    if (corners.size() >= kAreaCorners)
        return;
    // The fourth corner is tested after snapping, in the place it would really take. If refused,
    // the three corners stay and another click can try again.
    if (!shapeGeometry::isSimpleQuadrilateral(corners[0], corners[1], corners[2], corner))
        return;
    corners.append(corner);
    entry.points->replace(corners);
    // The outline repeats the first corner to close the area, five points in all, while the points
    // series keeps four, because its count tells how far the drawing has come.
    entry.outline->replace(corners + QVector<QPointF>{corners.first()});
}

void WallLayer::placeLineEnd(WallEntry& entry, const QPointF& end) {
    if (entry.points->count() < kLineEnds)
        addVertex(entry, end);
}

void WallLayer::addVertex(WallEntry& entry, const QPointF& vertex) {
    QVector<QPointF> vertices = seriesPoints(entry.points);
    if (vertices.isEmpty()) {
        // tempPen[0] holds one pen for all shapes, so the pen of one shape must be restored before
        // the first vertex of another is placed, or it is overwritten.
        tempPen[0] = entry.outline->pen();
        entry.outline->setPen(tempPen[1]);
    }
    vertices.append(vertex);
    entry.points->replace(vertices);
    entry.outline->replace(vertices);
}

void WallLayer::do_plot_wall2(const QPointF& cursor) {
    const auto drawn = drawnShape();
    WallEntry* entry = drawn ? wallEntry(drawn->key) : nullptr;
    if (!entry)
        return;
    const QVector<QPointF> vertices = seriesPoints(entry->points);
    QVector<QPointF> band = vertices;
    band.append(cursor);
    // Receivers get the placed vertices and the unrounded cursor, even once the shape is complete,
    // and without the closing point added below.
    emit pointsSend(band);
    const bool area = drawn->area;
    if (vertices.size() >= (area ? kAreaCorners : kLineEnds))
        return;
    // With three corners placed, the band runs through them to the cursor and back to the first,
    // five points; with fewer it stays open.
    if (area && vertices.size() == kAreaCorners - 1)
        band.append(vertices.first());
    entry->outline->replace(band);
}

void WallLayer::do_restoreSeriesPen(const AreaLineKey& key) {
    if (WallEntry* entry = wallEntry(key))
        entry->outline->setPen(tempPen[0]);
}

void WallLayer::adjust_point(QPointF& point, const WallEntry& entry) const {
    point = roundedToDecimetre(point);
    const QVector<QPointF> vertices = seriesPoints(entry.points);
    if (vertices.isEmpty())
        return;
    // The reach follows each axis' maximum: with a maximum of 5 it is 0.3.
    const double mX = kSnapShare * axes.x->max();
    const double mY = kSnapShare * axes.y->max();
    // A click close to a corner in both directions is meant where it is.
    const bool nearCorner = std::any_of(vertices.cbegin(), vertices.cend(), [&](const QPointF& v) {
        return std::abs(point.x() - v.x()) <= mX && std::abs(point.y() - v.y()) <= mY;
    });
    if (nearCorner)
        return;
    // Both comparisons for a fourth corner use the rounded click, not a point the first one has
    // already moved.
    const QPointF rounded = point;
    auto lineUpWith = [&](const QPointF& vertex) {
        if (std::abs(rounded.x() - vertex.x()) < mX)
            point.setX(vertex.x());
        if (std::abs(rounded.y() - vertex.y()) < mY)
            point.setY(vertex.y());
    };
    switch (vertices.size()) {
    case 1:
        lineUpWith(vertices.first());
        break;
    case 2:
        lineUpWith(vertices.last());
        break;
    // With corners (0,0), (4,0), (4,3) and both maxima 5, a click at (0.2,2.9) takes x from the
    // first corner and y from the last, giving (0,3).
    case 3: // the last corner wins where both apply
        lineUpWith(vertices.first());
        lineUpWith(vertices.last());
        break;
    default:
        break;
    }
}
