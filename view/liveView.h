#pragma once

// LiveView is one class spread over files that each hold one group of its members:
//
//   view/liveView.cpp      taking over the form's boxes, the language of its texts
//   view/chartSetup.cpp    the chart, its axes and labels, the target table
//   view/targetView.cpp    targets, tracks, the table and the count labels; reports are shown
//                          at the paced repaint (showPendingTargets)
//   view/displayTick.cpp   the display tick: fading tracks, the blanking of the table, the
//                          release of the track slots of radars fallen silent; the refresh
//                          time they go by (view/refreshTime.*, a value of its own)
//   view/wallView.cpp      areas and trigger lines on the chart, their labels and presses
//   view/wallDrawing.cpp   drawing a new area or line with the mouse

#include "chartClasses.h"
#include "morvik_records.h"
#include "refreshTime.h"
#include "targetTable.h"
#include "trackSlot.h"
#include "wallDict.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QLabel;
class QStandardItemModel;
class QTableView;
class RadarChooser;
class RadarsOnLink;
class TrackLayer;
class plot_view;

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

// The live view of the radars on one link: the chart with the targets' tracks, markers and
// labels and the radars' areas and lines, the target table and the count labels. It is fed
// records and settings through its slots, and tells of presses on shapes and of the shape being
// drawn through its signals. Each radar heard has its own track slots and shapes; the table and
// the count labels show the radar chosen in the chooser it is given.
class LiveView : public QWidget {
    Q_OBJECT
public:
    // The boxes of the window's form that the live view fills: the chart goes into plotLayout of
    // plotBox, the targets into table, the counts into countLabels under countsBox.
    struct FormParts {
        QGroupBox* plotBox = nullptr;
        QBoxLayout* plotLayout = nullptr;
        QGroupBox* countsBox = nullptr;
        QTableView* table = nullptr;
        QList<QLabel*> countLabels;
    };

    static constexpr int kDisplayTickMs = 5;

    explicit LiveView(QWidget* parent = nullptr);

    // Builds the chart and the table into the form's boxes; the chooser lists the radars heard.
    void takeOver(const FormParts& parts, RadarChooser* chooser);
    void setSources(LiveViewSources sources);

    // The chart; every series is attached to Xaix and Yaix.
    QChart* chart() const { return chart_; }
    QValueAxis* xAxis() const { return Xaix; }
    QValueAxis* yAxis() const { return Yaix; }
    plot_view* chartView() const { return Plot_View; }
    TrackLayer* trackLayer() const { return trackLayer_; }
    QStandardItemModel* targetModel() const { return itemModel; }
    const QMap<quint16, QVector<TrackSlot>>& trackSlots() const { return radar_path; }
    // The radars heard on the link and the one commanded: what names, colours and shows them.
    RadarsOnLink& radars() const { return *radarsOnLink; }
    const QList<QLabel*>& countLabels() const { return labelList; }
    // The areas and lines of every radar, and the pens of a shape being drawn, which the plot
    // options window and the area editor share.
    WallDict& shapes() { return wall_dict; }
    PenPair& drawingPens() { return tempPen; }
    qint64 refreshTime() const { return refresh.periodMs(); }
    int extraDelay() const { return refresh.extraDelayMs(); }

    // Rounds a new area corner to 0.1 m and lines it up with a neighbouring corner.
    void adjust_point(QPointF& point, const WallEntry& entry) const;
    // Brings the targets reported since the last call onto the chart and, ten times a second at
    // most, into the table, just before the chart repaints; returns whether it changed the chart.
    bool showPendingTargets();

public slots:
    // Targets and counts.
    void do_plot_radars(const TargetRecord& record);
    void showStatistics(quint16 address, const QVector<StaticsRow>& rows);
    // Empties the table and the count labels; the radars are heard afresh.
    void clear();
    // Time passes on the scheduler's clock, nowMs, by one display tick; targetCount is the
    // decoder's count of target reports.
    void advance(qint64 nowMs, qint64 targetCount);

    // The refresh time: from a decoded report period, from a target report period code the
    // radar has accepted, and the extra delay in steps of 100 ms (returns the new delay).
    void do_getTarTime(const ReportTimeRecord& record);
    void takeTargetReportCode(quint16 code);
    int do_upgradeDeltaTime(bool up);

    // Areas and trigger lines on the chart.
    void add_wall(const AreaLineKey& key);
    void plotRcvedWall(const AreaLineRecord& record);
    void do_changeWallLabelPos();
    // Puts every area, line and target label back on its point after the plot area changed.
    void do_placeChartLabels();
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

protected:
    // A new language: the shapes' labels and the counts box's title.
    void changeEvent(QEvent* event) override;

private:
    void set_Chart(QGroupBox* plotBox, QBoxLayout* plotLayout);
    void set_TargetTable(QTableView* table);
    void keepTableRowsInSight(QTableView* table);
    void addToChart(QAbstractSeries* series);
    // A label above every series, in the bold 12-point font of the chart's labels.
    QGraphicsSimpleTextItem* newChartLabel(const QString& text);

    // The 32 track slots of a radar.
    void addRadarPath(quint16 address);
    // Deletes them again, with their tracks and labels.
    void releaseRadarPath(quint16 address);
    // Notes a report of a target in its slot; the chart shows it with showPendingTargets.
    void moveTarget(TrackSlot& slot, const TargetRow& row, bool moreInfo);
    void showTarget(TrackSlot& slot, const QString& radarPrefix);
    void placeTargetLabels();
    // Names, colours and what the table and the counts show, after the radars heard or the
    // chosen radar changed.
    void followShownRadars();
    void colourTracks();

    void blankTableWhenReportsStop(qint64 nowMs);
    void noteTargetCount(qint64 nowMs, qint64 targetCount);
    void fadeTracks();
    void releaseSilentRadars();

    enum class LabelVisibility { Keep, Show };
    void placeWallLabels(LabelVisibility visibility);
    // The label of an area or line: "区域N" or "线N" in the current language; again for every
    // shape when the language changes.
    static void nameWall(QGraphicsSimpleTextItem& label, int number, bool line);
    void nameWallsAgain();
    WallEntry* wallEntry(const AreaLineKey& key);
    // The shape that the area editor's plot mode draws, if any.
    std::optional<DrawnShape> drawnShape() const;
    void placeAreaCorner(WallEntry& entry, QPointF corner);
    void placeLineEnd(WallEntry& entry, const QPointF& end);
    void addVertex(WallEntry& entry, const QPointF& vertex);
    void emitPressedShape(const QObject* series);

    LiveViewSources sources;
    QGroupBox* countsBox = nullptr;

    QChart* chart_ = nullptr;
    QValueAxis* Xaix = nullptr;
    QValueAxis* Yaix = nullptr;
    plot_view* Plot_View = nullptr;
    TrackLayer* trackLayer_ = nullptr;       // the targets' tracks and markers, over every series
    QStandardItemModel* itemModel = nullptr; // the target table
    TargetTable targetTable{kSlotsPerRadar}; // what itemModel shows after showPendingTargets
    QMap<quint16, QVector<TrackSlot>> radar_path;
    RadarsOnLink* radarsOnLink = nullptr;
    QList<QLabel*> labelList;
    WallDict wall_dict;
    PenPair tempPen{QPen(), QPen(QColor(0, 0, 0), 3, Qt::DotLine)};

    // Display state.
    RefreshTime refresh;
    qint64 tarCntTemp = 0;  // the decoder's target counter at the previous tick
    qint64 tarCntStamp = 0; // the scheduler's clock when that counter last changed
    bool tableBlank = true; // every cell of the target table is empty
};
