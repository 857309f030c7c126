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
//
// Its units of their own: the areas and lines on the chart (view/wallLayer.*), the chart with
// its axes (view/chartAxes.*), the track layer, the target table, the radars on the link with
// their count labels, the refresh time.

#include "chartAxes.h"
#include "morvik_records.h"
#include "refreshTime.h"
#include "targetTable.h"
#include "trackSlot.h"
#include "wallLayer.h"

#include <QList>
#include <QMap>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QStandardItemModel;
class QTableView;
class RadarChooser;
class RadarsOnLink;
class TrackLayer;
class plot_view;

// The live view of the radars on one link: the chart with the targets' tracks, markers and
// labels and the radars' areas and lines, the target table and the count labels. It is fed
// records and settings through its slots and those of its wall layer, which tells of presses on
// shapes and of the shape being drawn. Each radar heard has its own track slots and shapes; the
// table and the count labels show the radar chosen in the chooser it is given.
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

    // The chart; every series is attached to its two axes.
    QChart* chart() const { return chartAxes.chart; }
    QValueAxis* xAxis() const { return chartAxes.x; }
    QValueAxis* yAxis() const { return chartAxes.y; }
    plot_view* chartView() const { return Plot_View; }
    TrackLayer* trackLayer() const { return trackLayer_; }
    QStandardItemModel* targetModel() const { return itemModel; }
    const QMap<quint16, QVector<TrackSlot>>& trackSlots() const { return radar_path; }
    // The radars heard on the link and the one commanded: what names, colours and shows them.
    RadarsOnLink& radars() const { return *radarsOnLink; }
    const QList<QLabel*>& countLabels() const { return labelList; }
    // The areas and lines of every radar.
    WallLayer& walls() const { return *walls_; }
    qint64 refreshTime() const { return refresh.periodMs(); }
    int extraDelay() const { return refresh.extraDelayMs(); }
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
    // Puts every area, line and target label back on its point after the plot area changed.
    void do_placeChartLabels();

protected:
    // A new language: the shapes' labels and the counts box's title.
    void changeEvent(QEvent* event) override;

private:
    void set_Chart(QGroupBox* plotBox, QBoxLayout* plotLayout);
    void set_TargetTable(QTableView* table);
    void keepTableRowsInSight(QTableView* table);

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

    LiveViewSources sources;
    QGroupBox* countsBox = nullptr;

    ChartAxes chartAxes;
    plot_view* Plot_View = nullptr;
    TrackLayer* trackLayer_ = nullptr;       // the targets' tracks and markers, over every series
    QStandardItemModel* itemModel = nullptr; // the target table
    TargetTable targetTable{kSlotsPerRadar}; // what itemModel shows after showPendingTargets
    QMap<quint16, QVector<TrackSlot>> radar_path;
    RadarsOnLink* radarsOnLink = nullptr;
    QList<QLabel*> labelList;
    WallLayer* walls_ = nullptr;

    // Display state.
    RefreshTime refresh;
    qint64 tarCntTemp = 0;  // the decoder's target counter at the previous tick
    qint64 tarCntStamp = 0; // the scheduler's clock when that counter last changed
    bool tableBlank = true; // every cell of the target table is empty
};
