#include "numberText.h"

#include <cmath>
#include <cstdio>

namespace morvik {

QString decimalText(double value, int decimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    // The C library formats the exact binary value and breaks exact ties to even.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    QString shown = QString::fromLatin1(text);
    const int point = shown.indexOf(QLatin1Char('.'));
    if (point < 0)
        return shown + QStringLiteral(".0");
    int end = shown.size();
    while (end > point + 2 && shown.at(end - 1) == QLatin1Char('0'))
        --end;
    shown.truncate(end);
    return shown;
}

} // namespace morvik
