// Areas and trigger lines on the chart: shapes the radar reports, their labels, drawing with
// the mouse in plot mode (rounding, snapping, refusal of self-crossing areas, rubber band,
// drawing pen), pressing a shape, and clearing when a link is opened.

#include "DialogSerial.h"
#include "chartClasses.h"
#include "colorTable.h"
#include "myOption.h"
#include "plot_view.h"
#include "seriesPoints.h"
#include "viewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTest>

using Points = QVector<QPointF>;

namespace {

// Upper bound for the waits on decoding and layout; a QTRY check returns as soon as its condition
// holds, so a passing run does not spend this time.
constexpr int kTimeoutMs = 10000;

// The radar's answer to the read of area 2 of radar 1: an area with the corners (1, 1), (3, 1),
// (3, 4) and (1, 4) in decimetres 10, 10, 30, 10, 30, 40, 10, 40.
const QByteArray kArea2Reply =
    QByteArray::fromHex("FFFF5AA501001400300102020A000A001E000A001E0028000A002800431E");
// The corner order matters: the label sits on the first corner, and closing the outline repeats
// that one.
const Points kArea2{{1, 1}, {3, 1}, {3, 4}, {1, 4}};

// The address is fixed at 1, which is why entry() looks under radar 1 only. Type 1 makes a line
// and 2 an area; a line fills just the first two points of the record.
AreaLineRecord areaOrLine(quint8 number, quint8 type, const Points& points) {
    AreaLineRecord record;
    record.address = 1;
    record.number = number;
    record.type = type;
    for (int i = 0; i < points.size(); ++i)
        record.points[size_t(i)] = points[i];
    return record;
}

// The outline expected of a finished area: four corners give five points, the last equal to the
// first. The list must not be empty, since first() needs an element.
Points closed(const Points& corners) {
    return corners + Points{corners.first()};
}

} // namespace

class tst_wall_view : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shapesReportedByTheRadar();
    void aShapeReportedInPlotModeDoesNotAppear();
    void areaCorners_data();
    void areaCorners();
    void lineEndsAreRoundedButNeverSnapped();
    void theDrawingPenIsWornUntilPlotModeEnds();
    void outsidePlotModeTheMouseChangesNothing();
    void rubberBand();
    void theViewReportsTheMouseInChartValues();
    void labelAnchorsFollowTheMirrorBoxes_data();
    void labelAnchorsFollowTheMirrorBoxes();
    void labelsStayOnTheirPointsAfterAResize();
    void pressingAShapeNamesIt();
    void openingTheSerialLinkClearsTheShapes();

private:
    // The subscripts insert a default entry when the number is not there. Checks that a shape is
    // absent therefore go through contains() or isEmpty(), never through this.
    WallEntry& entry(int number) { return window->view().walls().shapes()[1][number]; }
    // Puts the parameter dialog stand-in into plot mode for shape (1, number).
    void drawShape(int number, bool area);
    // Gives whole viewport pixels, so mapping the result back yields the value only to within a
    // pixel.
    QPoint viewPixelOf(const QPointF& value);

    // The window holds a plain pointer to this object, so the pointer has to be reset before the
    // object is replaced.
    std::unique_ptr<FakeParameterWindow> dialog;
};

// Qt Test runs this before every test and every data row, so the plot mode flags of one row never
// reach the next. With the display tick stopped, pending targets are shown only when a test asks
// for it.
void tst_wall_view::init() {
    WindowTest::init();
    window->stopDisplayTick();
    dialog = std::make_unique<FakeParameterWindow>();
}

void tst_wall_view::cleanup() {
    window->_paramDialog = nullptr;
    WindowTest::cleanup();
}

// May be called again within one test to move on to another shape; the entries made earlier stay.
// Whether an area or a line is drawn comes from the dialog's flag, not from the number.
void tst_wall_view::drawShape(int number, bool area) {
    dialog->plotMode = true;
    dialog->plotArea = area;
    dialog->drawnShape = {1, number};
    window->_paramDialog = dialog.get();
    window->view().walls().add_wall({1, number});
}

// Goes from chart value to chart item position, then to the scene, then to the viewport. The
// result depends on the current layout, so the tests that click show the window first.
QPoint tst_wall_view::viewPixelOf(const QPointF& value) {
    const QPointF inChart = window->view().chart()->mapToPosition(value);
    return window->view().chartView()->mapFromScene(window->view().chart()->mapToScene(inChart));
}

