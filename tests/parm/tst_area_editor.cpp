// The area and trigger-line editor on the real main window: the number-0 rule, writing shapes
// in decimetres (asking for vertices off the chart), the roll-back to what the radar holds when
// plot mode ends, a new number's own colour, nudging, typed vertices and their refusal, mouse
// coordinates, selection on the chart and labels after a re-read.

#include "parmTestSupport.h"

#include "chartClasses.h"
#include "colorTable.h"
#include "seriesPoints.h"

#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QTest>

using Kind = MessageBoxes::Kind;
using Points = QVector<QPointF>;

namespace {

// Four vertices of zeros: 32 hex digits are 16 bytes, four for each vertex.
const QString kZeroVertices = QStringLiteral("0000000000000000") + "0000000000000000";

} // namespace

// Every test begins in setting mode with an empty queue. It puts a shape on the chart or draws
// one, works the dialog's widgets by name, and then compares the vertices, the text fields and the
// frames queued for the radar.
class tst_area_editor : public ParmFixture {
    Q_OBJECT

private slots:
    void init();
    // Qt Test calls only slots, and the fixture's own init() and cleanup() are plain methods, so
    // these two pass the call on.
    void cleanup() { ParmFixture::cleanup(); }

    void numberZeroIsAlwaysAnArea();
    void writing_data();
    void writing();
    void leavingPlotMode_data();
    void leavingPlotMode();
    void aRefusedWriteLeavesTheAcceptedShape();
    void aNewNumberKeepsItsOwnColour();
    void nudging_data();
    void nudging();
    void typedVertices();
    void aTypedSelfCrossingAreaIsRefused_data();
    void aTypedSelfCrossingAreaIsRefused();
    void anEmptyNumberShowsEmptyFields();
    void mouseCoordinates();
    void selectionOnTheChart();
    void aReadDropsTheLabelsOfShapesTheRadarNoLongerHas();

private:
    // Shows number n in the editor with the kind checked; a shape with these vertices is put on
    // the chart first, unless there are none.
    WallEntry* prepare(int number, bool area, const Points& vertices);
    WallEntry* entry(int number) const;
    Points vertices(int number) const;
    QStringList fields() const;
    QStringList fieldTexts(int pairs) const;
    void typeVertices(const QStringList& texts) const;
};

void tst_area_editor::init() {
    ParmFixture::init();
    // Leaves the queue empty, so that each test sees only the frames it causes itself.
    enterSettingMode();
}

WallEntry* tst_area_editor::entry(int number) const {
    auto& shapes = window->view().walls().shapes()[1];
    // The check comes first because indexing a missing number would add an empty entry. Null means
    // that radar 1 has no shape under this number.
    return shapes.contains(number) ? &shapes[number] : nullptr;
}

// Gives the same empty list for a number without an entry and for a shape that has been emptied.
Points tst_area_editor::vertices(int number) const {
    const WallEntry* shape = entry(number);
    return shape ? seriesPoints(shape->points) : Points();
}

WallEntry* tst_area_editor::prepare(int number, bool area, const Points& shapeVertices) {
    if (!shapeVertices.isEmpty()) {
        // Creates the entry that the next two lines fill. The shape goes straight onto the chart,
        // without plot mode.
        window->view().walls().add_wall({1, quint16(number)});
        entry(number)->points->replace(shapeVertices);
        // The outline is closed by repeating the first vertex, so an area of four vertices has
        // five outline points.
        entry(number)->outline->replace(shapeVertices + Points{shapeVertices.first()});
    }
    // The number comes before the kind: at number 0 the line box is disabled, and clicking it
    // would do nothing.
    child<QSpinBox>("spinBox_AreaNum")->setValue(number);
    child<QCheckBox>(area ? "checkBox_plotArea" : "checkBox_plotLine")->click();
    // Changing the number queues a read for it; those frames are dropped so that they do not mix
    // with the test's own.
    queued();
    return entry(number);
}

QStringList tst_area_editor::fields() const {
    return fieldTexts(4);
}

