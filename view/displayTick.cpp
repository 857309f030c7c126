// The display tick of the live view: the table and the tracks that fade when the reports stop,
// and the release of the track slots of radars fallen silent.

#include "liveView.h"

#include "radarsOnLink.h"
#include "trackLayer.h"

#include <QGraphicsSimpleTextItem>

#include <algorithm>

namespace {

// A radar silent for longer than this many report periods, and at least this long, is one that
// has gone; its track slots are made again if it speaks after all.
constexpr qint64 kSilentReportPeriods = 10;
constexpr qint64 kShortestSilenceMs = 2000;

} // namespace

void LiveView::advance(qint64 nowMs, qint64 targetCount) {
    blankTableWhenReportsStop(nowMs);
    noteTargetCount(nowMs, targetCount);
    fadeTracks();
    releaseSilentRadars();
}

void LiveView::blankTableWhenReportsStop(qint64 nowMs) {
    if (!tableBlank && nowMs - tarCntStamp > 2 * freshTime + freshDelta) {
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
    const double holdTime = freshTime + 50 + (0.3 * freshTime + freshDelta);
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
    // fading of the tracks, so a released slot was empty already.
    const qint64 limit =
        std::max(kSilentReportPeriods * freshTime + freshDelta, kShortestSilenceMs);
    for (const quint16 address : radarsOnLink->advance(kDisplayTickMs, limit)) {
        if (radar_path.contains(address))
            releaseRadarPath(address);
    }
}