void tst_wall_view::shapesReportedByTheRadar() {
    window->decode(kArea2Reply);
    // The decoded frame does not reach the chart at once, hence the wait. value(1) works on a copy
    // and so creates no empty radar 1 while polling.
    QTRY_VERIFY_WITH_TIMEOUT(window->view().walls().shapes().value(1).contains(2), kTimeoutMs);
    window->view().walls().plotRcvedWall(areaOrLine(3, 1, {{-2, 5}, {2, 6}}));

    const WallEntry& area = entry(2);
    // The scatter series keeps the four corners, while the outline repeats the first one to close
    // the area.
    QCOMPARE(seriesPoints(area.points), kArea2);
    QCOMPARE(seriesPoints(area.outline), closed(kArea2));
    QCOMPARE(area.label->text(), QStringLiteral("区域2"));
    QVERIFY(area.label->isVisible());
    QCOMPARE(area.label->pos(), window->view().chart()->mapToPosition(kArea2.first()));
    const QPen outlinePen = area.outline->pen();
    QCOMPARE(outlinePen.color(), QColor(color_list[2]));
    QCOMPARE(outlinePen.width(), 1);
    QCOMPARE(outlinePen.style(), Qt::DotLine);
    QCOMPARE(area.points->markerSize(), 8.0);
    // One horizontal and one vertical axis; both are needed for the series to follow the chart's
    // scale.
    QCOMPARE(area.points->attachedAxes().size(), 2);

    const WallEntry& line = entry(3);
    QCOMPARE(seriesPoints(line.points), (Points{{-2, 5}, {2, 6}}));
    // A line has no closing side, so its outline is the same two points as its ends.
    QCOMPARE(seriesPoints(line.outline), (Points{{-2, 5}, {2, 6}}));
    QCOMPARE(line.label->text(), QStringLiteral("线3"));
    QVERIFY(line.label->isVisible());
}

// Sets the flag by hand instead of calling drawShape(), which would add an entry and make the
// final isEmpty() check fail.
void tst_wall_view::aShapeReportedInPlotModeDoesNotAppear() {
    dialog->plotMode = true;
    window->_paramDialog = dialog.get();
    window->view().walls().plotRcvedWall(areaOrLine(2, 2, kArea2));
    QVERIFY(window->view().walls().shapes().isEmpty());
}

// Each row lists raw clicks and the corners that should remain. Fewer placed corners than clicks
// means that a click was ignored or refused.
void tst_wall_view::areaCorners_data() {
    QTest::addColumn<Points>("clicks");
    QTest::addColumn<Points>("placed");
    // Rounding to one decimal turns (2.04, 4.96) into (2.0, 5.0). The second x, 2.5, is 0.5 away
    // from 2.0 and snaps to it; y is 4 away and stays.
    QTest::newRow("in line with the first corner")
        << Points{{2.04, 4.96}, {2.5, 9.0}} << Points{{2.0, 5.0}, {2.0, 9.0}};
    // The distances are 0.5 in x and 1.0 in y, both near enough to snap. Snapping both would put
    // the new corner on top of the old one, so neither is changed.
    QTest::newRow("close to a corner in both directions: as clicked")
        << Points{{2.0, 5.0}, {2.5, 6.0}} << Points{{2.0, 5.0}, {2.5, 6.0}};
    // The last accepted click (0.3, 6.4) takes y = 6 from the previous corner (5, 6) and x = 0
    // from the first corner (0, 0).
    QTest::newRow("in line with the previous corner, then with both; no fifth corner")
        << Points{{0, 0}, {5, 0.5}, {5.5, 6}, {0.3, 6.4}, {10, 10}}
        << Points{{0, 0}, {5, 0}, {5, 6}, {0, 6}};
    // For (3, 1.5) the y is 1.5 away from both the previous corner's 3 and the first corner's 0;
    // it becomes 3.
    QTest::newRow("where both neighbours apply the previous corner wins")
        << Points{{0, 0}, {6, 0}, {9, 3}, {3, 1.5}} << Points{{0, 0}, {6, 0}, {9, 3}, {3, 3}};
    // (0.02, 0.01) rounds to (0, 0), the first corner itself, so the click is refused and three
    // corners remain.
    QTest::newRow("a fourth corner on the first touches the first side")
        << Points{{0, 0}, {4, 0}, {4, 4}, {0.02, 0.01}} << Points{{0, 0}, {4, 0}, {4, 4}};
    // The closing side from (4, 4) to (0, 0) would cut the side from (4, 0) to (0, 4) at (2, 2).
    QTest::newRow("a crossed fourth corner")
        << Points{{0, 0}, {4, 0}, {0, 4}, {4, 4}} << Points{{0, 0}, {4, 0}, {0, 4}};
}