QStringList tst_area_editor::fieldTexts(int pairs) const {
    QStringList texts;
    // The fields are named by pair and axis, P1X, P1Y, P2X and so on, and the texts are returned
    // in that order.
    for (int pair = 1; pair <= pairs; ++pair) {
        for (const char* axis : {"X", "Y"})
            texts << child<QLineEdit>(
                         qPrintable(
                             QStringLiteral("lineEdit_P%1%2").arg(pair).arg(QLatin1String(axis))))
                         ->text();
    }
    return texts;
}

void tst_area_editor::typeVertices(const QStringList& texts) const {
    // Texts alternate x and y: index 5 gives pair 5 / 2 + 1 = 3 and the odd axis, so lineEdit_P3Y.
    for (int i = 0; i < texts.size(); ++i)
        child<QLineEdit>(
            qPrintable(QStringLiteral("lineEdit_P%1%2").arg(i / 2 + 1).arg(i % 2 ? 'Y' : 'X')))
            ->setText(texts.at(i));
}

void tst_area_editor::numberZeroIsAlwaysAnArea() {
    auto* area = child<QCheckBox>("checkBox_plotArea");
    auto* line = child<QCheckBox>("checkBox_plotLine");
    // The editor opens at number 0, where a line cannot be chosen.
    QVERIFY(!line->isEnabled());
    child<QSpinBox>("spinBox_AreaNum")->setValue(1);
    QCOMPARE(queued(), QStringList{"1602 01"});
    QVERIFY(line->isEnabled());
    line->click();
    QVERIFY(!dialog->isPlotArea());
    // The kind was a line a moment ago; going back to 0 must turn it into an area again, not
    // merely disable the box.
    child<QSpinBox>("spinBox_AreaNum")->setValue(0);
    QVERIFY(area->isChecked());
    QVERIFY(dialog->isPlotArea());
    QVERIFY(!line->isEnabled());
    // Plot mode and its end keep it so.
    click("pushButton_PlotMode");
    click("pushButton_PlotMode");
    QVERIFY(!line->isEnabled());
}

