// Targets on the chart and in the table, and the area and line counts.

#include "liveView.h"

#include "chartClasses.h"
#include "diagnostic.h"
#include "numberText.h"
#include "radarColors.h"
#include "radarsOnLink.h"
#include "trackLayer.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Target reports are stored first and drawn later. do_plot_radars takes a report, creates the
// radar's slots on first contact, and lets moveTarget write each row into its slot in radar_path,
// while the shown radar's rows also fill the table. showPendingTargets then hands the slots marked
// pending to the track layer and their labels, so it must run before a repaint for new positions
// to appear. The remaining functions rename, recolour, reposition or release what those slots own.
constexpr int kTrackPoints = 90;
constexpr QPointF kLabelOffset(-5, -25); // pixels: the label sits left of and above the target

QString labelText(const TargetRow& row, bool moreInfo) {
    const QString id = QString::number(row.id);
    if (!moreInfo)
        return id;
    // A single arg call with five strings fills the markers in one pass, so inserted text is never
    // searched for markers again.
    return QStringLiteral("%1 (%2,%3) (%4,%5)")
        .arg(id, morvik::decimalText(row.x, 1), morvik::decimalText(row.y, 1),
             morvik::decimalText(row.vx, 1), morvik::decimalText(row.vy, 1));
}

} // namespace

// Call this only for an address that radar_path lacks: insert would replace existing slots and
// lose the pointers to their tracks and labels.
void LiveView::addRadarPath(quint16 address) {
    QVector<TrackSlot> trackSlots(kSlotsPerRadar);
    for (int id = 0; id < kSlotsPerRadar; ++id) {
        TrackSlot& slot = trackSlots[id];
        slot.shown = trackLayer_->addTrack(trackColor(radarsOnLink->familyOf(address), id));
        slot.label = chartAxes.newLabel(QString());
        // Nothing to show yet: the slot starts as a faded one, which costs nothing.
        slot.label->hide();
        slot.faded = true;
    }
    radar_path.insert(address, trackSlots);
}

// take empties the map entry before its tracks and labels are deleted, so no slot is left pointing
// at them. For an unknown address it returns an empty vector and nothing happens.
void LiveView::releaseRadarPath(quint16 address) {
    for (const TrackSlot& slot : radar_path.take(address)) {
        trackLayer_->removeTrack(slot.shown);
        delete slot.label;
    }
}

void LiveView::do_plot_radars(const TargetRecord& record) {
    morvik::runReportingFailures("LiveView::do_plot_radars", [&] {
        if (!radar_path.contains(record.address))
            addRadarPath(record.address);
        radarsOnLink->noteReport(record.address);
        // An empty report still creates the radar's slots and reaches noteReport, but the targets
        // already drawn and the table rows stay as they were.
        if (record.rows.isEmpty())
            return;
        QVector<TrackSlot>& trackSlots = radar_path[record.address];
        QVector<quint8> ids;
        for (const TargetRow& row : record.rows)
            ids << row.id;
        std::sort(ids.begin(), ids.end());
        // While several radars share the link, the table is the chosen radar's.
        const bool inTable = radarsOnLink->shows(record.address);
        if (inTable)
            targetTable.nameRows(ids);
        // Read once per report, so all its labels take the same form. Without a plot options
        // window the labels carry the id alone.
        const auto options = sources.labelOptions ? sources.labelOptions() : std::nullopt;
        const bool moreInfo = options && options->moreInfo;
        for (const TargetRow& row : record.rows) {
            // The table row is the id's place in the sorted list: ids 7, 2, 5 sort to 2, 5, 7, so
            // target 7 goes to row 2. A repeated id finds its first place, and its later row
            // overwrites the earlier one.
            const int tableRow = ids.indexOf(row.id);
            // The id indexes the 32 slots, so 31 is the last one accepted. With such ids the row
            // can pass 31 only through repeats: 33 rows holding 0 twice and 1 to 31 once put
            // target 31 at index 32.
            if (row.id >= kSlotsPerRadar || tableRow >= kSlotsPerRadar) {
                // The rows before stay drawn; the rest of the report is dropped.
                morvik::printDiagnostic("LiveView::do_plot_radars",
                                        qPrintable(QStringLiteral("target %1 has no track slot "
                                                                  "or table row")
                                                       .arg(row.id)));
                return;
            }
            moveTarget(trackSlots[row.id], row, moreInfo);
            if (inTable) {
                targetTable.fillRow(tableRow, row);
                tableBlank = false;
            }
        }
    });
}

