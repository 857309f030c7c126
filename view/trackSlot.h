#pragma once

#include "chartClasses.h"

#include <QtGlobal>

class QGraphicsSimpleTextItem;

// Target identifiers 0 to 31: each has a track slot per radar and the table a row.
inline constexpr int kSlotsPerRadar = 32;

// What the chart shows of one target identifier of one radar. The series and the label are
// owned by the chart.
struct TrackSlot {
    QScatterSeries* marker = nullptr; // the latest position, at most one point
    QLineSeries* track = nullptr;     // the latest positions, oldest first
    qint64 age = 0;                   // ms since the slot was last updated
    QGraphicsSimpleTextItem* label = nullptr;
    // Set once the slot has been emptied, so that a faded slot costs the tick nothing more.
    bool faded = false;
};
