/*
 * Turns each shape that has points into a dashed line series on the chart, and takes those series
 * off again on destruction.
 */
#include "shapePreview.h"

#include "colorTable.h"

#include <QChart>
#include <QLineSeries>
#include <QPen>

namespace {

QPen dashedPen(int number) {
    // The remainder wraps numbers past the end of the table back to its start.
    QPen pen(QColor(color_list[static_cast<std::size_t>(number) % color_list.size()]));
    pen.setWidth(2);
    pen.setStyle(Qt::DashLine);
    return pen;
}

} // namespace

ShapePreview::ShapePreview(QChart* chart, const QVector<PreviewShape>& shapes)
    : chart(chart) {
    for (const PreviewShape& shape : shapes) {
        if (shape.points.isEmpty())
            continue;
        auto* outline = new QLineSeries(chart);
        QVector<QPointF> points = shape.points;
        // Repeating the first vertex closes the outline: A, B, C is drawn as A, B, C, A.
        if (shape.isArea)
            points.append(points.first());
        outline->replace(points);
        outline->setPen(dashedPen(shape.number));
        chart->addSeries(outline);
        // Drawn in the chart's own coordinates, whatever axes the chart's other series use.
        for (QAbstractAxis* axis : chart->axes())
            outline->attachAxis(axis);
        series.append(outline);
    }
}

ShapePreview::~ShapePreview() {
    // A chart destroyed earlier has taken its child outlines with it, leaving only dangling
    // pointers here.
    if (!chart)
        return;
    for (QLineSeries* outline : series) {
        chart->removeSeries(outline);
        delete outline;
    }
}