void LiveView::moveTarget(TrackSlot& slot, const TargetRow& row, bool moreInfo) {
    slot.positions.append(QPointF(row.x, row.y));
    // The 91st position pushes out the oldest, so a track holds at most 90 points.
    if (slot.positions.size() > kTrackPoints)
        slot.positions.removeFirst();
    slot.labelText = labelText(row, moreInfo);
    slot.pending = true;
    slot.age = 0;
    slot.faded = false;
}

// The result tells whether a slot was drawn; a change to the table alone does not make it true.
bool LiveView::showPendingTargets() {
    targetTable.showDueIn(*itemModel);
    bool shown = false;
    for (auto trackSlots = radar_path.begin(); trackSlots != radar_path.end(); ++trackSlots) {
        const QString radarPrefix = radarsOnLink->radarPrefix(trackSlots.key());
        for (TrackSlot& slot : trackSlots.value()) {
            if (slot.pending) {
                showTarget(slot, radarPrefix);
                shown = true;
            }
        }
    }
    return shown;
}

void LiveView::showTarget(TrackSlot& slot, const QString& radarPrefix) {
    trackLayer_->show(slot.shown, slot.positions);
    // The offset is added after mapping, in pixels, so the label keeps its distance from the
    // target at any axis range. last() needs a position, which moveTarget appends before it sets
    // pending.
    slot.label->setPos(chartAxes.chart->mapToPosition(slot.positions.last()) + kLabelOffset);
    // The prefix is added here and not stored in labelText, so a changed prefix needs no new
    // report, only a pending slot.
    slot.label->setText(radarPrefix + slot.labelText);
    slot.label->show();
    slot.pending = false;
}

void LiveView::placeTargetLabels() {
    for (const QVector<TrackSlot>& trackSlots : qAsConst(radar_path)) {
        for (const TrackSlot& slot : trackSlots) {
            // This uses the positions on the chart, not slot.positions, which may already be ahead
            // of them; the label so stays with the marker that is visible.
            if (!slot.shown->isEmpty())
                slot.label->setPos(chartAxes.chart->mapToPosition(slot.shown->positions().last()) +
                                   kLabelOffset);
        }
    }
}

void LiveView::clear() {
    targetTable.clear();
    targetTable.showIn(*itemModel);
    tableBlank = true;
    radarsOnLink->countLabels().clear();
    // The next link's radars are heard afresh.
    radarsOnLink->restart();
}

void LiveView::showStatistics(quint16 address, const QVector<StaticsRow>& rows) {
    radarsOnLink->takeStatistics(address, rows);
}

void LiveView::followShownRadars() {
    colourTracks();
    const int chosen = radarsOnLink->chosen();
    const bool shared = radarsOnLink->isShared();
    // A negative choice means that no single radar is chosen. It is tested before the cast, since
    // -1 as quint16 would become address 65535.
    targetTable.nameRadar(shared && chosen >= 0 ? radarsOnLink->radarPrefix(quint16(chosen))
                                                : QString());
    const QString radarName = radarsOnLink->chosenRadarName();
    const QString title = tr("区域统计信息");
    countsBox->setTitle(radarName.isEmpty() ? title : title + QStringLiteral(" · ") + radarName);
    // The labels take their radar's name, or lose it, at the next repaint.
    for (QVector<TrackSlot>& trackSlots : radar_path) {
        // Faded slots are left out because they may hold no positions, and showTarget takes the
        // last one.
        for (TrackSlot& slot : trackSlots)
            slot.pending |= !slot.faded;
    }
}

// A slot's index is its target id, so this gives the same colour as addRadarPath unless the
// radar's family has changed since.
void LiveView::colourTracks() {
    for (auto trackSlots = radar_path.begin(); trackSlots != radar_path.end(); ++trackSlots) {
        const int family = radarsOnLink->familyOf(trackSlots.key());
        for (int id = 0; id < trackSlots->size(); ++id)
            trackLayer_->recolor((*trackSlots)[id].shown, trackColor(family, id));
    }
}