void tst_area_editor::writing_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("area");
    QTest::addColumn<Points>("shape");
    // After 3101 come the number, the kind (2 area, 1 line, 0 emptied) and four vertices, each x
    // then y as signed 16-bit decimetres, low byte first. 1.25 m is 12.5 dm, cut to 12 and sent as
    // 0c00. The 1702 frame carries the number and the width, 5 as 0500.
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("offTheChart"); // the vertices the question names
    QTest::addColumn<bool>("writeAnyway");

    // The chart's axes run from -20 to 20 m and from 0 to 31 m.
    QTest::newRow("area: truncated to decimetres, then the width")
        << 2 << true << Points{{1.25, 1.25}, {2, 0}, {0.57, 3}, {0, 0}}
        << QStringList{"3101 0202"
                       "0c000c00"
                       "14000000"
                       "05001e00"
                       "00000000",
                       "1702 020500"}
        << ""
        << "" << false;
    // Truncation is towards zero for negative values too: -1.25 m becomes -12, sent as f4ff.
    QTest::newRow("a vertex below the chart, written when the engineer says so")
        << 2 << true << Points{{1.25, -1.25}, {2, 0}, {0.57, 3}, {0, 0}}
        << QStringList{"3101 0202"
                       "0c00f4ff"
                       "14000000"
                       "05001e00"
                       "00000000",
                       "1702 020500"}
        << ""
        << "点1" << true;
    // The ends at -20.5 and 25 both lie outside -20 to 20, so the question names both, and the
    // answer no leaves the queue empty.
    QTest::newRow("line ends beside the chart, not written when the engineer says no")
        << 1 << false << Points{{-20.5, 7}, {25, 7}} << QStringList{} << ""
        << "点1、点2" << false;
    // A line fills only the first two vertices and the rest are zeros. 7.05 m is cut to 70 dm, so
    // both ends carry 4600.
    QTest::newRow("line, then the width") << 1 << false << Points{{-5, 7}, {5, 7.05}}
                                          << QStringList{"3101 0101"
                                                         "ceff4600"
                                                         "32004600"
                                                         "00000000"
                                                         "00000000",
                                                         "1702 010500"}
                                          << ""
                                          << "" << false;
    // Drawing nothing and writing is how a shape is deleted on the radar: kind 0, all vertices
    // zero, and no 1702 frame after it.
    QTest::newRow("an emptied area clears the number, without a width")
        << 2 << true << Points{} << QStringList{"3101 0200" + kZeroVertices} << ""
        << "" << false;
    QTest::newRow("an emptied line too")
        << 1 << false << Points{} << QStringList{"3101 0100" + kZeroVertices} << ""
        << "" << false;
    // 3276.79 m is cut to 32767 (ff7f) and -3276.89 m to -32768 (0080), the limits of 16 signed
    // bits. The vertex is far off the chart, so the question still comes.
    QTest::newRow("the outermost decimetres that fit")
        << 2 << true << Points{{3276.79, -3276.89}, {0, 0}, {1, 1}, {0, 1}}
        << QStringList{"3101 0202"
                       "ff7f0080"
                       "00000000"
                       "0a000a00"
                       "00000a00",
                       "1702 020500"}
        << ""
        << "点1" << true;
    // 3276.8 m would be 32768, one too many for 16 signed bits. This refusal comes alone, without
    // the question about the chart.
    QTest::newRow("a vertex beyond what the radar holds")
        << 2 << true << Points{{0, 0}, {1, 0}, {3276.8, 1}, {0, 1}} << QStringList{}
        << "点3超出范围（-3276.8 至 3276.7 米），无法设置，请重新绘制"
        << "" << false;
    QTest::newRow("area of three vertices")
        << 2 << true << Points{{0, 0}, {1, 0}, {1, 1}} << QStringList{}
        << "点数小于4，无法设置四边形区域，请重新绘制"
        << "" << false;
    QTest::newRow("line of one vertex")
        << 1 << false << Points{{0, 0}} << QStringList{} << "点数小于2，无法设置触发线，请重新绘制"
        << "" << false;
    QTest::newRow("line of three vertices")
        << 1 << false << Points{{0, 0}, {1, 0}, {1, 1}} << QStringList{}
        << "点数大于2，无法设置触发线，请重新绘制"
        << "" << false;
    // Too many vertices for an area raise no message here; the write simply queues nothing.
    QTest::newRow("area of five vertices: nothing")
        << 2 << true << Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}} << QStringList{} << ""
        << "" << false;
}

void tst_area_editor::writing() {
    QFETCH(int, number);
    QFETCH(bool, area);
    QFETCH(Points, shape);
    QFETCH(QStringList, frames);
    QFETCH(QString, refusal);
    QFETCH(QString, offTheChart);
    QFETCH(bool, writeAnyway);
    // The shape is drawn in plot mode from an empty number, as the user does.
    prepare(number, area, {});
    click("pushButton_PlotMode");
    // Plot mode has created the entry for the empty number. Its points are set directly, so that
    // counts such as three or five can be tried as well.
    entry(number)->points->replace(shape);
    child<QSpinBox>("spinBox_width")->setValue(5);
    // A box is announced before the click that raises it, because it has to be answered while the
    // click is still being handled.
    if (!refusal.isEmpty())
        boxes->expect(Kind::Critical, "错误", refusal);
    if (!offTheChart.isEmpty())
        boxes->expect(Kind::Question, "设置雷达区域", offTheChart + "在图表范围之外，仍要写入吗？",
                      writeAnyway);

    click("pushButton_SetRadarArea");

    QCOMPARE(queued(), frames);
    QVERIFY2(dialog->isPlotMode(), "writing does not leave plot mode");
    // The truncation applies to the frame alone; the chart keeps the vertices as drawn.
    QCOMPARE(vertices(number), shape);
}