void tst_wall_view::areaCorners() {
    QFETCH(Points, clicks);
    QFETCH(Points, placed);
    drawShape(0, true);
    for (const QPointF& click : clicks)
        window->view().walls().do_plot_point(click);
    QCOMPARE(seriesPoints(entry(0).points), placed);
    // The outline is closed only once the fourth corner is in; after a refused corner it stays
    // open with three points.
    QCOMPARE(seriesPoints(entry(0).outline), placed.size() == 4 ? closed(placed) : placed);
}

// The second x, 1.5, is 0.5 away from the first end's 1.0, a distance at which an area corner
// would snap. The third click is ignored because a line is complete with two ends.
void tst_wall_view::lineEndsAreRoundedButNeverSnapped() {
    drawShape(1, false);
    for (const QPointF& click : Points{{1.04, 2.0}, {1.5, 9.0}, {5, 5}})
        window->view().walls().do_plot_point(click);
    const Points ends{{1.0, 2.0}, {1.5, 9.0}};
    QCOMPARE(seriesPoints(entry(1).points), ends);
    QCOMPARE(seriesPoints(entry(1).outline), ends);
}

void tst_wall_view::theDrawingPenIsWornUntilPlotModeEnds() {
    drawShape(4, true);
    // A copy taken before the first point, since that point already changes the pen of the
    // outline.
    const QPen ownPen = entry(4).outline->pen();
    window->view().walls().do_plot_point({1, 1});
    QCOMPARE(window->view().walls().drawingPens()[0], ownPen);
    const QPen drawing = entry(4).outline->pen();
    QCOMPARE(drawing.color(), QColor(0, 0, 0));
    QCOMPARE(drawing.width(), 3);
    QCOMPARE(drawing.style(), Qt::DotLine);
    // The outline now wears the drawing pen. Saving again here would store the black pen as the
    // shape's own, and restoring would bring back the wrong one.
    window->view().walls().do_plot_point({5, 5});
    QCOMPARE(window->view().walls().drawingPens()[0], ownPen); // saved at the first point only

    window->view().walls().do_restoreSeriesPen({1, 4});
    QCOMPARE(entry(4).outline->pen(), ownPen);
}

// Covers the three conditions that stop drawing, one after the other: no dialog, a dialog outside
// plot mode, and a drawn shape without an entry.
void tst_wall_view::outsidePlotModeTheMouseChangesNothing() {
    window->view().walls().add_wall({1, 0});
    window->view().walls().do_plot_point({1, 1}); // no parameter dialog
    window->_paramDialog = dialog.get();
    window->view().walls().do_plot_point({1, 1}); // not in plot mode
    window->view().walls().do_plot_wall2({1, 1});
    QCOMPARE(entry(0).points->count(), 0);
    QCOMPARE(entry(0).outline->count(), 0);

    drawShape(0, true);
    dialog->drawnShape = {1, 5}; // no entry for this shape
    window->view().walls().do_plot_point({1, 1});
    window->view().walls().do_plot_wall2({1, 1});
    // Asked with contains(), because entry(5) would itself create the entry.
    QVERIFY(!window->view().walls().shapes()[1].contains(5));
}

void tst_wall_view::rubberBand() {
    QSignalSpy sent(&window->view().walls(), &WallLayer::pointsSend);
    drawShape(0, true);
    // Already rounded and in line with each other, so placing them changes no value and they can
    // be compared as they are.
    const Points corners{{0, 0}, {5, 0}, {5, 6}};
    for (const QPointF& corner : corners)
        window->view().walls().do_plot_point(corner);
    // Two decimals on purpose: the moving end must follow the cursor exactly, whereas a placed
    // corner would be rounded to one decimal.
    const QPointF cursor(2.25, 3.75);
    window->view().walls().do_plot_wall2(cursor);
    QCOMPARE(sent.last().first().value<Points>(), corners + Points{cursor});
    // While the area is unfinished the band runs through the cursor and back to the first corner,
    // so three corners give five points. The signal carries the cursor but not the closing point.
    QCOMPARE(seriesPoints(entry(0).outline), (corners + Points{cursor, corners.first()}));

    window->view().walls().do_plot_point({0, 6});
    window->view().walls().do_plot_wall2(cursor);
    QCOMPARE(entry(0).outline->count(), 5); // complete: left as it is
    QCOMPARE(sent.last().first().value<Points>().size(), 5);

    drawShape(1, false);
    window->view().walls().do_plot_point({1, 1});
    window->view().walls().do_plot_wall2(cursor);
    // For a line the band ends at the cursor and does not return to the start.
    QCOMPARE(seriesPoints(entry(1).outline), (Points{{1, 1}, cursor}));
}

