#pragma once

// WallLayer's members are defined in two files:
//
//   view/wallLayer.cpp     the entries, the shapes the radar reports, their number labels,
//                          selection by pressing, and clearing
//   view/wallDrawing.cpp   drawing a new area or line with the mouse

#include "chartAxes.h"
#include "morvik_records.h"
#include "wallDict.h"

#include <QObject>
#include <QPointF>
#include <QVector>

#include <functional>
#include <optional>

class QGraphicsSimpleTextItem;

// The shape the area editor draws while in plot mode: whose it is, and whether an area (four
// corners) or a trigger line (two ends).
struct DrawnShape {
    AreaLineKey key;
    bool area = true;
};

// What the plot options window chooses for the labels: the extended target labels, and the
// mirrored axes, which decide on which vertex the area labels sit.
struct LabelOptions {
    bool moreInfo = false;
    bool xMirrored = false;
    bool yMirrored = false;
};

// What the live view reads, when it needs it, of the windows that shape what it shows: the plot
// options window and the area editor. Either may not exist yet: nothing then.
struct LiveViewSources {
    std::function<std::optional<LabelOptions>()> labelOptions;
    std::function<std::optional<DrawnShape>()> drawnShape;
};

// The areas and trigger lines of every radar on the chart, with their number labels: the shapes
// the radars report, and the one the area editor draws with the mouse. Each radar's shapes are
// its own.
class WallLayer : public QObject {
    Q_OBJECT
public:
    WallLayer(const ChartAxes& axes, QObject* parent);

    void setSources(const LiveViewSources& given) { sources = given; }

    // The entries, and the pens of a shape being drawn, which the plot options window and the
    // area editor share.
    WallDict& shapes() { return wall_dict; }
    PenPair& drawingPens() { return tempPen; }

    // Rounds a new area corner to 0.1 m and lines it up with a neighbouring corner.
    void adjust_point(QPointF& point, const WallEntry& entry) const;
    // Puts every label back on its point, shown or hidden as it was.
    void placeLabels();
    // The labels in the current language.
    void nameWallsAgain();

public slots:
    void add_wall(const AreaLineKey& key);
    void plotRcvedWall(const AreaLineRecord& record);
    void do_changeWallLabelPos();
    // A click and the cursor on the chart, for the shape being drawn.
    void do_plot_point(const QPointF& point);
    void do_plot_wall2(const QPointF& cursor);
    void do_restoreSeriesPen(const AreaLineKey& key);
    void wallScatterPressed(const QPointF& point);
    void wallLinePressed(const QPointF& point);
    void do_main_clearWall();

signals:
    // A shape on the chart has been pressed.
    void XYseriesPressd(const AreaLineKey& key);
    // The vertices of the shape being drawn followed by the cursor.
    void pointsSend(const QVector<QPointF>& points);

private:
    enum class LabelVisibility { Keep, Show };
    void placeWallLabels(LabelVisibility visibility);
    // The label of an area or line: "区域N" or "线N" in the current language; again for every
    // shape when the language changes.
    static void nameWall(QGraphicsSimpleTextItem& label, int number, bool line);
    WallEntry* wallEntry(const AreaLineKey& key);
    // The shape that the area editor's plot mode draws, if any.
    std::optional<DrawnShape> drawnShape() const;
    void placeAreaCorner(WallEntry& entry, QPointF corner);
    void placeLineEnd(WallEntry& entry, const QPointF& end);
    void addVertex(WallEntry& entry, const QPointF& vertex);
    void emitPressedShape(const QObject* series);

    ChartAxes axes;
    LiveViewSources sources;
    WallDict wall_dict;
    PenPair tempPen{QPen(), QPen(QColor(0, 0, 0), 3, Qt::DotLine)};
};