void tst_area_editor::leavingPlotMode_data() {
    QTest::addColumn<bool>("area");
    // The vertices already on the chart when plot mode starts; an empty list means a number
    // without a shape.
    QTest::addColumn<Points>("atEntry");
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<Points>("drawn");
    // An empty text means that no write is attempted before plot mode ends.
    QTest::addColumn<QString>("radar"); // how the radar answers a write: "accepts", "refuses"
    QTest::addColumn<bool>("kept");

    const Points square{{-4, 4}, {4, 4}, {4, 12}, {-4, 12}};
    const Points newSquare{{-8, 16}, {8, 16}, {8, 26}, {-8, 26}};
    const Points segment{{-5, 7}, {5, 7}};
    // Two points are too few for an area, so even an earlier accepted write must not save them.
    QTest::newRow("unfinished area: back as at entry")
        << true << square << true << Points{{-8, 16}, {8, 16}} << "accepts" << false;
    QTest::newRow("unfinished line: back as at entry")
        << false << segment << true << Points{{-8, 16}} << "accepts" << false;
    QTest::newRow("complete new area never written: gone")
        << true << Points{} << false << newSquare << "" << false;
    QTest::newRow("complete new area accepted by the radar: kept")
        << true << Points{} << false << newSquare << "accepts" << true;
    // A refused write counts for nothing: the number ends as it began, without a shape.
    QTest::newRow("complete new area refused by the radar: gone")
        << true << Points{} << false << newSquare << "refuses" << false;
    QTest::newRow("complete new line accepted by the radar: kept")
        << false << Points{} << false << segment << "accepts" << true;
    QTest::newRow("emptied area never written: back")
        << true << square << true << Points{} << "" << false;
    // An accepted deletion is a change the radar now holds, so the old square must not come back.
    QTest::newRow("emptied area accepted by the radar: stays empty")
        << true << square << true << Points{} << "accepts" << true;
    QTest::newRow("emptied area refused by the radar: back")
        << true << square << true << Points{} << "refuses" << false;
}

void tst_area_editor::leavingPlotMode() {
    QFETCH(bool, area);
    QFETCH(Points, atEntry);
    QFETCH(bool, deleteFirst);
    QFETCH(Points, drawn);
    QFETCH(QString, radar);
    QFETCH(bool, kept);
    constexpr int kNumber = 3;
    prepare(kNumber, area, atEntry);
    click("pushButton_PlotMode");
    if (deleteFirst)
        click("pushButton_Delete");
    // Places the vertices one at a time, as presses on the chart do. An empty list leaves the
    // shape as it is, emptied by the delete button where the row asks for it.
    for (const QPointF& vertex : drawn)
        window->view().walls().do_plot_point(vertex);
    const Points beforeLeaving = vertices(kNumber);
    // An area needs four vertices and a line two. An emptied shape is not unfinished, since it can
    // be written as a deletion.
    const bool unfinished = !drawn.isEmpty() && drawn.size() < (area ? 4 : 2);
    if (!radar.isEmpty() && unfinished) {
        // An unfinished shape cannot be written, so the radar's confirmation is signalled directly
        // instead.
        emit window->RadarWallSet(true); // as after an earlier write
    } else if (!radar.isEmpty()) {
        click("pushButton_SetRadarArea");
        sendQueued(radar == "accepts");
    }

    click("pushButton_PlotMode");

    QVERIFY(!dialog->isPlotMode());
    // Either the drawing stays untouched or the shape from before plot mode returns, which is no
    // vertices at all for a new number.
    QCOMPARE(vertices(kNumber), kept ? beforeLeaving : atEntry);
    if (unfinished)
        QCOMPARE(fields(), QStringList(QVector<QString>(8).toList()));
    // value(0) gives an empty text if nothing was queued, so a missing read fails the comparison
    // instead of reading past the list.
    QCOMPARE(queued().value(0), QStringLiteral("0188 00")); // the window reads the radar again
}

