/*
 * Splits a report-time code into a unit and a count.
 */
#include "report_time.h"

#include <iterator>

namespace sim {

std::optional<qint64> reportPeriodMs(quint16 code) {
    constexpr qint64 unitMs[] = {1, 1000, 60 * 1000, 3600 * 1000, 24 * 3600 * 1000};
    if (code == 0)
        return 0;
    // Subtracting 1 keeps 2000 among the seconds: it gives unit 1 and count 1000, while 2001 gives
    // unit 2 and count 1.
    const int unit = (code - 1) / 1000;
    if (unit >= int(std::size(unitMs)))
        return std::nullopt;
    return (code - unit * 1000) * unitMs[unit];
}

} // namespace sim
