#pragma once

#include "sitePose.h"

#include <QColor>
#include <QGraphicsItem>
#include <QString>

// Where a radar stands: a ring at its position with its name, a line the way it looks ending in
// the handle that turns it, and a short tick along its x axis (to the left for a mirrored
// radar). Drawn in the view's pixels, so that it keeps its size at every zoom.
class RadarMarker : public QGraphicsItem {
public:
    RadarMarker(const QString& name, const QColor& colour);

    void setPose(const SitePose& pose);
    void setChosen(bool chosen);

    // Where the ring and the handle are, in the marker's pixels around its position.
    static QPointF handleOffset(double headingDeg);
    static constexpr double kRingRadius = 8;
    static constexpr double kHandleRadius = 6;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString name_;
    QColor colour_;
    SitePose pose_;
    bool chosen_ = false;
};
