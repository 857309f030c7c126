// The chart with its axes and the target table, built once while the main window is built.

#include "myMainWindow.h"

#include "chartClasses.h"
#include "plot_view.h"
#include "repaintPacer.h"
#include "trackLayer.h"
#include "ui_QW_Mainwindow.h"

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QScatterSeries>
#include <QStandardItemModel>
#include <QValueAxis>

namespace {

constexpr int kColumnWidth = 52;
// However high the counts panel is made, the target table keeps this many rows in sight.
constexpr int kRowsKeptInSight = 3;
// The window's boxes end this much lower at most than its central part (see resizeEvent).
constexpr int kBoxesBeyondCentral = 10;
constexpr qreal kLabelZ = 999;              // above every series and the tracks
constexpr qreal kTrackLayerZ = kLabelZ - 1; // above every series
// Twenty-five repaints a second, the rate at which motion looks smooth: reports from several
// radars at up to 20 a second each are shown together instead of costing a repaint each.
constexpr std::chrono::milliseconds kChartRepaintInterval(40);

} // namespace

void myMainWindow::set_Chart() {
    chart = new QChart;
    chart->legend()->hide();
    Xaix = new QValueAxis(chart);
    Xaix->setRange(-20, 20);
    Xaix->setTickCount(10);
    Yaix = new QValueAxis(chart);
    Yaix->setRange(0, 31);
    Yaix->setTickCount(10);
    chart->addAxis(Xaix, Qt::AlignBottom);
    chart->addAxis(Yaix, Qt::AlignLeft);

    // QChart converts between pixels and values through its first series, so the first series
    // is one that never changes and carries the axes.
    auto* base = new QScatterSeries;
    base->setColor(Qt::black);
    base->setBorderColor(Qt::black);
    base->setMarkerSize(2);
    base->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    addToChart(base);
    trackLayer = new TrackLayer(chart);
    trackLayer->setZValue(kTrackLayerZ);
    connect(chart, &QChart::plotAreaChanged, this, [this] { trackLayer->followPlotArea(); });
    // Labels are items of their own placed in pixels: after a resize they must follow the
    // points they name, once the chart knows its new plot area.
    connect(chart, &QChart::plotAreaChanged, this, &myMainWindow::do_placeChartLabels);

    Plot_View = new plot_view(chart, ui->groupBox_Plot);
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
    ui->horizontalLayout_2->addWidget(Plot_View);
    Plot_View->show();
}

void myMainWindow::do_placeChartLabels() {
    placeWallLabels(LabelVisibility::Keep);
    placeTargetLabels();
}

void myMainWindow::addToChart(QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(Xaix);
    series->attachAxis(Yaix);
}

QGraphicsSimpleTextItem* myMainWindow::newChartLabel(const QString& text) {
    auto* label = new QGraphicsSimpleTextItem(text, chart);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    label->setZValue(kLabelZ);
    return label;
}

void myMainWindow::set_TargetTable() {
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

    QTableView* table = ui->tableView;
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
    keepTableRowsInSight();
}

void myMainWindow::keepTableRowsInSight() {
    QTableView* table = ui->tableView;
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            kRowsKeptInSight * table->verticalHeader()->defaultSectionSize() +
                            2 * table->frameWidth());
    // The window places its boxes itself; a dock takes room from its central part only down to
    // what the boxes need.
    centralWidget()->setMinimumHeight(ui->groupBox_ShowData->minimumSizeHint().height() +
                                      kBoxesBeyondCentral);
}
