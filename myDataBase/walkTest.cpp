/*
 * Converts walk test kinds to and from their stored text and formats counting accuracy.
 */
#include "walkTest.h"

#include <QLocale>

#include <cstdlib>

QString walkTestKindText(WalkTestRecord::Kind kind) {
    return kind == WalkTestRecord::Kind::Line ? QStringLiteral("line") : QStringLiteral("area");
}

bool walkTestKindFromText(const QString& text, WalkTestRecord::Kind* kind) {
    if (text == QLatin1String("line"))
        *kind = WalkTestRecord::Kind::Line;
    else if (text == QLatin1String("area"))
        *kind = WalkTestRecord::Kind::Area;
    else
        return false;
    // Only a recognised text writes *kind; on false it keeps its old value.
    return true;
}

QString walkTestAccuracyText(qint64 manual, qint64 radar) {
    if (manual == 0)
        return QStringLiteral("—");
    // Manual 30 and radar 29 give 96.7%; radar 70 gives -33.3%.
    const double accuracy = 100.0 * (1.0 - double(std::llabs(radar - manual)) / double(manual));
    return QLocale::c().toString(accuracy, 'f', 1) + QLatin1Char('%');
}