void tst_area_editor::aRefusedWriteLeavesTheAcceptedShape() {
    const Points square{{-4, 4}, {4, 4}, {4, 12}, {-4, 12}};
    prepare(3, true, {});
    click("pushButton_PlotMode");
    for (const QPointF& corner : square)
        window->view().walls().do_plot_point(corner);
    click("pushButton_SetRadarArea");
    sendQueued(true);
    // Moves the square away from the accepted position, so that the second write differs from the
    // first.
    click("pushButton_Up");
    click("pushButton_SetRadarArea");
    sendQueued(false);

    click("pushButton_PlotMode");

    // The roll-back goes to the last accepted shape, neither to the empty number at entry nor to
    // the nudged square that was refused.
    QCOMPARE(vertices(3), square);
}

void tst_area_editor::aNewNumberKeepsItsOwnColour() {
    WallEntry* line = prepare(1, false, {{-5, 7}, {5, 7.5}});
    child<QSpinBox>("spinBox_AreaNum")->setValue(0); // nothing highlighted
    const QPen linePen(Qt::blue);
    // A pen that no number has by default, so that it can be recognised if it turns up on the
    // wrong outline.
    line->outline->setPen(linePen);
    emit line->outline->pressed({0, 7}); // the line is selected on the chart
    child<QSpinBox>("spinBox_AreaNum")->setValue(4);
    queued();

    click("pushButton_PlotMode"); // a number without a shape, left without a point placed
    click("pushButton_PlotMode");

    const QPen own = entry(4)->outline->pen();
    // Number 4 takes entry 4 of the colour table, with the thin dotted pen of a shape that is not
    // highlighted.
    QCOMPARE(own.color(), QColor(color_list[4]));
    QCOMPARE(own.style(), Qt::DotLine);
    QCOMPARE(own.widthF(), 1.0);
    QCOMPARE(line->outline->pen(), linePen);
}

void tst_area_editor::nudging_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPointF>("offset");
    QTest::newRow("up") << "pushButton_Up" << QPointF(0, 0.25);
    QTest::newRow("down") << "pushButton_Down" << QPointF(0, -0.25);
    QTest::newRow("left") << "pushButton_Left" << QPointF(-0.25, 0);
    QTest::newRow("right") << "pushButton_Right" << QPointF(0.25, 0);
}

void tst_area_editor::nudging() {
    QFETCH(QString, button);
    QFETCH(QPointF, offset);
    const Points square{{0, 1}, {1, 1}, {1, 2}, {0, 2}};
    WallEntry* shape = prepare(2, true, square);
    // An arbitrary place, to show below that nudging leaves the label where it is.
    shape->label->setPos(30, 40);
    click("pushButton_PlotMode");
    // A quarter can be held exactly in binary, so the moved vertices can be compared without
    // rounding. It also needs two decimals in the fields.
    child<QDoubleSpinBox>("spinBox_step")->setValue(0.25);

    click(qPrintable(button));

    Points moved;
    QStringList texts;
    for (const QPointF& vertex : square) {
        moved << vertex + offset;
        // Two decimals with one trailing zero removed: 1.25 stays 1.25, while 1.00 becomes 1.0 and
        // never a bare 1.
        texts << QString::number(vertex.x() + offset.x(), 'f', 2).remove(QRegularExpression("0$"))
              << QString::number(vertex.y() + offset.y(), 'f', 2).remove(QRegularExpression("0$"));
    }
    QCOMPARE(vertices(2), moved);
    // The outline must move together with the vertices, closing point included.
    QCOMPARE(seriesPoints(shape->outline), moved + Points{moved.first()});
    QCOMPARE(fields(), texts);
    QCOMPARE(shape->label->pos(), QPointF(30, 40));
    // Nudging changes the chart only; the radar hears of it when the area is written.
    QVERIFY(queued().isEmpty());
}