void tst_wall_view::theViewReportsTheMouseInChartValues() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy moved(window->view().chartView(), &plot_view::CursorMove);
    QSignalSpy released(window->view().chartView(), &plot_view::PointChange);
    const QPointF value(5, 10);
    const QPoint pixel = viewPixelOf(value);
    QWidget* viewport = window->view().chartView()->viewport();

    // Sent straight to the viewport, so the event is handled before the call returns and the real
    // mouse pointer plays no part.
    QMouseEvent move(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // The release alone must produce the signal; no press comes before it.
    QTest::mouseRelease(viewport, Qt::RightButton, {}, pixel);

    // One pixel is less than 0.1 m on either axis.
    for (const QSignalSpy* spy : {&moved, &released}) {
        QCOMPARE(spy->count(), 1);
        const QPointF reported = spy->first().first().toPointF();
        QVERIFY2(std::abs(reported.x() - value.x()) < 0.1 &&
                     std::abs(reported.y() - value.y()) < 0.1,
                 qPrintable(QStringLiteral("%1, %2").arg(reported.x()).arg(reported.y())));
    }

    drawShape(0, true); // a release places a corner
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pixel);
    // The pixel lies slightly off (5, 10). Rounding to one decimal brings the corner back to that
    // value while the error is below 0.05.
    QCOMPARE(seriesPoints(entry(0).points), Points{value});
}

// The label moves to the second vertex when exactly one of the two boxes is ticked.
void tst_wall_view::labelAnchorsFollowTheMirrorBoxes_data() {
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    QTest::addColumn<int>("vertex");
    QTest::newRow("no mirror: first vertex") << false << false << 0;
    QTest::newRow("x mirrored: second vertex") << true << false << 1;
    QTest::newRow("y mirrored: second vertex") << false << true << 1;
    QTest::newRow("both mirrored: first vertex") << true << true << 0;
}

void tst_wall_view::labelAnchorsFollowTheMirrorBoxes() {
    QFETCH(bool, mirrorX);
    QFETCH(bool, mirrorY);
    QFETCH(int, vertex);
    window->view().walls().plotRcvedWall(areaOrLine(2, 2, kArea2));
    const Points lineEnds{{-2, 5}, {2, 6}};
    window->view().walls().plotRcvedWall(areaOrLine(3, 1, lineEnds));
    window->view().walls().add_wall({1, 4}); // no vertices: skipped
    // click() toggles a box, so the rows count on both starting unticked.
    QmyOption* options = window->openOptions();
    if (mirrorX)
        options->findChild<QCheckBox*>(QStringLiteral("checkBox_Xreverse"))->click();
    if (mirrorY)
        options->findChild<QCheckBox*>(QStringLiteral("checkBox_Yreverse"))->click();

    // mapToPosition() is asked after the clicks, so the expected position already includes the
    // mirroring.
    QCOMPARE(entry(2).label->pos(), window->view().chart()->mapToPosition(kArea2[vertex]));
    QCOMPARE(entry(3).label->pos(), window->view().chart()->mapToPosition(lineEnds[vertex]));
    QVERIFY(!entry(4).label->isVisible());
}

