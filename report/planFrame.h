#pragma once

#include <QPointF>
#include <QString>

// The frame of a picture drawn at scale in metres, as the console's chart shows a radar's
// coordinates: X to the right, Y up, one scale on both axes, a grid at round steps with its
// numbers, the axes through 0 drawn darker.
class PlanFrame {
public:
    // Spans the bounds, padded by a metre and out to whole grid steps, on the largest scale that
    // fits `maxWidthPx` by `maxHeightPx`.
    PlanFrame(double left, double right, double bottom, double top, double maxWidthPx,
              double maxHeightPx);

    double x(double metres) const;
    double y(double metres) const;
    QPointF pixel(const QPointF& metres) const { return QPointF(x(metres.x()), y(metres.y())); }
    double scale() const { return scale_; } // pixels per metre on both axes
    double width() const;
    double height() const;

    // "<svg class=... width=... height=... viewBox=...>", to be closed by the caller.
    QString svgOpening(const QString& cssClass) const;
    QString grid() const;

private:
    double left, right, bottom, top, step;
    double scale_;
};