void tst_area_editor::typedVertices() {
    prepare(4, true, {});
    click("pushButton_PlotMode");
    // The blanks around the first two numbers are ignored when the fields are read.
    typeVertices({" 1.5", "2 ", "-3", "4.25", "-0.5", "7", "5", "6"});
    click("pushButton_confirm");
    const Points square{{1.5, 2}, {-3, 4.25}, {-0.5, 7}, {5, 6}};
    QCOMPARE(vertices(4), square);
    QCOMPARE(seriesPoints(entry(4)->outline), square + Points{square.first()});

    // A pair that does not read as numbers is skipped: three are too few for an area.
    child<QLineEdit>("lineEdit_P2X")->setText("-");
    // The 9 is a valid change in another pair; were the remaining pairs applied on their own, it
    // would show in the shape.
    child<QLineEdit>("lineEdit_P4Y")->setText("9");
    click("pushButton_confirm");
    QCOMPARE(vertices(4), square);
    // Confirming typed vertices, like nudging, sends nothing.
    QVERIFY(queued().isEmpty());
}

void tst_area_editor::aTypedSelfCrossingAreaIsRefused_data() {
    QTest::addColumn<QStringList>("typed");
    // The sides from (0, 0) to (4, 4) and from (4, 0) to (0, 4) meet at (2, 2).
    QTest::newRow("a bow tie: the first and third sides cross")
        << QStringList{"0", "0", "4", "4", "4", "0", "0", "4"};
    // Here the second side runs from (4, 0) to (0, 4) and the closing side from (4, 4) to (0, 0),
    // again meeting at (2, 2).
    QTest::newRow("a bow tie: the second and fourth sides cross")
        << QStringList{"0", "0", "4", "0", "0", "4", "4", "4"};
    // The corner (2, 0) lies on the side from (0, 0) to (4, 0). Touching counts as crossing.
    QTest::newRow("the fourth corner on the first side")
        << QStringList{"0", "0", "4", "0", "4", "4", "2", "0"};
}

void tst_area_editor::aTypedSelfCrossingAreaIsRefused() {
    QFETCH(QStringList, typed);
    const Points square{{0, 1}, {1, 1}, {1, 2}, {0, 2}};
    prepare(4, true, square);
    click("pushButton_PlotMode");
    typeVertices(typed);
    boxes->expect(Kind::Critical, "错误", "四边形区域自相交，无法设置，请重新输入坐标点");

    click("pushButton_confirm");

    // The refusal comes before anything is replaced, so both the vertices and the closed outline
    // are those of the old square.
    QCOMPARE(vertices(4), square);
    QCOMPARE(seriesPoints(entry(4)->outline), square + Points{square.first()});
}

void tst_area_editor::anEmptyNumberShowsEmptyFields() {
    // An area typed and never written goes when plot mode ends; its fields keep the text.
    prepare(3, true, {});
    click("pushButton_PlotMode");
    typeVertices({"0", "0", "4", "0", "4", "4", "0", "4"});
    click("pushButton_confirm");
    click("pushButton_PlotMode");
    QVERIFY(vertices(3).isEmpty());
    queued();

    // Entering plot mode again on the number that is now empty must clear the text left in the
    // fields.
    click("pushButton_PlotMode");

    QCOMPARE(fields(), QStringList(QVector<QString>(8).toList()));
}

void tst_area_editor::mouseCoordinates() {
    prepare(5, true, {});
    click("pushButton_PlotMode");
    window->view().walls().do_plot_point({-2, 3});
    // This is the cursor moving, not a press: the second pair follows it although only one vertex
    // has been placed.
    window->view().walls().do_plot_wall2({1.26, 4.04});
    // Mouse positions are rounded to one decimal: 1.26 shows as 1.3 and 4.04 as 4.0.
    QCOMPARE(fieldTexts(2), (QStringList{"-2.0", "3.0", "1.3", "4.0"}));

    // A line with both ends and the cursor is three points: ignored.
    click("pushButton_PlotMode");
    // Leaving plot mode queues a fresh read of the radar, which is not of interest here.
    queued();
    prepare(6, false, {});
    click("pushButton_PlotMode");
    window->view().walls().do_plot_point({-2, 3});
    window->view().walls().do_plot_wall2({0.5, 0.5});
    window->view().walls().do_plot_point({2, 3});
    window->view().walls().do_plot_wall2({0.7, 0.7});
    // The second pair still shows the cursor at 0.5, 0.5: neither the press at (2, 3) nor the
    // later move to 0.7 has changed it.
    QCOMPARE(fieldTexts(2), (QStringList{"-2.0", "3.0", "0.5", "0.5"}));
}