void tst_wall_view::labelsStayOnTheirPointsAfterAResize() {
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->view().walls().plotRcvedWall(areaOrLine(2, 2, kArea2));
    const Points lineEnds{{-2, 5}, {2, 6}};
    window->view().walls().plotRcvedWall(areaOrLine(3, 1, lineEnds));
    const QPointF target(4.5, 12);
    window->view().do_plot_radars(
        {1, QString(), {{1, 7, 0, 0, float(target.x()), float(target.y())}}});
    // Done by hand because init() stopped the display tick that would otherwise not be there to
    // show the target.
    window->view().showPendingTargets();
    const QGraphicsSimpleTextItem* targetLabel = window->view().trackSlots()[1][7].label;
    // The target's label belongs 5 to the left of and 25 above its point, as y grows downwards in
    // chart positions.
    const QPointF targetLabelOffset(-5, -25);

    const auto sitsOn = [this](const QGraphicsSimpleTextItem* label, QPointF value,
                               QPointF offset) {
        // The expected place is mapped anew on each call, since it moves with the plot area; up to
        // 2 units of distance are accepted.
        return QLineF(label->pos(), window->view().chart()->mapToPosition(value) + offset)
                   .length() <= 2;
    };
    // The track layer, which maps the positions as it paints, paints over the new plot area.
    const auto allInPlace = [&] {
        return sitsOn(entry(2).label, kArea2[0], {}) && sitsOn(entry(3).label, lineEnds[0], {}) &&
               sitsOn(targetLabel, target, targetLabelOffset) &&
               window->view().trackLayer()->boundingRect() == window->view().chart()->plotArea();
    };
    for (const QSize size : {QSize(1400, 1000), QSize(700, 500)}) {
        // Taken before the resize so that the first wait can tell the new layout from the old.
        // Without it the labels could pass while still in place for the old size.
        const QRectF plotAreaBefore = window->view().chart()->plotArea();
        window->resize(size);
        QTRY_VERIFY_WITH_TIMEOUT(window->view().chart()->plotArea() != plotAreaBefore, kTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(allInPlace(), kTimeoutMs);
    }
    QVERIFY(entry(2).label->isVisible());
}

// The two shapes lie well apart, so each press can hit only one of them. (-7, 20) is the middle of
// the line, away from both of its end points.
void tst_wall_view::pressingAShapeNamesIt() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->view().walls().plotRcvedWall(areaOrLine(2, 2, kArea2));
    window->view().walls().plotRcvedWall(areaOrLine(3, 1, {{-10, 20}, {-4, 20}}));
    QSignalSpy pressed(&window->view().walls(), &WallLayer::XYseriesPressd);
    QWidget* viewport = window->view().chartView()->viewport();

    QTest::mousePress(viewport, Qt::LeftButton, {}, viewPixelOf(kArea2[2])); // a corner
    // Ends the first press, so that the next one starts afresh and is not still tied to the
    // corner.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewPixelOf(kArea2[2]));
    QTest::mousePress(viewport, Qt::LeftButton, {}, viewPixelOf({-7, 20})); // the line
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewPixelOf({-7, 20}));

    QCOMPARE(pressed.count(), 2);
    const auto first = pressed.at(0).first().value<AreaLineKey>();
    const auto second = pressed.at(1).first().value<AreaLineKey>();
    // The cast gives both pairs the same type, which QCOMPARE requires.
    QCOMPARE(std::make_pair(first.address, first.number), std::make_pair(quint16(1), 2));
    QCOMPARE(std::make_pair(second.address, second.number), std::make_pair(quint16(1), 3));
}

// No port name is offered, so connecting fails and the error box is expected; the shapes must be
// cleared all the same.
void tst_wall_view::openingTheSerialLinkClearsTheShapes() {
    window->view().walls().plotRcvedWall(areaOrLine(2, 2, kArea2));
    window->view().walls().plotRcvedWall(areaOrLine(3, 1, {{-2, 5}, {2, 6}}));
    // Registered before the dialog is opened, because the box appears while the click on the
    // connect button is still being handled.
    boxes->expect(MessageBoxes::Kind::Critical, QStringLiteral("打开失败"),
                  QStringLiteral("串口打开失败，请检查串口是否存在、是否被占用"));

    useSerialDialog(
        window->findChild<QAction*>(QStringLiteral("act_Serial")),
        [](QmyDialogSerial* serialDialog) {
            serialDialog->get_com_name({});
            serialDialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
        });

    for (int number : {2, 3}) {
        // The entries themselves are expected to remain, with empty series and a hidden label.
        QCOMPARE(entry(number).points->count(), 0);
        QCOMPARE(entry(number).outline->count(), 0);
        QVERIFY(!entry(number).label->isVisible());
    }
}

// Supplies a main() with a QApplication, which the widgets need.
QTEST_MAIN(tst_wall_view)
#include "tst_wall_view.moc"
