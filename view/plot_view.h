#pragma once

#include "chartClasses.h"

#include <QChartView>
#include <QPointF>

// The chart view of the main window. It reports every mouse move and every mouse release in
// chart values, whatever the mode; the receivers decide whether it matters.
class plot_view : public QChartView {
    Q_OBJECT
public:
    explicit plot_view(QChart* chart, QWidget* parent = nullptr);

signals:
    void CursorMove(const QPointF& point);
    void PointChange(const QPointF& point);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF chartValueAt(const QPoint& viewPosition) const;
};
