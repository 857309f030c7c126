// The display tick of the live view: the table and the tracks that fade when the reports stop,
// and the release of the track slots of radars fallen silent; and the refresh time they go by.

#include "liveView.h"

#include "radarsOnLink.h"
#include "trackLayer.h"

#include <QGraphicsSimpleTextItem>

void LiveView::advance(qint64 nowMs, qint64 targetCount) {
    blankTableWhenReportsStop(nowMs);
    noteTargetCount(nowMs, targetCount);
    fadeTracks();
    releaseSilentRadars();
}

void LiveView::blankTableWhenReportsStop(qint64 nowMs) {
    if (!tableBlank && nowMs - tarCntStamp > refresh.tableBlankAfterMs()) {
        // At once, like the fading of the tracks: no report is waiting to be shown by now.
        targetTable.blankRows(0);
        targetTable.showIn(*itemModel);
        tableBlank = true;
    }
}

void LiveView::noteTargetCount(qint64 nowMs, qint64 targetCount) {
    if (targetCount != tarCntTemp) {
        tarCntTemp = targetCount;
        tarCntStamp = nowMs;
    }
}

void LiveView::fadeTracks() {
    const double holdTime = refresh.trackHoldMs();
    for (QVector<TrackSlot>& trackSlots : radar_path) {
        for (TrackSlot& slot : trackSlots) {
            if (slot.faded)
                continue;
            slot.age += kDisplayTickMs;
            if (slot.age >= holdTime) {
                slot.positions.clear();
                slot.pending = false;
                trackLayer_->clear(slot.shown);
                slot.label->hide();
                slot.faded = true;
            }
        }
    }
}

void LiveView::releaseSilentRadars() {
    // The CRC does not cover the address field, so a link that corrupts frames brings reports
    // from radars that do not exist. Keeping slots only for radars heard from lately keeps the
    // chart's memory flat however many addresses such frames name. The limit lies beyond the
    // fading of the tracks, so a released slot was empty already; the slots are made again
    // if the radar speaks after all.
    for (const quint16 address : radarsOnLink->advance(kDisplayTickMs, refresh.silenceLimitMs())) {
        if (radar_path.contains(address))
            releaseRadarPath(address);
    }
}

void LiveView::do_getTarTime(const ReportTimeRecord& record) {
    if (record.type == QLatin1String("tar"))
        takeTargetReportCode(record.code);
}

void LiveView::takeTargetReportCode(quint16 code) {
    refresh.takeTargetReportCode(code);
}

int LiveView::do_upgradeDeltaTime(bool up) {
    return refresh.stepExtraDelay(up);
}
