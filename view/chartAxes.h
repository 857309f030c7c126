#pragma once

#include "chartClasses.h"

class QGraphicsSimpleTextItem;
class QString;

// The chart and its two axes, to which every series is attached.
struct ChartAxes {
    QChart* chart = nullptr;
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;

    // Labels are above every series and the tracks.
    static constexpr qreal kLabelZ = 999;

    void add(QAbstractSeries* series) const;
    // A label above every series, in the bold 12-point font of the chart's labels.
    QGraphicsSimpleTextItem* newLabel(const QString& text) const;
};
