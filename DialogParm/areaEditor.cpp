// The area and trigger-line editor of the parameter dialog: the current number and kind,
// selection on the chart, plot mode with its roll-back to what the radar holds, typed (simple
// areas only) and nudged vertices, deleting, and writing a shape to the radar in decimetres
// (asking first for vertices off the chart).

#include "myDialogParm.h"

#include "MessageBoxes.h"
#include "chartClasses.h"
#include "morvik_protocol.h"
#include "numberText.h"
#include "seriesPoints.h"
#include "shapeGeometry.h"
#include "shapeRules.h"
#include "ui_QW_DialogParm.h"

#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int kAreaVertices = 4;
constexpr int kLineVertices = 2;
constexpr int kTypeNone = 0;
constexpr int kTypeLine = 1;
constexpr int kTypeArea = 2;
constexpr int kShownDecimals = 2;
constexpr int kMouseDecimals = 1;

QVector<QPointF> closed(QVector<QPointF> vertices) {
    if (!vertices.isEmpty())
        vertices.append(vertices.first());
    return vertices;
}

// Whether the point lies within the ranges of the axes that the series is drawn against.
bool withinAxes(QAbstractSeries& series, const QPointF& point) {
    const auto axes = series.attachedAxes();
    return std::all_of(axes.cbegin(), axes.cend(), [&point](const QAbstractAxis* axis) {
        const auto* values = qobject_cast<const QValueAxis*>(axis);
        const double value = axis->orientation() == Qt::Horizontal ? point.x() : point.y();
        return !values || (value >= values->min() && value <= values->max());
    });
}

// "点2、点4": the vertices that lie off the chart the shape is drawn on.
QStringList verticesOffTheChart(const WallEntry& entry, const QVector<QPointF>& vertices) {
    QStringList names;
    for (int i = 0; i < vertices.size(); ++i) {
        if (!withinAxes(*entry.points, vertices.at(i)))
            names << QmyParmDialog::tr("点%1").arg(i + 1);
    }
    return names;
}

} // namespace

WallEntry* QmyParmDialog::shape(const AreaLineKey& key) const {
    if (!wall_dict)
        return nullptr;
    const auto radar = wall_dict->find(key.address);
    if (radar == wall_dict->end())
        return nullptr;
    const auto entry = radar->find(key.number);
    return entry == radar->end() ? nullptr : &*entry;
}

AreaLineKey QmyParmDialog::currentShapeKey() const {
    return {quint16(currentAddress()), ui->spinBox_AreaNum->value()};
}

AreaLineKey QmyParmDialog::areaOrLine_info() const {
    // Plot mode keeps to the shape it started with, also when the radar address changes
    // meanwhile: drawing, editing, writing and leaving all concern that one shape.
    return plotKey.value_or(currentShapeKey());
}

bool QmyParmDialog::isPlotArea() const {
    return ui->checkBox_plotArea->isChecked();
}

void QmyParmDialog::setPen() {
    last_info.highlightPen = QPen(QColor(0, 0, 0), 2, Qt::DotLine);
}

// --- browsing ---------------------------------------------------------------------------

void QmyParmDialog::setPlotIcon(bool plotting) {
    ui->checkBox_plotArea->setEnabled(!plotting);
    ui->spinBox_AreaNum->setEnabled(!plotting);
    ui->checkBox_plotLine->setEnabled(!plotting);
    const QWidgetList plotControls{
        ui->spinBox_step,    ui->pushButton_Delete, ui->pushButton_SetRadarArea, ui->pushButton_Up,
        ui->pushButton_Down, ui->pushButton_Left,   ui->pushButton_Right,        ui->groupBox_4};
    for (QWidget* control : plotControls)
        control->setEnabled(plotting);
    applyNumberZeroRule();
}

