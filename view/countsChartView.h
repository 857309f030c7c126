#pragma once

#include "chartClasses.h"

#include <QChartView>
#include <QPoint>
#include <QPointF>
#include <QString>

// A chart of counts against time: a time axis below and a count axis on the left, to which the
// owner attaches its line series. It follows the newest time given (showLatest) across a window
// of fixed length, until the engineer zooms the time axis with the wheel or pans it by dragging;
// double-clicking, or follow(), makes it follow again. Hovering shows the series, time and count
// of the point nearest to the pointer.
class CountsChartView : public QChartView {
    Q_OBJECT
public:
    explicit CountsChartView(qint64 windowMs, QWidget* parent = nullptr);

    QDateTimeAxis* timeAxis() const { return timeAxis_; }
    QValueAxis* countAxis() const { return countAxis_; }
    bool isFollowing() const { return following_; }

    // Shows the window that ends at latestMs while following; otherwise remembers it for when
    // the view follows again.
    void showLatest(qint64 latestMs);
    // Counts from 0 to at least highest, in whole steps, with as many ticks as the plot's height
    // can name.
    void showCountsUpTo(quint32 highest);
    // What hovering at this position of the view shows: the nearest point of a series within a
    // few pixels, or nothing.
    QString hoverText(QPoint position) const;

public slots:
    void follow();

signals:
    void followingChanged(bool following);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setTimeRange(qreal fromMs, qreal toMs);
    void stopFollowing();
    qreal timeAt(QPoint position) const;
    qreal msPerPixel() const;

    qint64 windowMs_;
    QDateTimeAxis* timeAxis_;
    QValueAxis* countAxis_;
    quint32 highest_ = 0; // the count the axis was last asked to show
    bool following_ = true;
    qint64 latestMs_;
    bool dragging_ = false;
    QPoint dragFrom_;
};
