#pragma once

#include <QtGlobal>

#include <optional>

namespace sim {

// Period in milliseconds of a report-time code (0; 1..1000 ms; 1001..2000 s; 2001..3000 min;
// 3001..4000 h; 4001..5000 days), or nothing for a code above 5000. Period 0 switches the
// report off.
std::optional<qint64> reportPeriodMs(quint16 code);

} // namespace sim
