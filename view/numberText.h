#pragma once

#include <QString>

namespace morvik {

// A number as the console shows it: rounded to `decimals` places (half to even on the exact
// binary value), in the shortest form that keeps at least one digit after the point, so 3 is
// "3.0", 2.50 is "2.5" and -0.25 stays "-0.25". A value that rounds to zero is "0.0", never
// "-0.0".
QString decimalText(double value, int decimals);

// A number rounded as decimalText rounds it, with all `decimals` places written, so that numbers
// in a column line up: 3 is "3.00" and -0.001 is "0.00" with two decimals.
QString fixedDecimalText(double value, int decimals);

// A float as the shortest decimal text that reads back as the same float, with at least one
// digit after the point: 0.004f is "0.004", 123.456f is "123.456", 100 is "100.0".
// Non-finite values are shown as "nan", "inf" and "-inf".
QString shortestDecimalText(float value);

// A float rounded to the nearest whole number, halves away from zero: -2.5 is "-3", -0.2 is
// "0". Non-finite values are shown as shortestDecimalText shows them.
QString wholeNumberText(float value);

} // namespace morvik
