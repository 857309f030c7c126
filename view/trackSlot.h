#pragma once

#include "trackLayer.h"

#include <QPointF>
#include <QString>
#include <QVector>
#include <QtGlobal>

class QGraphicsSimpleTextItem;

// Target identifiers 0 to 31: each has a track slot per radar and the table a row.
inline constexpr int kSlotsPerRadar = 32;

// What the chart shows of one target identifier of one radar. The track belongs to the chart's
// track layer, the label to the chart.
//
// A report changes only the slot's own record of the target; the track and the label take it on
// just before the chart's next repaint. Reports come faster than the chart repaints, and a label
// lays out its text at every change, so changing them once per repaint shows the same picture
// for a fraction of the work.
struct TrackSlot {
    TrackLayer::Track* shown = nullptr; // the positions the chart shows, the marker on the latest
    qint64 age = 0;                     // ms since the slot was last updated
    QGraphicsSimpleTextItem* label = nullptr;
    // Set once the slot has been emptied, so that a faded slot costs the tick nothing more.
    bool faded = false;

    // The track as the next repaint shows it, oldest first; its last point is the marker's.
    QVector<QPointF> positions;
    QString labelText;    // the label's text from the latest report
    bool pending = false; // positions or labelText not yet on the chart
};
