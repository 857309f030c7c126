// The chart view's repaint pacing: changes of the scene are shown by the next paced repaint,
// never by a repaint of their own.

#include "paintCounter.h"
#include "repaintPacer.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr int kTimeoutMs = 10000;

// A shown view of a scene with one item.
struct PacedView {
    explicit PacedView(std::chrono::milliseconds interval)
        : view(&scene)
        , item(scene.addRect(0, 0, 10, 10))
        , pacer(new RepaintPacer(&view, interval))
        , counter(view.viewport()) {
        scene.setSceneRect(0, 0, 200, 200);
        view.resize(240, 240);
        view.show();
    }
    // Waits until the view is shown and has painted, then counts paints from zero.
    bool settled() {
        if (!QTest::qWaitForWindowExposed(&view) ||
            !QTest::qWaitFor([this] { return counter.paints > 0; }, kTimeoutMs))
            return false;
        QCoreApplication::processEvents();
        counter.paints = 0;
        return true;
    }
    QGraphicsScene scene;
    QGraphicsView view;
    QGraphicsRectItem* item;
    RepaintPacer* pacer;
    PaintCounter counter;
};

} // namespace

class tst_repaint_pacer : public QObject {
    Q_OBJECT

private slots:
    void sceneChangesWaitForThePacedRepaint() {
        PacedView paced(1h); // the timer never fires during the test
        QVERIFY(paced.settled());

        for (int step = 1; step <= 20; ++step) {
            paced.item->setPos(step * 5, step * 5);
            QCoreApplication::processEvents();
        }
        QCOMPARE(paced.counter.paints, 0);

        paced.pacer->repaintIfChanged();
        QTRY_COMPARE_WITH_TIMEOUT(paced.counter.paints, 1, kTimeoutMs);
        paced.pacer->repaintIfChanged(); // nothing changed since
        QCoreApplication::processEvents();
        QCOMPARE(paced.counter.paints, 1);
    }

    void changesHeldBackUntilTheTickAreShownByItsRepaint() {
        PacedView paced(1h);
        QVERIFY(paced.settled());
        QPointF heldBack(60, 60);
        QObject::connect(paced.pacer, &RepaintPacer::aboutToRepaint, [&] {
            if (paced.item->pos() != heldBack) {
                paced.item->setPos(heldBack);
                paced.pacer->noteChange();
            }
        });

        paced.pacer->repaintIfChanged();
        QTRY_COMPARE_WITH_TIMEOUT(paced.counter.paints, 1, kTimeoutMs);
        QCOMPARE(paced.item->pos(), heldBack);
        // The scene reports that change later; the paint has shown it, so no tick repaints again.
        QCoreApplication::processEvents();
        paced.pacer->repaintIfChanged();
        QCoreApplication::processEvents();
        QCOMPARE(paced.counter.paints, 1);
    }

    void aChangeIsShownByTheTimer() {
        PacedView paced(40ms);
        QVERIFY(paced.settled());
        paced.item->setPos(50, 50);
        QTRY_VERIFY_WITH_TIMEOUT(paced.counter.paints > 0, kTimeoutMs);
    }
};

QTEST_MAIN(tst_repaint_pacer)
#include "tst_repaint_pacer.moc"
