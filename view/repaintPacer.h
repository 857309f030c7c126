#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QGraphicsView;

// Repaints a graphics view at a fixed rate instead of after every change of its scene. The chart
// changes with every report, up to some eighty times a second with four radars, and painting
// its tracks and markers costs far more than changing them; shown together at a steady rate,
// the changes look the same and cost a fraction. Resizing and exposing still repaint at once.
class RepaintPacer : public QObject {
    Q_OBJECT
public:
    // Becomes a child of the view.
    RepaintPacer(QGraphicsView* view, std::chrono::milliseconds interval);

public slots:
    // Repaints the view if its scene changed since the last repaint; run by the timer.
    void repaintIfChanged();

private:
    QGraphicsView* view_;
    QTimer timer_;
    bool sceneChanged_ = false;
};
