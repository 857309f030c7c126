// The chart with its axes and the target table, built once into the form's boxes.

#include "liveView.h"

#include "chartClasses.h"
#include "plot_view.h"
#include "repaintPacer.h"
#include "trackLayer.h"
#include "wallLayer.h"

#include <QBoxLayout>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QScatterSeries>
#include <QStandardItemModel>
#include <QTableView>
#include <QValueAxis>

namespace {

constexpr int kColumnWidth = 52;
// However high the counts panel is made, the target table keeps this many rows in sight.
constexpr int kRowsKeptInSight = 3;
// The boxes end this much lower at most than the live view (the main window places them in its
// resizeEvent).
constexpr int kBoxesBeyondCentral = 10;
constexpr qreal kTrackLayerZ = ChartAxes::kLabelZ - 1; // above every series
// Twenty-five repaints a second, the rate at which motion looks smooth: reports from several
// radars at up to 20 a second each are shown together instead of costing a repaint each.
constexpr std::chrono::milliseconds kChartRepaintInterval(40);

} // namespace

void LiveView::set_Chart(QGroupBox* plotBox, QBoxLayout* plotLayout) {
    QChart* chart_ = new QChart;
    chart_->legend()->hide();
    auto* Xaix = new QValueAxis(chart_);
    Xaix->setRange(-20, 20);
    Xaix->setTickCount(10);
    auto* Yaix = new QValueAxis(chart_);
    Yaix->setRange(0, 31);
    Yaix->setTickCount(10);
    chart_->addAxis(Xaix, Qt::AlignBottom);
    chart_->addAxis(Yaix, Qt::AlignLeft);
    chartAxes = {chart_, Xaix, Yaix};

    // QChart converts between pixels and values through its first series, so the first series
    // is one that never changes and carries the axes.
    auto* base = new QScatterSeries;
    base->setColor(Qt::black);
    base->setBorderColor(Qt::black);
    base->setMarkerSize(2);
    base->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    chartAxes.add(base);
    walls_ = new WallLayer(chartAxes, this);
    trackLayer_ = new TrackLayer(chart_);
    trackLayer_->setZValue(kTrackLayerZ);
    connect(chart_, &QChart::plotAreaChanged, this, [this] { trackLayer_->followPlotArea(); });
    // Labels are items of their own placed in pixels: after a resize they must follow the
    // points they name, once the chart knows its new plot area.
    connect(chart_, &QChart::plotAreaChanged, this, &LiveView::do_placeChartLabels);

    Plot_View = new plot_view(chart_, plotBox);
    Plot_View->setRenderHint(QPainter::Antialiasing);
    Plot_View->setAutoFillBackground(true);
    // Markers, tracks and labels move with every report; a spatial index of them would be
    // rebuilt at every paint.
    Plot_View->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Only the tracks and the labels change with the reports: the rest is painted once.
    Plot_View->setLiveLayer(kTrackLayerZ);
    auto* pacer = new RepaintPacer(Plot_View, kChartRepaintInterval);
    connect(pacer, &RepaintPacer::aboutToRepaint, this, [this, pacer] {
        if (showPendingTargets())
            pacer->noteChange();
    });
    plotLayout->addWidget(Plot_View);
    Plot_View->show();
}

void LiveView::do_placeChartLabels() {
    walls_->placeLabels();
    placeTargetLabels();
}

void LiveView::set_TargetTable(QTableView* table) {
    itemModel = new QStandardItemModel(kSlotsPerRadar, 4, this);
    itemModel->setHorizontalHeaderLabels(
        {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Vx"), QStringLiteral("Vy")});
    QStringList rowNames;
    for (int row = 0; row < kSlotsPerRadar; ++row) {
        rowNames << QString::number(row);
        for (int column = 0; column < itemModel->columnCount(); ++column) {
            // Right-aligned with the same decimals, the numbers of a column line up.
            auto* cell = new QStandardItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            itemModel->setItem(row, column, cell);
        }
    }
    itemModel->setVerticalHeaderLabels(rowNames);

    table->setModel(itemModel); // which gives the table a selection model of its own
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    for (int column = 0; column < itemModel->columnCount(); ++column)
        table->setColumnWidth(column, kColumnWidth);
    // Rows as low as their text allows: the header's own minimum is the height its font needs with
    // the style's margins, so no digit is cut, whatever the font.
    QHeaderView* rows = table->verticalHeader();
    rows->setDefaultSectionSize(rows->minimumSectionSize());
    keepTableRowsInSight(table);
}

void LiveView::keepTableRowsInSight(QTableView* table) {
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            kRowsKeptInSight * table->verticalHeader()->defaultSectionSize() +
                            2 * table->frameWidth());
    // The window places the boxes itself; a dock takes room from the live view only down to what
    // the boxes need.
    setMinimumHeight(countsBox->minimumSizeHint().height() + kBoxesBeyondCentral);
}
