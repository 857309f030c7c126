#pragma once

#include "chartClasses.h"

#include <QPointF>
#include <QPointer>
#include <QVector>

// One shape to preview: its area/line number (its colour) and its vertices in metres; an area's
// outline is closed, a line's is not.
struct PreviewShape {
    int number = 0;
    bool isArea = false;
    QVector<QPointF> points;
};

// Shapes that are not the radar's, such as those of a configuration file under review, shown as
// dashed outlines over the chart's own series for as long as this object lives.
class ShapePreview {
public:
    ShapePreview(QChart* chart, const QVector<PreviewShape>& shapes);
    ~ShapePreview();
    ShapePreview(const ShapePreview&) = delete;
    ShapePreview& operator=(const ShapePreview&) = delete;

    // The dashed outlines on the chart, one per shape with vertices.
    const QVector<QLineSeries*>& outlines() const { return series; }

private:
    QPointer<QChart> chart; // owns the outlines; gone first when the window closes
    QVector<QLineSeries*> series;
};
