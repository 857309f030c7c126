/*
 * Plots counts against time, with following_ deciding what moves the time axis. While it is set,
 * showLatest slides the window to the newest time; the wheel and dragging clear it and set the
 * range themselves, and follow() sets it again and returns to latestMs_, which is kept up to date
 * meanwhile. Zooming and hovering both turn the pointer's position into a time through timeAt. The
 * count axis is fitted apart from this, from the highest count and the plot's height, and again
 * whenever the plot area changes.
 */
#include "countsChartView.h"

#include "seriesPoints.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QMouseEvent>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kShortestSpanMs = 5000;
constexpr qreal kZoomPerNotch = 0.8; // the span shrinks to this share per wheel notch
constexpr int kWheelNotch = 120;
constexpr qreal kHoverReach = 8; // pixels from the pointer to a point it names
constexpr int kCountTicks = 6;   // at most, in a plot high enough
// The room a count label needs between two ticks, in label heights; with less the axis would
// show "..." instead of the numbers.
constexpr qreal kLabelRoom = 1.5;

qreal timeOf(const QDateTime& time) {
    return qreal(time.toMSecsSinceEpoch());
}

QPoint globalPointer(const QMouseEvent* event) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return event->globalPos();
#else
    return event->globalPosition().toPoint();
#endif
}

} // namespace

CountsChartView::CountsChartView(qint64 windowMs, QWidget* parent)
    : QChartView(new QChart, parent)
    , windowMs_(windowMs)
    , timeAxis_(new QDateTimeAxis(this))
    , countAxis_(new QValueAxis(this))
    , latestMs_(QDateTime::currentMSecsSinceEpoch()) {
    QChart* plot = chart();
    // The panel names the series beside the chart, in a legend that scrolls.
    plot->legend()->hide();
    plot->setMargins(QMargins(4, 4, 4, 4));
    plot->setBackgroundRoundness(0);
    timeAxis_->setFormat(QStringLiteral("hh:mm:ss"));
    timeAxis_->setTickCount(6);
    countAxis_->setLabelFormat(QStringLiteral("%d"));
    plot->addAxis(timeAxis_, Qt::AlignBottom);
    plot->addAxis(countAxis_, Qt::AlignLeft);
    showCountsUpTo(0);
    showLatest(latestMs_);
    // A plot made lower or higher gets fewer or more ticks.
    connect(plot, &QChart::plotAreaChanged, this, [this] { showCountsUpTo(highest_); });
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
}

void CountsChartView::showLatest(qint64 latestMs) {
    latestMs_ = latestMs;
    if (following_)
        setTimeRange(qreal(latestMs - windowMs_), qreal(latestMs));
}

void CountsChartView::showCountsUpTo(quint32 highest) {
    // Stored before the axis is touched, since plotAreaChanged calls this method again with
    // highest_.
    highest_ = highest;
    // As many ticks as the plot has room to name, up to kCountTicks.
    const qreal labelHeight = QFontMetricsF(countAxis_->labelsFont()).height();
    const qreal plotHeight = chart()->plotArea().height();
    // At least 1, even for a plot without height, because the steps divide the count below.
    const quint32 roomFor = quint32(std::max(1.0, plotHeight / (kLabelRoom * labelHeight)));
    // A plot 200 pixels high with labels of 16 has room for 200 / 24 = 8, so the steps are limited
    // to 5. A highest count of 12 then gives a top of (12 / 5 + 1) * 5 = 15 and ticks at 0, 3, 6,
    // 9, 12 and 15. A count of 15 already gives 20, so the line keeps clear of the upper edge.
    const quint32 steps = std::min<quint32>(kCountTicks - 1, roomFor);
    // Steps of a whole number of people: the top is a multiple of the steps between the ticks.
    const quint32 top = std::max<quint32>(steps, (highest / steps + 1) * steps);
    if (countAxis_->max() != top || countAxis_->tickCount() != int(steps + 1)) {
        countAxis_->setRange(0, top);
        countAxis_->setTickCount(int(steps + 1));
    }
}

void CountsChartView::follow() {
    // Read before the flag is set, so that the signal is sent only for a real change. The flag
    // must be set before showLatest, which otherwise leaves the axis alone.
    const bool changed = !following_;
    following_ = true;
    showLatest(latestMs_);
    if (changed)
        emit followingChanged(true);
}

void CountsChartView::stopFollowing() {
    if (!following_)
        return;
    following_ = false;
    emit followingChanged(false);
}

