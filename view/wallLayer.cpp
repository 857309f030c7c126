// The areas and trigger lines of every radar on the chart: their entries, the shapes the radar
// reports, their number labels, selection by pressing, and clearing.

#include "wallLayer.h"

#include "chartClasses.h"
#include "colorTable.h"
#include "diagnostic.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QScatterSeries>

namespace {

// Shapes live in wall_dict by radar address and number, and other members reach one by key through
// wallEntry. add_wall creates an entry with empty series and a hidden label; plotRcvedWall fills
// it from a radar's report, unless a shape is being drawn. Label placement reads the vertices back
// from the points series, and a press on either series is traced to its key by comparing pointers.
// Clearing empties the series but keeps the entries for the next report.
constexpr quint8 kLineType = 1;
constexpr quint8 kAreaType = 2;
constexpr int kPointMarkerSize = 8;
// The label's item data under this key: whether it names a trigger line (else an area).
constexpr int kNamesLine = 0;

} // namespace

WallLayer::WallLayer(const ChartAxes& axes, QObject* parent)
    : QObject(parent)
    , axes(axes) {}

void WallLayer::placeLabels() {
    placeWallLabels(LabelVisibility::Keep);
}

void WallLayer::nameWall(QGraphicsSimpleTextItem& label, int number, bool line) {
    // The kind is kept with the label because the entry does not record it; nameWallsAgain reads
    // it back to build the text in another language.
    label.setData(kNamesLine, line);
    label.setText(line ? tr("线%1").arg(number) : tr("区域%1").arg(number));
}

void WallLayer::nameWallsAgain() {
    for (auto& numbers : wall_dict) {
        for (auto entry = numbers.begin(); entry != numbers.end(); ++entry)
            nameWall(*entry->label, entry.key(), entry->label->data(kNamesLine).toBool());
    }
}

WallEntry* WallLayer::wallEntry(const AreaLineKey& key) {
    // find is used because operator[] would insert a blank entry with null series for an unknown
    // key.
    const auto radar = wall_dict.find(key.address);
    if (radar == wall_dict.end())
        return nullptr;
    const auto entry = radar->find(key.number);
    return entry == radar->end() ? nullptr : &*entry;
}

void WallLayer::add_wall(const AreaLineKey& key) {
    // Stopping at an existing entry makes repeated calls harmless and keeps each series connected
    // just once, so one press gives one signal.
    if (wallEntry(key))
        return;
    // The number indexes color_list, so it must be checked before the pen is made. Callers learn
    // of a refusal by finding no entry afterwards.
    if (key.number < 0 || key.number >= int(color_list.size())) {
        morvik::printDiagnostic(
            "WallLayer::add_wall",
            qPrintable(QStringLiteral("area/line number %1 has no colour").arg(key.number)));
        return;
    }
    WallEntry entry;
    entry.outline = new QLineSeries;
    entry.outline->setPen(QPen(QColor(color_list[size_t(key.number)]), 1, Qt::DotLine));
    entry.points = new QScatterSeries;
    entry.points->setMarkerSize(kPointMarkerSize);
    axes.add(entry.outline);
    axes.add(entry.points);
    connect(entry.outline, &QLineSeries::pressed, this, &WallLayer::wallLinePressed);
    connect(entry.points, &QScatterSeries::pressed, this, &WallLayer::wallScatterPressed);
    entry.label = axes.newLabel(QString());
    // The kind is not known yet, so the label starts as an area's; a report names it again. It
    // stays hidden while there is no vertex to sit on.
    nameWall(*entry.label, key.number, false);
    entry.label->hide();
    wall_dict[key.address].insert(key.number, entry);
}

// A shape being drawn holds back every report, whatever its radar or number, not just one for the
// same shape.
void WallLayer::plotRcvedWall(const AreaLineRecord& record) {
    // A shape being drawn must not be overwritten by the radar's answer.
    if (drawnShape())
        return;
    const AreaLineKey key{record.address, record.number};
    add_wall(key);
    WallEntry* entry = wallEntry(key);
    // Still no entry after add_wall means the number has no colour, and the report is dropped.
    if (!entry)
        return;
    const auto& p = record.points;
    if (record.type == kAreaType) {
        entry->points->replace(QVector<QPointF>{p[0], p[1], p[2], p[3]});
        // The first point is repeated to close the outline. The points series stays at four, the
        // count that the mouse drawing takes for a complete area.
        entry->outline->replace(QVector<QPointF>{p[0], p[1], p[2], p[3], p[0]});
    } else {
        entry->points->replace(QVector<QPointF>{p[0], p[1]});
        entry->outline->replace(QVector<QPointF>{p[0], p[1]});
    }
    // The label is placed and shown here first because do_changeWallLabelPos does nothing without
    // a plot options window. With one, it may move the label to another vertex.
    entry->label->setPos(axes.chart->mapToPosition(p[0]));
    nameWall(*entry->label, record.number, record.type == kLineType);
    entry->label->show();
    do_changeWallLabelPos();
}

void WallLayer::do_changeWallLabelPos() {
    if (!sources.labelOptions || !sources.labelOptions())
        return;
    // This shows the label of every shape that has a vertex, including one drawn with the mouse
    // and not yet reported.
    placeWallLabels(LabelVisibility::Show);
}

void WallLayer::placeWallLabels(LabelVisibility visibility) {
    const auto options = sources.labelOptions ? sources.labelOptions() : std::nullopt;
    // Mirroring just one axis moves the labels to the second vertex; mirroring both or neither, or
    // having no options, leaves them on the first.
    const bool oneAxisMirrored = options && options->xMirrored != options->yMirrored;
    const int anchor = oneAxisMirrored ? 1 : 0;
    for (const auto& numbers : qAsConst(wall_dict)) {
        for (const WallEntry& entry : numbers) {
            const int vertices = entry.points->count();
            // An emptied shape has no point to read, and skipping it also keeps its label hidden
            // after do_main_clearWall.
            if (vertices == 0)
                continue;
            entry.label->setPos(
                axes.chart->mapToPosition(entry.points->at(vertices > 1 ? anchor : 0)));
            if (visibility == LabelVisibility::Show)
                entry.label->show();
        }
    }
}

void WallLayer::wallScatterPressed(const QPointF&) {
    // sender() is the pressed series only while this slot runs from that series' signal; a direct
    // call would find no shape.
    emitPressedShape(sender());
}

void WallLayer::wallLinePressed(const QPointF&) {
    emitPressedShape(sender());
}

void WallLayer::emitPressedShape(const QObject* series) {
    for (auto radar = wall_dict.cbegin(); radar != wall_dict.cend(); ++radar) {
        for (auto entry = radar->cbegin(); entry != radar->cend(); ++entry) {
            // Either series identifies the shape, so pressing an edge or a vertex gives the same
            // key. A series found in no entry emits nothing.
            if (entry->outline == series || entry->points == series) {
                emit XYseriesPressd({radar.key(), entry.key()});
                return;
            }
        }
    }
}

void WallLayer::do_main_clearWall() {
    for (const auto& numbers : qAsConst(wall_dict)) {
        for (const WallEntry& entry : numbers) {
            // Only the contents go: series, connections and colours remain, so add_wall finds the
            // entry and a new report can fill it again.
            entry.outline->clear();
            entry.points->clear();
            entry.label->hide();
        }
    }
}
