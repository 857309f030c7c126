#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QGraphicsView;

// Repaints a graphics view at a fixed rate instead of after every change of its scene. The chart
// changes with every report, up to some eighty times a second with four radars, and painting
// its tracks and markers costs far more than changing them; shown together at a steady rate,
// the changes look the same and cost a fraction. Resizing and exposing still repaint at once.
//
// Changes that are costly to apply can be held back by their owner until the pacer announces
// the next repaint with aboutToRepaint; a receiver that then changes the scene calls
// noteChange, so that this very repaint shows it.
class RepaintPacer : public QObject {
    Q_OBJECT
public:
    // Becomes a child of the view.
    RepaintPacer(QGraphicsView* view, std::chrono::milliseconds interval);

    // Makes the coming repaint decision count the scene as changed. The scene itself reports
    // a change only once control returns to the event loop, too late for a change made while
    // aboutToRepaint is handled.
    void noteChange() { sceneChanged_ = true; }

signals:
    // The moment to apply held-back changes: a repaint follows if the scene changed.
    void aboutToRepaint();

public slots:
    // Repaints the view if its scene changed since it was last painted whole; run by the timer.
    void repaintIfChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGraphicsView* view_;
    QTimer timer_;
    bool sceneChanged_ = false;
};
