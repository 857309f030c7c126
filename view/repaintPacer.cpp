#include "repaintPacer.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>

RepaintPacer::RepaintPacer(QGraphicsView* view, std::chrono::milliseconds interval)
    : QObject(view)
    , view_(view) {
    view_->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    view_->viewport()->installEventFilter(this);
    connect(view_->scene(), &QGraphicsScene::changed, this, [this] { sceneChanged_ = true; });
    connect(&timer_, &QTimer::timeout, this, &RepaintPacer::repaintIfChanged);
    // A coarse timer may fire up to a twentieth late, and a busy event loop adds to that.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.start(interval);
}

void RepaintPacer::repaintIfChanged() {
    emit aboutToRepaint();
    if (!sceneChanged_)
        return;
    sceneChanged_ = false;
    view_->viewport()->update();
}

bool RepaintPacer::eventFilter(QObject* watched, QEvent* event) {
    // The scene reports the changes made just before a paced repaint only after it has been
    // asked for, yet before the paint, which shows them: a paint of the whole view leaves no
    // change unshown.
    if (event->type() == QEvent::Paint &&
        (QRegion(view_->viewport()->rect()) - static_cast<QPaintEvent*>(event)->region()).isEmpty())
        sceneChanged_ = false;
    return QObject::eventFilter(watched, event);
}
