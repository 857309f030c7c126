#pragma once

#include <QVector>

// A count against time, as a step line: each point holds from its time until the next.
struct CountPoint {
    qint64 timeMs =
        0; // of the run's local wall clock, read as UTC so that no clock change moves it
    qint64 count = 0;
};

// Collects the rows of one count in time order and keeps only what a step line needs: the first
// row, every row whose count differs from the one before, and the last row (where the line ends).
class CountSeriesBuilder {
public:
    void add(qint64 timeMs, qint64 count);
    QVector<CountPoint> points() const;
    bool isEmpty() const { return changes.isEmpty(); }

private:
    QVector<CountPoint> changes;
    CountPoint last;
};

// A series of at most `limit` points (limit at least 4). One within the limit is returned as it
// is. A longer one is cut into limit / 2 spans of equal time, each kept as its lowest and its
// highest point in time order, so every peak and trough of the count stays visible; the first and
// the last point are always kept.
QVector<CountPoint> reduceCountSeries(const QVector<CountPoint>& points, int limit);
