// The chart keeps a still picture of what does not move with the reports (frame, axes, grid,
// areas and lines) and paints only the tracks and labels over it at every repaint. Whatever
// changes, the chart must look exactly as a paint of its whole scene makes it look; the still
// picture is painted again after every change of a shape, an axis, the areas shown or the size,
// and after no target report.

#include "chartClasses.h"
#include "myOption.h"
#include "plot_view.h"
#include "viewTestSupport.h"

#include <QCheckBox>
#include <QImage>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

constexpr int kTimeoutMs = 10000;
constexpr QSize kWindowSize(1000, 700);

using Change = std::function<void(TestWindow&)>;

TargetRow target(quint8 id, float x, float y) {
    TargetRow row;
    row.streamNum = 1;
    row.id = id;
    row.x = x;
    row.y = y;
    row.vx = 0.5f;
    row.vy = -1.25f;
    return row;
}

// The targets of radar `address` after `step` reports: each walks a line of its own.
TargetRecord walked(quint16 address, int step) {
    QVector<TargetRow> rows;
    for (quint8 id : {quint8(1), quint8(7), quint8(20)})
        rows << target(id, -15.0f + id + 0.4f * step, 3.0f + id * 0.9f + 0.3f * step);
    return {address, QStringLiteral("2024-05-06 07:08:09.123456"), rows};
}

AreaLineRecord shape(quint8 number, quint8 type, const QVector<QPointF>& points) {
    AreaLineRecord record;
    record.address = 1;
    record.number = number;
    record.type = type;
    for (int i = 0; i < points.size(); ++i)
        record.points[size_t(i)] = points[i];
    return record;
}

template <typename Widget> Widget* optionsChild(TestWindow& window, const char* name) {
    return window.findChild<QmyOption*>()->findChild<Widget*>(QLatin1String(name));
}

} // namespace

Q_DECLARE_METATYPE(Change)

class tst_chart_picture : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsAWholePaintAfterEveryChange_data();
    void looksAsAWholePaintAfterEveryChange();

private:
    QImage picture() { return window->view().chartView()->viewport()->grab().toImage(); }
    QImage wholePaint();
    void report(int step);
    void startDrawing();

    FakeParameterWindow dialog;
    int steps = 0;
};

void tst_chart_picture::init() {
    WindowTest::init();
    window->stopDisplayTick();
    window->resize(kWindowSize);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->openOptions();
    window->view().walls().plotRcvedWall(shape(2, 2, {{1, 1}, {8, 1.5}, {9, 12}, {0.5, 10}}));
    window->view().walls().plotRcvedWall(shape(3, 1, {{-12, 20}, {-2, 24}}));
    steps = 0;
    for (int step = 0; step < 30; ++step)
        report(step);
}

void tst_chart_picture::startDrawing() {
    // The parameter dialog in plot mode, drawing area 5 of radar 1, its first corner placed.
    dialog.plotMode = true;
    dialog.drawnShape = {1, 5};
    window->_paramDialog = &dialog;
    window->view().walls().add_wall({1, 5});
    window->view().walls().do_plot_point({-10, 5});
}

void tst_chart_picture::cleanup() {
    window->_paramDialog = nullptr;
    WindowTest::cleanup();
}

void tst_chart_picture::report(int step) {
    window->view().do_plot_radars(walked(1, step));
    window->view().do_plot_radars(walked(2, step + 40));
    window->view().showPendingTargets();
    steps = step + 1;
}

QImage tst_chart_picture::wholePaint() {
    window->view().chartView()->setStillPictureUsed(false);
    const QImage whole = picture();
    window->view().chartView()->setStillPictureUsed(true);
    return whole;
}

void tst_chart_picture::looksAsAWholePaintAfterEveryChange_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("stale");
    QTest::addColumn<bool>("drawing"); // the change comes while an area is being drawn

    QTest::newRow("target report")
        << Change([this](TestWindow&) { report(steps); }) << false << false;
    QTest::newRow("more info, then a report") << Change([this](TestWindow& w) {
        optionsChild<QCheckBox>(w, "checkBox_showMore")->click();
        report(steps);
    }) << false << false;
    QTest::newRow("area numbers hidden") << Change([](TestWindow& w) {
        optionsChild<QCheckBox>(w, "checkBox_showAreaNum")->click();
    }) << false << false;
    QTest::newRow("shape added") << Change([](TestWindow& w) {
        w.view().walls().plotRcvedWall(shape(4, 1, {{5, 25}, {15, 22}}));
    }) << true << false;
    QTest::newRow("shape changed") << Change([](TestWindow& w) {
        w.view().walls().plotRcvedWall(shape(2, 2, {{2, 2}, {10, 2}, {10, 9}, {2, 9}}));
    }) << true << false;
    QTest::newRow("shapes removed")
        << Change([](TestWindow& w) { w.view().walls().do_main_clearWall(); }) << true << false;
    QTest::newRow("corner placed with the mouse") << Change([](TestWindow& w) {
        w.view().walls().do_plot_point({-4, 8});
    }) << true << true;
    QTest::newRow("rubber band follows the cursor") << Change([](TestWindow& w) {
        w.view().walls().do_plot_wall2({-4, 8});
    }) << true << true;
    QTest::newRow("x range") << Change([](TestWindow& w) {
        optionsChild<QSpinBox>(w, "spinBox_X")->setValue(12);
    }) << true << false;
    QTest::newRow("y range") << Change([](TestWindow& w) {
        optionsChild<QSpinBox>(w, "spinBox_Y")->setValue(40);
    }) << true << false;
    QTest::newRow("x mirrored") << Change([](TestWindow& w) {
        optionsChild<QCheckBox>(w, "checkBox_Xreverse")->click();
    }) << true << false;
    QTest::newRow("y mirrored") << Change([](TestWindow& w) {
        optionsChild<QCheckBox>(w, "checkBox_Yreverse")->click();
    }) << true << false;
    QTest::newRow("areas hidden") << Change([](TestWindow& w) {
        optionsChild<QCheckBox>(w, "checkBox_ShowArea")->click();
    }) << true << false;
    QTest::newRow("resize") << Change([](TestWindow& w) { w.resize(kWindowSize + QSize(150, 90)); })
                            << true << false;
}

void tst_chart_picture::looksAsAWholePaintAfterEveryChange() {
    QFETCH(Change, change);
    QFETCH(bool, stale);
    QFETCH(bool, drawing);
    if (drawing)
        startDrawing();
    QCOMPARE(picture(), wholePaint());
    const QImage before = picture(); // paints the still picture again after the whole paint
    QVERIFY(window->view().chartView()->hasStillPicture());

    change(*window);
    if (stale) {
        QTRY_VERIFY_WITH_TIMEOUT(!window->view().chartView()->hasStillPicture(), kTimeoutMs);
    } else {
        // Whatever the change has left for the event loop is done before the check.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(window->view().chartView()->hasStillPicture());
    }
    const QImage after = picture();
    QVERIFY(after != before); // the change shows, and the comparison below would see it missing
    QCOMPARE(after, wholePaint());
}

QTEST_MAIN(tst_chart_picture)
#include "tst_chart_picture.moc"