void QmyParmDialog::applyNumberZeroRule() {
    // Number 0 is always an area.
    if (ui->spinBox_AreaNum->value() == 0) {
        ui->checkBox_plotArea->setChecked(true);
        ui->checkBox_plotLine->setEnabled(false);
    } else if (!plotMode) {
        ui->checkBox_plotLine->setEnabled(true);
    }
}

void QmyParmDialog::on_spinBox_AreaNum_valueChanged(int number) {
    changeUiDate({quint16(currentAddress()), number});
    queue(morvik_Protocol::frame_getLineWidth(currentAddress(), number));
    applyNumberZeroRule();
}

void QmyParmDialog::on_checkBox_plotArea_clicked() {
    changeUiDate(currentShapeKey());
}

void QmyParmDialog::on_checkBox_plotLine_clicked() {
    changeUiDate(currentShapeKey());
}

void QmyParmDialog::changeUiDate(const AreaLineKey& key) {
    WallEntry* entry = shape(key);
    if (!entry) {
        lastSeriesRestore();
        setPointInfToBlank();
        return;
    }
    fillPointsFromShape(*entry);
    highlight(key, *entry);
}

void QmyParmDialog::fillPointsFromShape(const WallEntry& entry) {
    // P1 and P2 show a line or an area, P3 and P4 only an area; the other fields are emptied, so
    // that no other shape's coordinates linger in them.
    const QVector<QPointF> vertices = seriesPoints(entry.points);
    const bool showsLine = vertices.size() >= kLineVertices;
    const bool showsArea = vertices.size() == kAreaVertices;
    for (int pair = 0; pair < kAreaVertices; ++pair) {
        if (pair < kLineVertices ? showsLine : showsArea) {
            setPointText(pair, vertices.at(pair), kShownDecimals);
        } else {
            point[pair].first->clear();
            point[pair].second->clear();
        }
    }
}

void QmyParmDialog::setPointInfToBlank() {
    for (const auto& [x, y] : std::as_const(point)) {
        x->clear();
        y->clear();
    }
}

void QmyParmDialog::setPointText(int pair, const QPointF& vertex, int decimals) {
    point[pair].first->setText(morvik::decimalText(vertex.x(), decimals));
    point[pair].second->setText(morvik::decimalText(vertex.y(), decimals));
}

// --- selection --------------------------------------------------------------------------

void QmyParmDialog::do_changeNumBySeries(const AreaLineKey& key) {
    if (plotMode)
        return;
    selectShape(key);
}

void QmyParmDialog::selectShape(const AreaLineKey& key) {
    selectedFlag = true;
    // A new number first shows and reads that number for the current radar.
    ui->spinBox_AreaNum->setValue(key.number);
    WallEntry* entry = shape(key);
    if (!entry)
        return;
    fillPointsFromShape(*entry);
    highlight(key, *entry);
    (*tempPen)[0] = last_info.ownPen;
}

void QmyParmDialog::highlight(const AreaLineKey& key, WallEntry& entry) {
    lastSeriesRestore();
    last_info.key = key;
    last_info.ownPen = entry.outline->pen();
    entry.outline->setPen(last_info.highlightPen);
}

void QmyParmDialog::lastSeriesRestore() {
    if (!last_info.key)
        return;
    if (WallEntry* entry = shape(*last_info.key))
        entry->outline->setPen(last_info.ownPen);
    // Restored once: a pen the outline gets later is its own.
    last_info.key.reset();
}

void QmyParmDialog::dropSelection() {
    if (!selectedFlag)
        return;
    selectedFlag = false;
    lastSeriesRestore();
}

// --- plot mode --------------------------------------------------------------------------

void QmyParmDialog::on_pushButton_PlotMode_clicked() {
    if (plotMode)
        leavePlotMode();
    else
        enterPlot();
}

void QmyParmDialog::pressPlotModeKey() {
    QAbstractButton* button = ui->pushButton_PlotMode;
    if (button->isVisible() && button->isEnabled()) {
        button->animateClick(); // shown pressed for a moment, as a button's own shortcut does
        return;
    }
    // The pages are disabled until the radar has confirmed setting mode.
    appendLog(settingModeEntered ? tr("绘图模式在“绘制区域”页上")
                                 : tr("绘图模式只能在设置模式中使用：请先点击“进入设置模式”"));
}

