/*
 * A chart view that can avoid drawing the whole scene on each paint. Once a live layer is set,
 * paintEvent copies a cached picture of everything still and paints just the live items over it,
 * which are the chart's direct children from a given z value up. The picture is made anew when
 * hasStillPicture finds it stale, after a signal that watchChartContents connected or when the
 * size, pixel ratio or list of series differs. Mouse moves and releases are also reported as chart
 * values.
 */
#include "plot_view.h"

#include "chartClasses.h"

#include <QAbstractSeries>
#include <QChart>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QStyleOptionGraphicsItem>
#include <QValueAxis>
#include <QXYSeries>

plot_view::plot_view(QChart* chart, QWidget* parent)
    : QChartView(chart, parent) {
    // The rubber band of a shape being drawn follows the cursor with no button held.
    setMouseTracking(true);
    // The plot area can move without a resize of the view, for example when the axis labels grow
    // wider.
    connect(chart, &QChart::plotAreaChanged, this, &plot_view::invalidateStillPicture);
}

void plot_view::setLiveLayer(qreal lowestZ) {
    liveZ_ = lowestZ;
    setStillPictureUsed(true);
}

void plot_view::setStillPictureUsed(bool used) {
    stillPictureUsed_ = used;
    // Releases the old pixmap, which would otherwise take up memory while no still picture is
    // used.
    stillPicture_ = QPixmap();
    invalidateStillPicture();
    viewport()->update();
}

void plot_view::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    emit CursorMove(chartValueAt(event->pos()));
}

void plot_view::mouseReleaseEvent(QMouseEvent* event) {
    QChartView::mouseReleaseEvent(event);
    emit PointChange(chartValueAt(event->pos()));
}

// Goes from view pixels through scene coordinates to the chart's own, which mapToValue expects,
// and from there to axis values.
QPointF plot_view::chartValueAt(const QPoint& viewPosition) const {
    return chart()->mapToValue(chart()->mapFromScene(mapToScene(viewPosition)));
}

void plot_view::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    invalidateStillPicture();
}

void plot_view::paintEvent(QPaintEvent* event) {
    if (!stillPictureUsed_) {
        QChartView::paintEvent(event);
    } else {
        // A paint caused by a live item alone skips this and costs one pixmap copy plus the live
        // items.
        if (!hasStillPicture())
            paintStillPicture();
        QPainter painter(viewport());
        painter.drawPixmap(0, 0, stillPicture_);
        paintLiveLayer(painter);
    }
    emit painted();
}

// Hiding a live item hides its children too, and paintLiveLayer paints none of them, so a live
// item has to draw itself in full.
bool plot_view::isLive(const QGraphicsItem* item) const {
    return item->parentItem() == chart() && item->zValue() >= liveZ_;
}

bool plot_view::hasStillPicture() const {
    // The pixmap is measured in device pixels: a viewport of 800 by 600 at ratio 1.5 needs 1200 by
    // 900.
    const qreal ratio = viewport()->devicePixelRatioF();
    // Adding or removing a series emits nothing: the list of series is compared instead.
    return stillPictureValid_ && stillPicture_.devicePixelRatio() == ratio &&
           stillPicture_.size() == viewport()->size() * ratio && chart()->series() == stillSeries_;
}

