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
// 0, or 1 to 9999 without leading zeros.
QString rfIntegerPattern();
// Digits, and optionally a point with one or two decimals; no sign.
QString rfDecimalPattern();

QValidator* makeValidator(const QString& pattern, QObject* parent);

} // namespace fieldValidators