void QmyParmDialog::enterPlot() {
    const AreaLineKey key = currentShapeKey();
    if (!wall_dict->contains(key.address))
        wall_dict->insert(key.address, {});
    if (WallEntry* entry = shape(key)) {
        selectShape(key);
        lastWallPoints = seriesPoints(entry->points);
    } else {
        emit enterPlotMode(key);
        // The new outline's own pen is the one it gets back when plot mode ends, not the pen of
        // whichever shape was selected before.
        if (const WallEntry* created = shape(key))
            (*tempPen)[0] = created->outline->pen();
        lastWallPoints.clear();
        setPointInfToBlank();
    }
    lastWrite.reset();
    plotKey = key;
    plotMode = true;
    setCodeTexts();
    setPlotIcon(true);
    ui->pushButton_readParm->setEnabled(false);
}

void QmyParmDialog::leavePlotMode() {
    if (!plotMode)
        return;
    const AreaLineKey key = areaOrLine_info();
    if (WallEntry* entry = shape(key)) {
        const int vertices = entry->points->count();
        const int complete = isPlotArea() ? kAreaVertices : kLineVertices;
        if (vertices <= complete) {
            // The chart goes back to the shape as the radar holds it: as it was at entry, or as
            // the radar accepted its last write. An unfinished shape never survives.
            restore_lastWall(*entry);
            if (vertices > 0 && vertices < complete)
                setPointInfToBlank();
        }
    }
    emit exitPlotMode(key);
    plotMode = false;
    setCodeTexts();
    plotKey.reset();
    setPlotIcon(false);
    ui->pushButton_readParm->setEnabled(true);
}

void QmyParmDialog::restore_lastWall(WallEntry& entry) {
    entry.points->replace(lastWallPoints);
    entry.outline->replace(closed(lastWallPoints));
}

void QmyParmDialog::do_SetRestoreFlag(bool accepted) {
    // A refused write leaves the radar holding what it held; an accepted one is what the chart
    // returns to when plot mode ends.
    if (accepted && plotMode && lastWrite && lastWrite->key.address == plotKey->address &&
        lastWrite->key.number == plotKey->number)
        lastWallPoints = lastWrite->vertices;
}

// --- editing the vertices ---------------------------------------------------------------

void QmyParmDialog::do_UpdataXYByMouse(const QVector<QPointF>& points) {
    const int most = isPlotArea() ? kAreaVertices : kLineVertices;
    if (points.size() > most)
        return;
    for (int pair = 0; pair < points.size(); ++pair)
        setPointText(pair, points.at(pair), kMouseDecimals);
}

void QmyParmDialog::on_pushButton_confirm_clicked() {
    WallEntry* entry = shape(areaOrLine_info());
    if (!entry)
        return;
    QVector<QPointF> typed;
    for (const auto& [xField, yField] : std::as_const(point)) {
        bool xOk = false;
        bool yOk = false;
        const double x = xField->text().trimmed().toDouble(&xOk);
        const double y = yField->text().trimmed().toDouble(&yOk);
        if (xOk && yOk)
            typed.append({x, y});
    }
    const int needed = isPlotArea() ? kAreaVertices : kLineVertices;
    if (typed.size() < needed)
        return;
    typed.resize(needed);
    // Typed corners are held to what drawing them on the chart allows.
    if (isPlotArea() &&
        !shapeGeometry::isSimpleQuadrilateral(typed.at(0), typed.at(1), typed.at(2), typed.at(3))) {
        shapeRules::refuse(this, shapeRules::selfCrossingText());
        return;
    }
    entry->points->replace(typed);
    entry->outline->replace(closed(typed));
}