void plot_view::paintStillPicture() {
    // Runs for each new picture, so that series and axes added since the last one are watched too.
    watchChartContents();
    stillSeries_ = chart()->series();
    const qreal ratio = viewport()->devicePixelRatioF();
    stillPicture_ = QPixmap(viewport()->size() * ratio);
    stillPicture_.setDevicePixelRatio(ratio);
    // What the viewport fills itself with before a paint of the whole scene.
    stillPicture_.fill(viewport()->palette().color(viewport()->backgroundRole()));
    // The scene renders every visible item: the live ones are hidden while it does.
    QList<QGraphicsItem*> hidden;
    for (QGraphicsItem* item : chart()->childItems()) {
        // Items hidden already are not collected, or the loop at the end would show them.
        if (isLive(item) && item->isVisible()) {
            item->hide();
            hidden << item;
        }
    }
    {
        // The enclosing block ends this painter before the items are shown again and the pixmap is
        // used.
        QPainter painter(&stillPicture_);
        painter.setRenderHints(renderHints());
        scene()->render(&painter, QRectF(QPointF(), QSizeF(viewport()->size())),
                        mapToScene(viewport()->rect()).boundingRect());
    }
    for (QGraphicsItem* item : qAsConst(hidden))
        item->show();
    stillPictureValid_ = true;
}

namespace {

// Connects each of the sender's signals to the receiver's slot once, however often it is asked.
template <typename Sender, typename Receiver, typename Slot, typename... Signals>
void connectOnce(const Sender* sender, Receiver* receiver, Slot slot, Signals... signal) {
    (static_cast<void>(QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection)),
     ...);
}

} // namespace

// May run any number of times, since a unique connection is made once; that works for a member
// function as the slot, but not for a lambda. Any further property that shows in the still picture
// needs its signal connected here, or the picture keeps the old look.
void plot_view::watchChartContents() {
    // Everything in the still picture that can change without a resize or a new series.
    const auto invalidate = &plot_view::invalidateStillPicture;
    for (QAbstractAxis* axis : chart()->axes()) {
        connectOnce(axis, this, invalidate, &QAbstractAxis::reverseChanged,
                    &QAbstractAxis::visibleChanged, &QAbstractAxis::gridVisibleChanged,
                    &QAbstractAxis::labelsVisibleChanged);
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            connectOnce(values, this, invalidate, &QValueAxis::rangeChanged,
                        &QValueAxis::tickCountChanged, &QValueAxis::labelFormatChanged);
    }
    for (QAbstractSeries* series : chart()->series()) {
        connectOnce(series, this, invalidate, &QAbstractSeries::visibleChanged,
                    &QAbstractSeries::opacityChanged);
        // A scatter series is an XY series too, so it gets these connections as well as its own
        // below.
        if (auto* xy = qobject_cast<QXYSeries*>(series))
            connectOnce(xy, this, invalidate, &QXYSeries::pointReplaced, &QXYSeries::pointRemoved,
                        &QXYSeries::pointAdded, &QXYSeries::pointsReplaced,
                        &QXYSeries::pointsRemoved, &QXYSeries::penChanged,
                        &QXYSeries::colorChanged);
        if (auto* scatter = qobject_cast<QScatterSeries*>(series))
            connectOnce(scatter, this, invalidate, &QScatterSeries::colorChanged,
                        &QScatterSeries::borderColorChanged, &QScatterSeries::markerShapeChanged,
                        &QScatterSeries::markerSizeChanged);
    }
}

void plot_view::paintLiveLayer(QPainter& painter) {
    // What the scene does for each item it paints, for the live items, in their stacking order.
    painter.setRenderHints(renderHints());
    const QTransform toViewport = viewportTransform();
    for (QGraphicsItem* item : chart()->childItems()) {
        if (!isLive(item) || !item->isVisible())
            continue;
        QStyleOptionGraphicsItem option;
        option.state = item->isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
        option.exposedRect = item->boundingRect();
        option.rect = option.exposedRect.toAlignedRect();
        // An item may change the pen, brush or transform, so each one starts from the same saved
        // state.
        painter.save();
        painter.setWorldTransform(item->deviceTransform(toViewport));
        const auto* label = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item);
        // Text labels are offered to labels_ first; if its paint returns false, the item paints
        // itself like the others.
        if (!label || !labels_.paint(painter, *label))
            item->paint(&painter, &option, viewport());
        painter.restore();
    }
    // Has to follow the loop, as only then has every visible live label been offered to labels_.
    labels_.forgetUnpainted();
}
