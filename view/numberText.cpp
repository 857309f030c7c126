#include "numberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvik {

namespace {

// The value rounded to `decimals` places, all of them written: the exact binary value, exact ties
// broken to even, and a point whatever the locale (the C library's printf would write the comma
// of a German or French system locale). A value that rounds to zero is "0.00", never "-0.00".
QString fixedText(double value, int decimals) {
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    QString shown = QString::fromLatin1(text, int(written - text));
    const bool roundsToZero =
        std::all_of(shown.cbegin(), shown.cend(), [](QChar c) { return !c.isDigit() || c == '0'; });
    if (roundsToZero && shown.startsWith(QLatin1Char('-')))
        shown.remove(0, 1);
    return shown;
}

} // namespace

QString decimalText(double value, int decimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    QString shown = fixedText(value, decimals);
    const int point = shown.indexOf(QLatin1Char('.'));
    if (point < 0)
        return shown + QStringLiteral(".0");
    int end = shown.size();
    while (end > point + 2 && shown.at(end - 1) == QLatin1Char('0'))
        --end;
    shown.truncate(end);
    return shown;
}

QString fixedDecimalText(double value, int decimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    return fixedText(value, decimals);
}

QString shortestDecimalText(float value) {
    if (!std::isfinite(value))
        return QString::number(double(value));
    // Fixed notation needs at most 39 digits before the point and 46 after it for a float.
    char text[128];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    QString shown = QString::fromLatin1(text, int(end - text));
    if (!shown.contains(QLatin1Char('.')))
        shown += QStringLiteral(".0");
    return shown;
}

QString wholeNumberText(float value) {
    if (!std::isfinite(value))
        return shortestDecimalText(value);
    // Adding zero turns the -0 of a small negative value into 0.
    return QString::number(std::round(double(value)) + 0.0, 'f', 0);
}

} // namespace morvik
