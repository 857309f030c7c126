#pragma once

#include "chartClasses.h"

#include <QPointF>
#include <QString>
#include <QVector>
#include <QtGlobal>

class QGraphicsSimpleTextItem;

// Target identifiers 0 to 31: each has a track slot per radar and the table a row.
inline constexpr int kSlotsPerRadar = 32;

// What the chart shows of one target identifier of one radar. The series and the label are
// owned by the chart.
//
// A report changes only the slot's own record of the target; the series and the label take it
// on just before the chart's next repaint. Every change of a series makes it rebuild its whole
// geometry, and reports come faster than the chart repaints, so changing the series once per
// repaint shows the same picture for a fraction of the work.
struct TrackSlot {
    QScatterSeries* marker = nullptr; // the latest position shown, at most one point
    QLineSeries* track = nullptr;     // the latest positions shown, oldest first
    qint64 age = 0;                   // ms since the slot was last updated
    QGraphicsSimpleTextItem* label = nullptr;
    // Set once the slot has been emptied, so that a faded slot costs the tick nothing more.
    bool faded = false;

    // The track as the next repaint shows it, oldest first; its last point is the marker's.
    QVector<QPointF> positions;
    QString labelText;    // the label's text from the latest report
    bool pending = false; // positions or labelText not yet on the chart
};
