#pragma once

#include "chartClasses.h"

#include <QMap>
#include <QMetaType>
#include <QPen>

#include <array>

class QGraphicsSimpleTextItem;

// One area or trigger line of a radar as it is drawn on the chart. The series and the label are
// owned by the chart.
struct WallEntry {
    QLineSeries* outline = nullptr;   // closed for a complete area
    QScatterSeries* points = nullptr; // the vertices in the order they were placed
    QGraphicsSimpleTextItem* label = nullptr;
};

// Radar address -> area/line number -> its entry. One map, shared by the live view, the plot
// options window and the parameter dialog.
using WallDict = QMap<quint16, QMap<int, WallEntry>>;

// [0] an outline's own pen, kept while the outline wears [1], the pen of a shape being drawn.
using PenPair = std::array<QPen, 2>;

// Names one shape: the radar's address and the area/line number.
struct AreaLineKey {
    quint16 address = 0;
    int number = 0;
};
Q_DECLARE_METATYPE(AreaLineKey)
