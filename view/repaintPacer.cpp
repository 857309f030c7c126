#include "repaintPacer.h"

#include <QGraphicsScene>
#include <QGraphicsView>

RepaintPacer::RepaintPacer(QGraphicsView* view, std::chrono::milliseconds interval)
    : QObject(view)
    , view_(view) {
    view_->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    connect(view_->scene(), &QGraphicsScene::changed, this, [this] { sceneChanged_ = true; });
    connect(&timer_, &QTimer::timeout, this, &RepaintPacer::repaintIfChanged);
    timer_.start(interval);
}

void RepaintPacer::repaintIfChanged() {
    emit aboutToRepaint();
    if (!sceneChanged_)
        return;
    sceneChanged_ = false;
    view_->viewport()->update();
}
