#include "configNumbers.h"

#include <QLocale>

namespace configNumbers {

double metres(int decimetres) {
    return decimetres / 10.0;
}

QString metresText(int decimetres) {
    return QString::number(metres(decimetres), 'f', 1);
}

QString floatText(float value) {
    constexpr int kFloatDigits = 9; // enough for every float32 to read back the same
    int digits = 1;
    while (digits < kFloatDigits &&
           float(QString::number(double(value), 'g', digits).toDouble()) != value)
        ++digits;
    // The decimal of that many digits, written without an exponent where it needs none: 70
    // rather than 7e+01.
    const double decimal = QString::number(double(value), 'g', digits).toDouble();
    return QString::number(decimal, 'g', QLocale::FloatingPointShortest);
}

} // namespace configNumbers
