/*
 * Shows the site under a transform of one scale with y flipped, so scene coordinates are site
 * metres, and turns mouse input into signals. Index i of poses_, layers_ and markers_ is the same
 * radar. A drag leaves poses_ alone and emits poseDragged; the radar moves once a listener calls
 * setPose. In drawing mode left clicks gather in drawnVertices_, and shapeDrawn hands them over
 * when enough are placed. The background comes from planCache_; axes and preview are painted over
 * everything in viewport pixels.
 */
#include "sitePlanView.h"

#include "radarColors.h"
#include "radarLayer.h"
#include "radarMarker.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtMath>

#include <cmath>

namespace {

// Room to pan around the site, in metres.
constexpr double kSceneReach = 5000;
constexpr double kDimmedOpacity = 0.35;
constexpr double kTickSpacingPixels = 80;
constexpr double kFitMargin = 1.1;
constexpr double kZoomPerDegree = 1.0015;

// 1, 2 or 5 times a power of ten: the step of the axes' ticks.
double tickStep(double metresPerSpacing) {
    // At 20 pixels a metre a spacing of 80 pixels is 4 m: the power is 1, factors 1 and 2 fall
    // short, and 5 m is taken.
    const double power = std::pow(10.0, std::floor(std::log10(metresPerSpacing)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= metresPerSpacing)
            return factor * power;
    }
    return 10 * power;
}

double roundTo(double value, double step) {
    return std::round(value / step) * step;
}

// A heading in (-180, 180].
double normalisedHeading(double degrees) {
    // fmod keeps the sign and stays within 360 either way, so one correction is enough: 270
    // becomes -90, and -180 becomes 180.
    double heading = std::fmod(degrees, 360.0);
    if (heading > 180)
        heading -= 360;
    else if (heading <= -180)
        heading += 360;
    return heading;
}

} // namespace

