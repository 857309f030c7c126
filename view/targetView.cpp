// Targets on the chart and in the table, and the area and line counts.

#include "myMainWindow.h"

#include "anlyMorvikData.h"
#include "chartClasses.h"
#include "colorTable.h"
#include "countsModel.h"
#include "diagnostic.h"
#include "numberText.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QStandardItemModel>

#include <algorithm>

namespace {

constexpr int kTrackPoints = 90;
constexpr QPointF kLabelOffset(-5, -25); // pixels: the label sits left of and above the target
constexpr quint8 kLineType = 1;

QString labelText(const TargetRow& row, bool moreInfo) {
    const QString id = QString::number(row.id);
    if (!moreInfo)
        return id;
    return QStringLiteral("%1 (%2,%3) (%4,%5)")
        .arg(id, morvik::decimalText(row.x, 1), morvik::decimalText(row.y, 1),
             morvik::decimalText(row.vx, 1), morvik::decimalText(row.vy, 1));
}

} // namespace

void myMainWindow::addRadarPath(quint16 address) {
    QVector<TrackSlot> trackSlots(kSlotsPerRadar);
    for (int id = 0; id < kSlotsPerRadar; ++id) {
        TrackSlot& slot = trackSlots[id];
        slot.shown = trackLayer->addTrack(QColor(color_list[size_t(id)]));
        slot.label = newChartLabel(QString());
        // Nothing to show yet: the slot starts as a faded one, which costs nothing.
        slot.label->hide();
        slot.faded = true;
    }
    radar_path.insert(address, trackSlots);
}

void myMainWindow::releaseRadarPath(quint16 address) {
    for (const TrackSlot& slot : radar_path.take(address)) {
        trackLayer->removeTrack(slot.shown);
        delete slot.label;
    }
}

void myMainWindow::do_plot_radars(const TargetRecord& record) {
    morvik::runReportingFailures("myMainWindow::do_plot_radars", [&] {
        if (!radar_path.contains(record.address))
            addRadarPath(record.address);
        radarSilence[record.address] = 0;
        if (record.rows.isEmpty())
            return;
        QVector<TrackSlot>& trackSlots = radar_path[record.address];
        QVector<quint8> ids;
        for (const TargetRow& row : record.rows)
            ids << row.id;
        std::sort(ids.begin(), ids.end());
        targetTable.nameRows(ids);
        const bool moreInfo = _optionDialog && _optionDialog->showsMoreInfo();
        for (const TargetRow& row : record.rows) {
            const int tableRow = ids.indexOf(row.id);
            if (row.id >= kSlotsPerRadar || tableRow >= kSlotsPerRadar) {
                // The rows before stay drawn; the rest of the report is dropped.
                morvik::printDiagnostic("myMainWindow::do_plot_radars",
                                        qPrintable(QStringLiteral("target %1 has no track slot "
                                                                  "or table row")
                                                       .arg(row.id)));
                return;
            }
            moveTarget(trackSlots[row.id], row, moreInfo);
            targetTable.fillRow(tableRow, row);
            tableBlank = false;
        }
    });
}

void myMainWindow::moveTarget(TrackSlot& slot, const TargetRow& row, bool moreInfo) {
    slot.positions.append(QPointF(row.x, row.y));
    if (slot.positions.size() > kTrackPoints)
        slot.positions.removeFirst();
    slot.labelText = labelText(row, moreInfo);
    slot.pending = true;
    slot.age = 0;
    slot.faded = false;
}

bool myMainWindow::showPendingTargets() {
    targetTable.showIn(*itemModel);
    bool shown = false;
    for (QVector<TrackSlot>& trackSlots : radar_path) {
        for (TrackSlot& slot : trackSlots) {
            if (slot.pending) {
                showTarget(slot);
                shown = true;
            }
        }
    }
    return shown;
}

void myMainWindow::showTarget(TrackSlot& slot) {
    trackLayer->show(slot.shown, slot.positions);
    slot.label->setPos(chart->mapToPosition(slot.positions.last()) + kLabelOffset);
    slot.label->setText(slot.labelText);
    slot.label->show();
    slot.pending = false;
}

void myMainWindow::placeTargetLabels() {
    for (const QVector<TrackSlot>& trackSlots : qAsConst(radar_path)) {
        for (const TrackSlot& slot : trackSlots) {
            if (!slot.shown->isEmpty())
                slot.label->setPos(chart->mapToPosition(slot.shown->positions().last()) +
                                   kLabelOffset);
        }
    }
}

void myMainWindow::clearLiveViewBehindPendingReports() {
    // Reports decoded from the closed link may still be on their way from the decoder's thread;
    // cleared behind them, none of them fills the view again.
    behindPendingReports([this] { clearLiveView(); });
}

void myMainWindow::behindPendingReports(const std::function<void()>& then) {
    // A call sent to the decoder's thread and back comes in behind every report it decoded
    // before.
    QMetaObject::invokeMethod(
        anlyMorvikThread->worker(),
        [this, then] { QMetaObject::invokeMethod(this, then, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

void myMainWindow::clearLiveView() {
    targetTable.clear();
    targetTable.showIn(*itemModel);
    tableBlank = true;
    for (QLabel* label : qAsConst(labelList))
        label->clear();
    on_BtnClear_clicked();
    // The link's reports have ended: the next ones begin new pieces of the count curves.
    countsModel->breakLines();
}

void myMainWindow::do_statics_updata(const StaticsRecord& record) {
    // Records queue up behind the decoder, which may have collected more rows since this one
    // was sent. Taking what it holds in one locked step shows every row exactly once.
    const QVector<StaticsRow> rows = anlyMorvikThread->worker()->takeStatics(record.address);
    for (const StaticsRow& row : rows) {
        if (row.id >= labelList.size())
            continue;
        labelList[row.id]->setText(
            row.type == kLineType ? tr("逆时针: %1 \n\r顺时针: %2").arg(row.cntIn).arg(row.cntOut)
                                  : QString::number(row.cntIn));
    }
}
