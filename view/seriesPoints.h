#pragma once

#include "chartClasses.h"

#include <QPointF>
#include <QVector>
#include <QXYSeries>

// The points of a series in their order. Qt 5 gives them as a vector by pointsVector() and Qt 6
// by points(), which in Qt 5 copies them into a list.
inline QVector<QPointF> seriesPoints(const QXYSeries* series) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return series->pointsVector();
#else
    return series->points();
#endif
}
