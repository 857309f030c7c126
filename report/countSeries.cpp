/*
 * Gathers a count's rows into the points of a step line and thins a long line out for drawing.
 * Rows go through the builder in time order, points() closes the line with the last row, and
 * reduceCountSeries then caps the number of points while keeping the peaks.
 */
#include "countSeries.h"

#include <algorithm>

void CountSeriesBuilder::add(qint64 timeMs, qint64 count) {
    if (changes.isEmpty() || changes.constLast().count != count)
        changes.append({timeMs, count});
    last = {timeMs, count};
}

QVector<CountPoint> CountSeriesBuilder::points() const {
    QVector<CountPoint> all = changes;
    // Equal times mean that the last row is itself the last change and is already there.
    if (!all.isEmpty() && all.constLast().timeMs != last.timeMs)
        all.append(last);
    return all;
}

namespace {

// The lowest and the highest point of [begin, end), in time order, once each.
void keepExtremes(QVector<CountPoint>::const_iterator begin,
                  QVector<CountPoint>::const_iterator end, QVector<CountPoint>& kept) {
    const auto byCount = [](const CountPoint& a, const CountPoint& b) {
        return a.count < b.count;
    };
    const auto [lowest, highest] = std::minmax_element(begin, end, byCount);
    // minmax_element gives the first lowest and the last highest, so they coincide only for a
    // single point.
    if (lowest == highest) {
        kept.append(*lowest);
        return;
    }
    kept.append(*std::min(lowest, highest));
    kept.append(*std::max(lowest, highest));
}

} // namespace

QVector<CountPoint> reduceCountSeries(const QVector<CountPoint>& points, int limit) {
    if (points.size() <= limit)
        return points;
    // Limit 10 gives 4 spans: two points from each, plus both ends, make 10.
    const int spans = limit / 2 - 1; // room for the first and last point besides
    const qint64 first = points.constFirst().timeMs;
    const qint64 length = std::max<qint64>(1, points.constLast().timeMs - first);
    QVector<CountPoint> kept{points.constFirst()};
    auto spanBegin = points.cbegin() + 1;
    const auto inner = points.cend() - 1;
    for (int span = 1; span <= spans && spanBegin != inner; ++span) {
        const qint64 spanEnd = first + length * span / spans;
        auto spanStop = std::find_if(spanBegin, inner, [spanEnd](const CountPoint& point) {
            return point.timeMs >= spanEnd;
        });
        // The last span takes what is left, including points at the very end time.
        if (span == spans)
            spanStop = inner;
        if (spanStop != spanBegin)
            keepExtremes(spanBegin, spanStop, kept);
        spanBegin = spanStop;
    }
    kept.append(points.constLast());
    return kept;
}
