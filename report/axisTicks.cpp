/*
 * Picks round steps for a plot's axes and lists where the ticks fall. A caller first gets a step
 * from niceStep or timeStep, then passes it to multiples, which needs a step above zero. Counts
 * use the double versions, with small tolerances for rounding; times use whole milliseconds.
 */
#include "axisTicks.h"

#include <cmath>

namespace axisTicks {

double niceStep(double span, int most) {
    if (!(span > 0))
        return 1;
    // A span of 37 in at most 6 parts gives rough 6.17 and power 1; 1, 2 and 5 are too small, so
    // the next power gives 10.
    const double rough = span / most;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (factor * power >= rough * (1 - 1e-9))
                return factor * power;
        }
        power *= 10;
    }
}

qint64 timeStep(qint64 spanMs, int most) {
    constexpr qint64 s = 1000;
    constexpr qint64 min = 60 * s;
    constexpr qint64 h = 60 * min;
    constexpr qint64 day = 24 * h;
    static const qint64 steps[] = {s,   2 * s,   5 * s,   10 * s,   15 * s,   30 * s,
                                   min, 2 * min, 5 * min, 10 * min, 15 * min, 30 * min,
                                   h,   2 * h,   3 * h,   6 * h,    12 * h,   day};
    for (const qint64 step : steps) {
        if (spanMs <= step * most)
            return step;
    }
    return day * qint64(std::ceil(double(spanMs) / double(day * most)));
}

QVector<double> multiples(double from, double to, double step) {
    QVector<double> values;
    for (double k = std::ceil(from / step - 1e-9); k * step <= to + step * 1e-9; k += 1)
        values.append(k * step + 0.0); // never -0
    return values;
}

QVector<qint64> multiples(qint64 from, qint64 to, qint64 step) {
    QVector<qint64> values;
    qint64 first = from / step * step;
    // Division truncates toward zero, so a negative `from` is already rounded up.
    if (first < from)
        first += step;
    for (qint64 value = first; value <= to; value += step)
        values.append(value);
    return values;
}

} // namespace axisTicks
