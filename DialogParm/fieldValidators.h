#pragma once

#include <QString>

class QValidator;
class QObject;

// What the point and RF fields accept while the user types. Each expression is a single run of
// digits rather than a repeated group of runs: a repeated group backtracks exponentially on a
// long run of digits followed by a character that does not belong.
namespace fieldValidators {

// An optional minus sign, digits, and optionally a point with one or two decimals (metres).
QString pointPattern();
// The RF fields take what the radar itself may hold, so that a value it sent can be typed again
// and changed digit by digit: a minus sign, and in decimal fields as many decimals as a float
// needs. An integer field stays within -9999 to 9999, without leading zeros.
QString rfIntegerPattern();
// An optional minus sign, digits, and optionally a point with decimals.
QString rfDecimalPattern();

QValidator* makeValidator(const QString& pattern, QObject* parent);

} // namespace fieldValidators
