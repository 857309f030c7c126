#include "plot_view.h"

#include "chartClasses.h"
#include <QMouseEvent>

plot_view::plot_view(QChart* chart, QWidget* parent)
    : QChartView(chart, parent) {
    // The rubber band of a shape being drawn follows the cursor with no button held.
    setMouseTracking(true);
}

void plot_view::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    emit CursorMove(chartValueAt(event->pos()));
}

void plot_view::mouseReleaseEvent(QMouseEvent* event) {
    QChartView::mouseReleaseEvent(event);
    emit PointChange(chartValueAt(event->pos()));
}

QPointF plot_view::chartValueAt(const QPoint& viewPosition) const {
    return chart()->mapToValue(chart()->mapFromScene(mapToScene(viewPosition)));
}