SitePlanView::SitePlanView(QWidget* parent)
    : QGraphicsView(parent) {
    auto* scene = new QGraphicsScene(this);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The fixed rectangle gives the hidden scroll bars their range, which panning moves through.
    scene->setSceneRect(-kSceneReach, -kSceneReach, 2 * kSceneReach, 2 * kSceneReach);
    setScene(scene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTransformationAnchor(AnchorUnderMouse);
    // Axes and plan are laid out for the whole viewport, so a partial repaint after scrolling
    // would leave old ticks behind.
    setViewportUpdateMode(FullViewportUpdate);
    setMouseTracking(true);
    setTransform(QTransform::fromScale(20, -20)); // y up
}

QString SitePlanView::setPlan(const SitePlan& plan) {
    // The image is read before any member changes: a failed load leaves the earlier plan showing.
    QImageReader reader(plan.imagePath);
    QImage image = reader.read();
    if (image.isNull())
        return plan.imagePath + QStringLiteral(": ") + reader.errorString();
    plan_ = plan;
    planImage_ = image;
    // Zoom and size may be unchanged, so it takes a null cache to make drawBackground build the
    // new picture.
    planCache_ = QPixmap();
    viewport()->update();
    return {};
}

void SitePlanView::addRadar(const QString& name, int family, const SitePose& pose) {
    auto* layer = new RadarLayer(name, family);
    auto* marker = new RadarMarker(name, radarFamilyColor(family));
    scene()->addItem(layer);
    scene()->addItem(marker);
    layers_.append(layer);
    markers_.append(marker);
    poses_.push_back(pose);
    setPose(int(poses_.size()) - 1, pose);
}

void SitePlanView::setPose(int radar, const SitePose& pose) {
    poses_[radar] = pose;
    layers_.at(radar)->setPose(pose);
    markers_.at(radar)->setPose(pose);
}

void SitePlanView::setChosen(int radar) {
    chosen_ = radar;
    for (int i = 0; i < layers_.size(); ++i) {
        const bool dimmed = radar >= 0 && i != radar;
        layers_.at(i)->setOpacity(dimmed ? kDimmedOpacity : 1);
        markers_.at(i)->setOpacity(dimmed ? kDimmedOpacity : 1);
        markers_.at(i)->setChosen(i == radar);
    }
}

QRectF SitePlanView::siteBounds() const {
    if (plan_ && !planImage_.isNull()) {
        // With origin pixel (100, 700), 0.05 m a pixel and an image of 1000 by 800, the left edge
        // is at x = -5 and the top at y = 35. QRectF wants the smallest y, so the height of 40 is
        // taken off: y runs from -5 to 35.
        const QPointF topLeft =
            QPointF(-plan_->originPixel.x(), plan_->originPixel.y()) * plan_->metresPerPixel;
        const QSizeF size = QSizeF(planImage_.size()) * plan_->metresPerPixel;
        return QRectF(topLeft.x(), topLeft.y() - size.height(), size.width(), size.height());
    }
    // Without a plan each radar counts for a square of 10 m; with no radar either, the rectangle
    // stays empty and fitToSite does nothing.
    QRectF bounds;
    for (const SitePose& pose : poses_)
        bounds |= QRectF(pose.x - 5, pose.y - 5, 10, 10);
    return bounds;
}

void SitePlanView::fitToSite() {
    const QRectF bounds = siteBounds();
    if (bounds.isEmpty() || viewport()->width() <= 0 || viewport()->height() <= 0)
        return;
    // The tighter side decides: 50 by 40 m in 1100 by 660 pixels gives 22 and 16.5, and 16.5 / 1.1
    // is 15 pixels a metre.
    const double scale =
        std::min(viewport()->width() / bounds.width(), viewport()->height() / bounds.height()) /
        kFitMargin;
    setTransform(QTransform::fromScale(scale, -scale));
    centerOn(bounds.center());
}

void SitePlanView::startDrawing(int vertices) {
    // Points already placed are dropped, so a call during a drawing restarts it. The mode lasts
    // beyond a finished shape, until a call with 0.
    verticesWanted_ = vertices;
    drawnVertices_.clear();
    viewport()->update();
}

// --- painting -----------------------------------------------------------------------------

void SitePlanView::drawBackground(QPainter* painter, const QRectF&) {
    // The plan's picture is drawn once for each zoom, pan and size of the view; every repaint
    // in between, for the people, only copies it.
    if (planCache_.isNull() ||
        QSizeF(planCache_.size()) / planCache_.devicePixelRatio() != QSizeF(viewport()->size()) ||
        cacheTransform_ != viewportTransform())
        rebuildPlanCache();
    painter->save();
    painter->resetTransform();
    painter->drawPixmap(0, 0, planCache_);
    painter->restore();
}

void SitePlanView::rebuildPlanCache() {
    ++cacheBuilds_;
    cacheTransform_ = viewportTransform();
    // Sharp on a screen of several device pixels to a pixel.
    const qreal ratio = viewport()->devicePixelRatioF();
    planCache_ = QPixmap(viewport()->size() * ratio);
    planCache_.setDevicePixelRatio(ratio);
    planCache_.fill(Qt::white);
    if (!plan_)
        return;
    QPainter painter(&planCache_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // An image pixel in site metres: origin_pixel is (0, 0), rows run down while y runs up.
    const double mpp = plan_->metresPerPixel;
    // Pixel (300, 500) with origin (100, 700) and 0.05 m a pixel lands at (10, 10).
    const QTransform pixelToSite(mpp, 0, 0, -mpp, -plan_->originPixel.x() * mpp,
                                 plan_->originPixel.y() * mpp);
    // The left factor applies first: image pixel to site, then site to viewport.
    painter.setTransform(pixelToSite * cacheTransform_);
    painter.drawImage(QPointF(0, 0), planImage_);
}

void SitePlanView::drawForeground(QPainter* painter, const QRectF&) {
    painter->save();
    painter->resetTransform();
    paintAxes(painter);
    paintDrawing(painter);
    painter->restore();
}

void SitePlanView::paintAxes(QPainter* painter) const {
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    const double step = tickStep(kTickSpacingPixels / pixelsPerMetre());
    const int height = viewport()->height();
    painter->setPen(QColor(0, 0, 0, 160));
    // The first tick is the first multiple of the step inside the view: from 3.2 with step 5 it is
    // 5. roundTo clears the error that repeated adding leaves, which near zero would print as a
    // tiny fraction.
    for (double x = std::ceil(visible.left() / step) * step; x <= visible.right(); x += step) {
        const int column = mapFromScene(QPointF(x, 0)).x();
        painter->drawLine(column, height, column, height - 6);
        painter->drawText(column + 2, height - 8, QString::number(roundTo(x, step)));
    }
    for (double y = std::ceil(visible.top() / step) * step; y <= visible.bottom(); y += step) {
        const int row = mapFromScene(QPointF(0, y)).y();
        painter->drawLine(0, row, 6, row);
        painter->drawText(8, row - 2, QString::number(roundTo(y, step)));
    }
}

void SitePlanView::paintDrawing(QPainter* painter) const {
    if (!isDrawing() || drawnVertices_.isEmpty())
        return;
    // Vertices are kept in site metres and mapped at each paint, so zooming midway leaves them in
    // place.
    QPolygonF preview;
    for (const QPointF& vertex : drawnVertices_)
        preview << mapFromScene(vertex);
    preview << mapFromScene(cursorSite_);
    // With three corners placed the cursor is the fourth, and the outline closes.
    if (verticesWanted_ == 4 && drawnVertices_.size() == 3)
        preview << preview.first();
    painter->setPen(QPen(Qt::black, 3, Qt::DotLine));
    painter->drawPolyline(preview);
}

// --- the mouse ----------------------------------------------------------------------------

int SitePlanView::markerAt(const QPoint& viewPoint) const {
    for (int i = 0; i < int(poses_.size()); ++i) {
        const QPointF centre = mapFromScene(QPointF(poses_.at(i).x, poses_.at(i).y));
        if (QLineF(centre, viewPoint).length() <= RadarMarker::kRingRadius + 2)
            return i;
    }
    return -1;
}

bool SitePlanView::onChosenHandle(const QPoint& viewPoint) const {
    if (chosen_ < 0)
        return false;
    const SitePose& pose = poses_.at(chosen_);
    const QPointF handle =
        mapFromScene(QPointF(pose.x, pose.y)) + RadarMarker::handleOffset(pose.headingDeg);
    return QLineF(handle, viewPoint).length() <= RadarMarker::kHandleRadius + 2;
}

void SitePlanView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    if (isDrawing()) {
        drawnVertices_.append(mapToScene(event->pos()));
        if (drawnVertices_.size() == verticesWanted_) {
            // A listener may call startDrawing, which clears the member, so a copy is emitted.
            const QVector<QPointF> vertices = drawnVertices_;
            drawnVertices_.clear();
            emit shapeDrawn(vertices);
        }
        viewport()->update();
        return;
    }
    lastDragPoint_ = event->pos();
    const int marker = markerAt(event->pos());
    // The handle is tried before the rings, so another radar's ring beneath it does not take the
    // press. A radar not yet chosen is only reported; moving it takes a second press.
    if (onChosenHandle(event->pos())) {
        drag_ = Drag::Turn;
    } else if (marker >= 0 && marker == chosen_) {
        drag_ = Drag::Move;
    } else if (marker >= 0) {
        emit radarPressed(marker);
    } else {
        drag_ = Drag::Pan;
    }
}

void SitePlanView::mouseMoveEvent(QMouseEvent* event) {
    cursorSite_ = mapToScene(event->pos());
    if (isDrawing())
        viewport()->update();
    dragTo(event->pos());
    QGraphicsView::mouseMoveEvent(event);
}

void SitePlanView::dragTo(const QPoint& viewPoint) {
    if (drag_ == Drag::Pan) {
        const QPoint delta = viewPoint - lastDragPoint_;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
        lastDragPoint_ = viewPoint;
        return;
    }
    if (drag_ == Drag::None || chosen_ < 0)
        return;
    SitePose pose = poses_.at(chosen_);
    const QPointF site = mapToScene(viewPoint);
    if (drag_ == Drag::Move) {
        pose.x = roundTo(site.x(), 0.01);
        pose.y = roundTo(site.y(), 0.01);
    } else {
        const QPointF look = site - QPointF(pose.x, pose.y);
        // Site y runs up, so a cursor up and to the left in equal parts gives 135 degrees.
        pose.headingDeg =
            roundTo(normalisedHeading(qRadiansToDegrees(std::atan2(look.y(), look.x()))), 0.1);
    }
    emit poseDragged(chosen_, pose);
}

void SitePlanView::mouseReleaseEvent(QMouseEvent* event) {
    drag_ = Drag::None;
    QGraphicsView::mouseReleaseEvent(event);
}

void SitePlanView::wheelEvent(QWheelEvent* event) {
    // A wheel notch of 120 gives about 1.2, and -120 its inverse, so a notch back undoes one
    // forward.
    const double factor = std::pow(kZoomPerDegree, event->angleDelta().y());
    scale(factor, factor);
    event->accept();
}

void SitePlanView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isDrawing()) {
        drawnVertices_.clear();
        viewport()->update();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
