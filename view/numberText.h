#pragma once

#include <QString>

namespace morvik {

// A number as the console shows it: rounded to `decimals` places (half to even on the exact
// binary value), in the shortest form that keeps at least one digit after the point, so 3 is
// "3.0", 2.50 is "2.5" and -0.25 stays "-0.25".
QString decimalText(double value, int decimals);

} // namespace morvik