void tst_area_editor::selectionOnTheChart() {
    WallEntry* line = prepare(1, false, {{-5, 7}, {5, 7.5}});
    WallEntry* area = prepare(2, true, {{0, 1}, {1, 1}, {1.5, 2.25}, {0, 2}});
    child<QSpinBox>("spinBox_AreaNum")->setValue(0); // nothing highlighted
    queued();
    const QPen linePen(Qt::blue);
    const QPen areaPen(Qt::red);
    // Two different pens make it visible which outline gets which one back.
    line->outline->setPen(linePen);
    area->outline->setPen(areaPen);

    emit area->outline->pressed({0.5, 1}); // the chart's press on the outline
    QCOMPARE(child<QSpinBox>("spinBox_AreaNum")->value(), 2);
    // Selecting by a press asks the radar for the number's settings, just as changing the spin box
    // does.
    QCOMPARE(queued(), QStringList{"1602 02"});
    // The fields show at least one decimal and a second only where it is needed, as in 2.25.
    QCOMPARE(fields(), (QStringList{"0.0", "1.0", "1.0", "1.0", "1.5", "2.25", "0.0", "2.0"}));
    QCOMPARE(area->outline->pen(), QPen(QColor(0, 0, 0), 2, Qt::DotLine));
    // The highlight replaces the outline's pen, so the original is kept aside until the selection
    // moves on.
    QCOMPARE(window->view().walls().drawingPens()[0], areaPen);

    // A press on a vertex selects as well as one on the outline, and the area gets its red pen
    // back.
    emit line->points->pressed({5, 7.5});
    QCOMPARE(area->outline->pen(), areaPen);
    QCOMPARE(fields().mid(0, 4), (QStringList{"-5.0", "7.0", "5.0", "7.5"}));
    // A line uses two pairs; the other two must not keep the area's numbers.
    QCOMPARE(fields().mid(4), QStringList(QVector<QString>(4).toList()));

    // In plot mode a press changes nothing.
    click("pushButton_PlotMode");
    emit area->outline->pressed({0.5, 1});
    QCOMPARE(child<QSpinBox>("spinBox_AreaNum")->value(), 1);
    // A press that got through would have highlighted the area and moved the number to 2.
    QCOMPARE(area->outline->pen(), areaPen);
    click("pushButton_PlotMode");

    // Closing gives the selected outline its own pen back.
    dialog->close();
    QCOMPARE(line->outline->pen(), linePen);
}

void tst_area_editor::aReadDropsTheLabelsOfShapesTheRadarNoLongerHas() {
    // Puts a shape on the chart as if radar 1 had reported it, with type 1 for a line and 2 for an
    // area, and returns its label.
    const auto received = [this](quint8 number, quint8 type) {
        window->view().walls().plotRcvedWall(
            {1, number, type, {QPointF(-2, 2), {2, 2}, {2, 5}, {-2, 5}}});
        return entry(number)->label;
    };
    QGraphicsSimpleTextItem* area0 = received(0, 2);
    QGraphicsSimpleTextItem* line1 = received(1, 1);
    QGraphicsSimpleTextItem* area2 = received(2, 2);
    QVERIFY(area0->isVisible() && line1->isVisible() && area2->isVisible());

    // Starts a new read. The scheduler's tick is stopped, so the only answers are the two shapes
    // handed in next.
    click("pushButton_readParm");
    received(0, 2); // the radar holds area 0 and line 1 only
    received(1, 1);

    QVERIFY(area0->isVisible());
    QVERIFY(line1->isVisible());
    // The label is hidden rather than deleted, so the pointer taken before the read can still be
    // asked.
    QVERIFY(!area2->isVisible());
    QVERIFY(vertices(2).isEmpty());
}

QTEST_MAIN(tst_area_editor)
#include "tst_area_editor.moc"