void QmyParmDialog::on_pushButton_Up_clicked() {
    moveShape({0, ui->spinBox_step->value()});
}

void QmyParmDialog::on_pushButton_Down_clicked() {
    moveShape({0, -ui->spinBox_step->value()});
}

void QmyParmDialog::on_pushButton_Left_clicked() {
    moveShape({-ui->spinBox_step->value(), 0});
}

void QmyParmDialog::on_pushButton_Right_clicked() {
    moveShape({ui->spinBox_step->value(), 0});
}

void QmyParmDialog::moveShape(const QPointF& offset) {
    WallEntry* entry = shape(areaOrLine_info());
    if (!entry)
        return;
    auto moved = [&offset](QVector<QPointF> vertices) {
        for (QPointF& vertex : vertices)
            vertex += offset;
        return vertices;
    };
    entry->outline->replace(moved(seriesPoints(entry->outline)));
    const QVector<QPointF> vertices = moved(seriesPoints(entry->points));
    entry->points->replace(vertices);
    for (int pair = 0; pair < qMin(int(vertices.size()), kAreaVertices); ++pair)
        setPointText(pair, vertices.at(pair), kShownDecimals);
}

void QmyParmDialog::on_pushButton_Delete_clicked() {
    WallEntry* entry = shape(areaOrLine_info());
    if (!entry)
        return;
    setPointInfToBlank();
    entry->outline->clear();
    entry->points->clear();
    entry->label->hide();
}

// --- writing to the radar ---------------------------------------------------------------

void QmyParmDialog::on_pushButton_SetRadarArea_clicked() {
    const AreaLineKey key = areaOrLine_info();
    const WallEntry* entry = shape(key);
    const QVector<QPointF> vertices = entry ? seriesPoints(entry->points) : QVector<QPointF>();
    const int count = vertices.size();
    const bool area = isPlotArea();
    if (count == 0) {
        writeShape(key, kTypeNone, {});
    } else if (!area && count == kLineVertices) {
        writeShape(key, kTypeLine, vertices);
    } else if (area && count == kAreaVertices) {
        writeShape(key, kTypeArea, vertices);
    } else if (!area && count < kLineVertices) {
        shapeRules::refuse(this, tr("点数小于2，无法设置触发线，请重新绘制"));
    } else if (area && count < kAreaVertices) {
        shapeRules::refuse(this, tr("点数小于4，无法设置四边形区域，请重新绘制"));
    } else if (!area) {
        shapeRules::refuse(this, tr("点数大于2，无法设置触发线，请重新绘制"));
    }
}

bool QmyParmDialog::confirmOffTheChart(const WallEntry& entry, const QVector<QPointF>& vertices) {
    // A vertex typed or nudged off the chart is most likely a slip, but may be meant.
    const QStringList off = verticesOffTheChart(entry, vertices);
    return off.isEmpty() ||
           MessageBoxes::question(this, tr("设置雷达区域"),
                                  off.join(tr("、")) + tr("在图表范围之外，仍要写入吗？"));
}

void QmyParmDialog::writeShape(const AreaLineKey& key, int type, const QVector<QPointF>& vertices) {
    if (!linkOrComplain())
        return;
    QString refusal;
    std::optional<QVector<QPoint>> wire = shapeRules::toDecimetres(vertices, &refusal);
    if (!wire) {
        shapeRules::refuse(this, refusal);
        return;
    }
    QVector<QPoint> decimetres = *wire;
    if (type != kTypeNone && !confirmOffTheChart(*shape(key), vertices))
        return;
    if (type == kTypeNone)
        decimetres = {QPoint(0, 0), QPoint(0, 0)};
    if (!queue(morvik_Protocol::frame_setArea(key.address, type, key.number, decimetres)))
        return;
    lastWrite = WrittenShape{key, vertices};
    if (type != kTypeNone)
        queue(morvik_Protocol::frame_setLineWidth(key.address, key.number,
                                                  ui->spinBox_width->value()));
}
