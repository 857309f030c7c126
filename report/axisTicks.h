#pragma once

#include <QVector>

// Where the grid lines and labels of an axis go: at round steps, about as many as fit.
namespace axisTicks {

// The smallest step of 1, 2 or 5 times a power of ten that cuts `span` into at most `most`
// parts (most at least 1); 1 for an empty span.
double niceStep(double span, int most);
// The smallest of the clock's round steps (1 s, 2 s, 5 s, 10 s, 15 s, 30 s, 1 min, ... 12 h,
// 1 day, 2 days, ...) that cuts `spanMs` into at most `most` parts.
qint64 timeStep(qint64 spanMs, int most);
// The multiples of `step` from the first at or above `from` to the last at or below `to`.
QVector<double> multiples(double from, double to, double step);
QVector<qint64> multiples(qint64 from, qint64 to, qint64 step);

} // namespace axisTicks