void CountsChartView::setTimeRange(qreal fromMs, qreal toMs) {
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(fromMs))),
                        QDateTime::fromMSecsSinceEpoch(qint64(std::llround(toMs))));
}

qreal CountsChartView::msPerPixel() const {
    const qreal width = chart()->plotArea().width();
    const qreal span = timeOf(timeAxis_->max()) - timeOf(timeAxis_->min());
    // A plot without width gives 0: timeAt then answers with the start of the axis, and a drag
    // shifts nothing.
    return width > 0 ? span / width : 0;
}

qreal CountsChartView::timeAt(QPoint position) const {
    const QPointF inScene = mapToScene(position);
    const QRectF area = chart()->plotArea();
    return timeOf(timeAxis_->min()) + (inScene.x() - area.left()) * msPerPixel();
}

void CountsChartView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const QPoint at = event->position().toPoint();
    // The time under the pointer stays where it is.
    const qreal anchor = timeAt(at);
    const qreal from = timeOf(timeAxis_->min());
    const qreal to = timeOf(timeAxis_->max());
    // One notch forward (120) gives 0.8, one back gives 1.25, and a fine wheel sending 60 gives
    // about 0.89, so two half notches zoom as far as a whole one.
    const qreal factor = std::pow(kZoomPerNotch, qreal(delta) / kWheelNotch);
    // Zooming out ends at the window's length. The clamp needs windowMs_ to be no less than
    // kShortestSpanMs.
    const qreal span = std::clamp((to - from) * factor, kShortestSpanMs, qreal(windowMs_));
    // The part of the span left of the pointer, kept through the zoom. With the pointer a quarter
    // along 600 s, the range reaches 150 s before it and 450 s after; one notch in makes that 120
    // s and 360 s.
    const qreal share = to > from ? (anchor - from) / (to - from) : 0.5;
    stopFollowing();
    setTimeRange(anchor - share * span, anchor + (1 - share) * span);
    event->accept();
}

void CountsChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QChartView::mousePressEvent(event);
    dragging_ = true;
    dragFrom_ = event->pos();
    event->accept();
}

void CountsChartView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // Dragging right gives a negative shift and so shows earlier times: at 1000 ms per pixel,
        // 30 pixels to the right move the axis back by 30 s. The start moves along with each
        // event, so a shift is never counted twice.
        const qreal shift = (dragFrom_.x() - event->pos().x()) * msPerPixel();
        dragFrom_ = event->pos();
        // A click or a purely vertical drag leaves the view following.
        if (shift != 0) {
            stopFollowing();
            setTimeRange(timeOf(timeAxis_->min()) + shift, timeOf(timeAxis_->max()) + shift);
        }
        event->accept();
        return;
    }
    const QString text = hoverText(event->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPointer(event), text, this);
    QChartView::mouseMoveEvent(event);
}

void CountsChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void CountsChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the double click in place of the second press, so no drag begins here.
    follow();
    event->accept();
}

QString CountsChartView::hoverText(QPoint position) const {
    const QPointF at = mapToScene(position);
    // Starting at the reach leaves out any point farther away than that. Of two points equally
    // near, the later one examined wins.
    qreal nearest = kHoverReach;
    QString text;
    // The reach in pixels becomes one in time, which lets a binary search skip the points too far
    // left or right; the distance in pixels, measured on the chart, then decides among the rest.
    const qreal reachMs = kHoverReach * msPerPixel();
    const qreal pointerMs = timeAt(position);
    for (QAbstractSeries* abstract : chart()->series()) {
        const auto* series = qobject_cast<const QLineSeries*>(abstract);
        // Series of radars not chosen stay in the chart but hidden, and must not be named.
        if (!series || !series->isVisible())
            continue;
        const QVector<QPointF> points = seriesPoints(series);
        // Points are in time order: only those within reach of the pointer's time matter.
        auto candidate = std::lower_bound(points.begin(), points.end(), pointerMs - reachMs,
                                          [](QPointF p, qreal t) { return p.x() < t; });
        for (; candidate != points.end() && candidate->x() <= pointerMs + reachMs; ++candidate) {
            const QPointF shown = chart()->mapToPosition(*candidate, abstract);
            const qreal distance = std::hypot(shown.x() - at.x(), shown.y() - at.y());
            if (distance > nearest)
                continue;
            nearest = distance;
            text = tr("%1\n时间：%2\n计数：%3")
                       .arg(series->name(), QDateTime::fromMSecsSinceEpoch(qint64(candidate->x()))
                                                .toString(QStringLiteral("hh:mm:ss")))
                       .arg(qint64(candidate->y()));
        }
    }
    return text;
}
