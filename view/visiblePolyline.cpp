#include "visiblePolyline.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvik {
namespace {

// The directions, seen from the last point kept, of the ends that bring every point passed
// since within the tolerance of the segment to them. Each point passed farther than the
// tolerance narrows it to an arc around that point's own direction; a segment is long enough
// when it reaches at least as far as the farthest of them, so that none lies beyond its end.
class Sleeve {
public:
    Sleeve(const QPointF& anchor, qreal tolerance)
        : anchor_(anchor)
        , tolerance_(tolerance) {}

    bool admits(const QPointF& end) const {
        const QPointF toEnd = end - anchor_;
        const qreal distance = std::hypot(toEnd.x(), toEnd.y());
        if (distance < farthest_)
            return false;
        if (!narrowed_)
            return true;
        const qreal offset = turn(direction(toEnd) - middle_);
        return std::abs(offset) <= halfWidth_;
    }

    // Narrows the sleeve to the ends that also bring `passed` within the tolerance.
    void pass(const QPointF& passed) {
        const QPointF toPassed = passed - anchor_;
        const qreal distance = std::hypot(toPassed.x(), toPassed.y());
        if (distance <= tolerance_)
            return; // within the tolerance of the anchor, which every segment starts at
        farthest_ = std::max(farthest_, distance);
        const qreal along = direction(toPassed);
        const qreal spread = std::asin(tolerance_ / distance);
        if (!narrowed_) {
            narrowed_ = true;
            middle_ = along;
            halfWidth_ = spread;
            return;
        }
        // The arc [middle - halfWidth, middle + halfWidth] meets [along - spread, along + spread]
        // measured on the circle from the current middle.
        const qreal offset = turn(along - middle_);
        const qreal low = std::max(-halfWidth_, offset - spread);
        const qreal high = std::min(halfWidth_, offset + spread);
        middle_ += (low + high) / 2;
        halfWidth_ = (high - low) / 2; // negative once no end is left
    }

private:
    static qreal direction(const QPointF& v) { return std::atan2(v.y(), v.x()); }
    // An angle brought into (-pi, pi].
    static qreal turn(qreal angle) {
        while (angle > M_PI)
            angle -= 2 * M_PI;
        while (angle <= -M_PI)
            angle += 2 * M_PI;
        return angle;
    }

    QPointF anchor_;
    qreal tolerance_;
    bool narrowed_ = false;
    qreal middle_ = 0;
    qreal halfWidth_ = 0;
    qreal farthest_ = 0;
};

} // namespace

void keepVisiblePoints(QVector<QPointF>& points, qreal tolerance) {
    if (points.size() < 3)
        return;
    int kept = 0; // points[0..kept] are the points kept so far; points[kept] is the anchor
    Sleeve sleeve(points[0], tolerance);
    for (int next = 1; next < points.size(); ++next) {
        if (!sleeve.admits(points[next])) {
            // The point before cannot be skipped: it becomes the start of the next segment.
            points[++kept] = points[next - 1];
            sleeve = Sleeve(points[kept], tolerance);
        }
        sleeve.pass(points[next]);
    }
    points[++kept] = points.last();
    points.resize(kept + 1);
}

} // namespace morvik
