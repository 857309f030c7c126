/*
 * Draws one radar's marker at a fixed pixel size: setPose places the item in the scene and keeps
 * the pose, from which paint derives the two direction lines. handleOffset also serves the view's
 * hit test, so the handle is caught where it is drawn.
 */
#include "radarMarker.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr double kHandleDistance = 40;
constexpr double kTickLength = 14;
constexpr double kExtent = 60;

// A direction in the site as one in the view's pixels, whose rows run downwards.
QPointF onScreen(const QPointF& siteDirection) {
    return {siteDirection.x(), -siteDirection.y()};
}

} // namespace

RadarMarker::RadarMarker(const QString& name, const QColor& colour)
    : name_(name)
    , colour_(colour) {
    // The view flips y, but this flag keeps the item in plain pixels with rows downwards, hence
    // onScreen.
    setFlag(ItemIgnoresTransformations);
    setZValue(10);
}

void RadarMarker::setPose(const SitePose& pose) {
    pose_ = pose;
    setPos(pose.x, pose.y);
    update();
}

void RadarMarker::setChosen(bool chosen) {
    chosen_ = chosen;
    update();
}

QPointF RadarMarker::handleOffset(double headingDeg) {
    // A heading of 90 degrees gives (0, 1) in the site and (0, -40) here: straight up.
    const double h = qDegreesToRadians(headingDeg);
    return onScreen({std::cos(h), std::sin(h)}) * kHandleDistance;
}

QRectF RadarMarker::boundingRect() const {
    // The name may run to the right.
    return QRectF(-kExtent, -kExtent, 4 * kExtent, 2 * kExtent);
}

void RadarMarker::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF handle = handleOffset(pose_.headingDeg);
    // Taken through toSite and not from the heading alone, so that mirroring shows in the tick.
    const QPointF xAxis = onScreen(pose_.toSite({1, 0}) - pose_.toSite({0, 0})) * kTickLength;
    painter->setPen(QPen(colour_, chosen_ ? 3 : 2));
    painter->drawLine(QPointF(), handle);
    painter->drawLine(QPointF(), xAxis);
    painter->setBrush(chosen_ ? colour_ : QColor(Qt::white));
    painter->drawEllipse(QPointF(), kRingRadius, kRingRadius);
    painter->setBrush(Qt::white);
    painter->drawEllipse(handle, kHandleRadius, kHandleRadius);
    QFont font = painter->font();
    font.setBold(chosen_);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QPointF(kRingRadius + 4, kRingRadius + 14), name_);
}
