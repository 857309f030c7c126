#pragma once

#include "chartClasses.h"
#include "textLabelPainter.h"

#include <QChartView>
#include <QList>
#include <QPixmap>
#include <QPointF>

class QGraphicsItem;

// The chart view of the main window. It reports every mouse move and every mouse release in
// chart values, whatever the mode; the receivers decide whether it matters.
//
// Most of the chart (its frame, axes, grid and labels, the outlines and corners of the areas
// and lines) changes only when an axis, a series, the series on the chart or the size change,
// while the targets' tracks and labels change with every report. Once told which items move
// (setLiveLayer), the view paints the rest once into a still picture and, at every repaint,
// copies that picture and paints only the moving items over it. A change of an axis's range,
// direction, ticks or visibility, of a series' points, pen, colours, markers or visibility, of
// the series on the chart, of the plot area or of the size makes the picture stale, and the next
// paint makes it again; whoever changes anything else of the still items says so
// (invalidateStillPicture).
class plot_view : public QChartView {
    Q_OBJECT
public:
    explicit plot_view(QChart* chart, QWidget* parent = nullptr);

    // The chart's child items with a z value of at least lowestZ, and only they, move with the
    // reports; they have no children of their own. Until this is called, every paint paints
    // the whole scene.
    void setLiveLayer(qreal lowestZ);
    // Paints the whole scene at every paint from now on (false), or the still picture and the
    // live layer over it (true, the default once a live layer is set).
    void setStillPictureUsed(bool used);
    // Whether the next paint may copy the still picture rather than paint it again.
    bool hasStillPicture() const;

public slots:
    void invalidateStillPicture() { stillPictureValid_ = false; }

signals:
    void CursorMove(const QPointF& point);
    void PointChange(const QPointF& point);
    // A paint of the chart has ended. Emitted for whoever measures what the screen shows and
    // when; it costs nothing while nobody is connected.
    void painted();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF chartValueAt(const QPoint& viewPosition) const;
    bool isLive(const QGraphicsItem* item) const;
    void paintStillPicture();
    void watchChartContents();
    void paintLiveLayer(QPainter& painter);

    bool stillPictureUsed_ = false;
    qreal liveZ_ = 0;
    bool stillPictureValid_ = false;
    QPixmap stillPicture_;
    QList<QAbstractSeries*> stillSeries_; // the series the still picture shows
    TextLabelPainter labels_;
};
