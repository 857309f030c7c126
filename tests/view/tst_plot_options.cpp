// The plot options window opened through its action: its form, the axis ranges and mirroring,
// the visibility of the areas and their labels, and the clearing of the radar's counts.

#include "chartClasses.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "myOption.h"
#include "viewTestSupport.h"

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTest>
#include <QValueAxis>

namespace {

// Drives the options window as a user would, by clicking boxes and buttons and setting spin boxes,
// then reads the effect from the chart's axes, the wall entries or the protocol's queue. init()
// opens the window before each test, and find() fetches its widgets by object name. Areas come
// either from area(), fed in as received records, or from add_wall(); entry() reads them back
// under address 1. The clearing test alone connects a protocol, because only there are frames
// expected.
AreaLineRecord area(quint8 number, const QPointF& firstCorner) {
    AreaLineRecord record;
    record.address = 1;
    record.number = number;
    record.type = 2;
    const QPointF& p = firstCorner;
    // A rectangle 2 wide and 3 high: from (1, 1) the corners are (1, 1), (3, 1), (3, 4) and (1,
    // 4). The label test relies on the second corner.
    record.points = {p, p + QPointF(2, 0), p + QPointF(2, 3), p + QPointF(0, 3)};
    return record;
}

} // namespace

class tst_plot_options : public WindowTest {
    Q_OBJECT

private slots:
    void init();

    void formAfterTheFirstUse();
    void axisRanges();
    void labelsAfterRangeAndMirrorChanges();
    void hidingAndShowingTheAreas();
    void clearingQueuesItsFrames_data();
    void clearingQueuesItsFrames();

private:
    // Index 1 is the address that area() and the add_wall() call use; an area under another
    // address would not be found here.
    WallEntry& entry(int number) { return window->view().walls().shapes()[1][number]; }
    // The name and the widget type must both match a child of the window: findChild() returns null
    // otherwise, and the callers use the result at once.
    template <typename Widget> Widget* find(const char* name) {
        return options->findChild<Widget*>(QString::fromLatin1(name));
    }

    QmyOption* options = nullptr;
};

// Qt Test calls this before each test function and each data row. The base init() comes first
// because the window is used right after it.
void tst_plot_options::init() {
    WindowTest::init();
    window->stopDisplayTick();
    options = window->openOptions();
    QVERIFY(options);
}

void tst_plot_options::formAfterTheFirstUse() {
    QCOMPARE(options->objectName(), QStringLiteral("Plot_Option"));
    QCOMPARE(options->windowTitle(), QStringLiteral("绘图选项"));
    // The form's size, unless the fonts of this machine need more room.
    QCOMPARE(options->size(), QSize(309, 302).expandedTo(options->minimumSizeHint()));
    QVERIFY(!options->windowIcon().isNull());
    QVERIFY(options->isVisible());
    QVERIFY(!options->isModal());
    QStringList titles;
    for (QGroupBox* box : options->findChildren<QGroupBox*>())
        titles << box->title();
    // The lists are compared in order, so this also fixes the order in which the boxes are found.
    QCOMPARE(titles, (QStringList{"图形选项", "区域功能"}));

    QCOMPARE(find<QLabel>("label_4")->text(), QStringLiteral("X轴范围："));
    QCOMPARE(find<QLabel>("label_3")->text(), QStringLiteral("Y轴范围："));
    QCOMPARE(find<QLabel>("label")->text(), QStringLiteral("当前区域编号："));
    for (const char* name : {"spinBox_X", "spinBox_Y"})
        QCOMPARE(std::make_pair(find<QSpinBox>(name)->minimum(), find<QSpinBox>(name)->maximum()),
                 std::make_pair(0, 300));
    QCOMPARE(find<QSpinBox>("spinBox_X")->value(), 20);
    QCOMPARE(find<QSpinBox>("spinBox_Y")->value(), 31);
    auto* number = find<QSpinBox>("spinBox_AreaNum");
    QCOMPARE(std::make_tuple(number->minimum(), number->maximum(), number->value()),
             std::make_tuple(0, 5, 0));
    QVERIFY(number->isEnabled());

    QStringList boxes;
    // Name, caption and state go into one text per box, so a single compare catches a missing,
    // extra, renamed or wrongly preset box.
    for (QCheckBox* box : options->findChildren<QCheckBox*>())
        boxes << QStringLiteral("%1:%2:%3")
                     .arg(box->objectName(), box->text(), box->isChecked() ? "on" : "off");
    QCOMPARE(boxes,
             (QStringList{"checkBox_ShowArea:显示区域:on", "checkBox_showMore:显示附加信息:off",
                          "checkBox_showAreaNum:显示区域编号:on", "checkBox_Xreverse:x轴镜像:off",
                          "checkBox_Yreverse:y轴镜像:off"}));
    QCOMPARE(find<QPushButton>("pushButton_ClearArea")->text(), QStringLiteral("清空单个统计"));
    QCOMPARE(find<QPushButton>("pushButton_ClearAll")->text(), QStringLiteral("清空所有统计"));

    // The window is made once and kept: a second use shows the same one again.
    options->close();
    window->findChild<QAction*>(QStringLiteral("act_Plot"))->trigger();
    QCOMPARE(window->findChildren<QmyOption*>().size(), 1);
    QVERIFY(options->isVisible());
}

void tst_plot_options::axisRanges() {
    find<QSpinBox>("spinBox_X")->setValue(10);
    find<QSpinBox>("spinBox_Y")->setValue(0);
    // The X value is a half width, 10 giving -10 to 10, while the Y axis starts at 0 and ends at
    // its value.
    QCOMPARE(std::make_pair(window->view().xAxis()->min(), window->view().xAxis()->max()),
             std::make_pair(-10.0, 10.0));
    QCOMPARE(std::make_pair(window->view().yAxis()->min(), window->view().yAxis()->max()),
             std::make_pair(0.0, 0.0));

    // Snapping follows the new X maximum: 0.6 m instead of 1.2 m.
    window->view().walls().add_wall({1, 0});
    // The point to snap to. Its x is 0, and only the x of a near click moves: y stays 5.
    entry(0).points->append(0, 0);
    // 0.5 lies within 0.6 of the point and snaps to 0; 0.7 lies outside and stays. Under the
    // former 1.2 both would snap, so the second pair shows that the new range is used.
    for (const auto& [click, placed] : {std::make_pair(QPointF(0.5, 5), QPointF(0, 5)),
                                        std::make_pair(QPointF(0.7, 5), QPointF(0.7, 5))}) {
        // adjust_point() changes its argument in place, so it gets a copy and the click stays as
        // given.
        QPointF point = click;
        window->view().walls().adjust_point(point, entry(0));
        QCOMPARE(point, placed);
    }

    find<QCheckBox>("checkBox_Xreverse")->click();
    QVERIFY(window->view().xAxis()->isReverse());
    // Two clicks, on and off again, show that clearing the box undoes the mirroring.
    find<QCheckBox>("checkBox_Yreverse")->click();
    find<QCheckBox>("checkBox_Yreverse")->click();
    QVERIFY(!window->view().yAxis()->isReverse());
}

void tst_plot_options::labelsAfterRangeAndMirrorChanges() {
    window->view().walls().plotRcvedWall(area(2, {1, 1}));
    QVERIFY(entry(2).label->isVisible());
    find<QCheckBox>("checkBox_showAreaNum")->click();
    QVERIFY(!entry(2).label->isVisible());

    find<QCheckBox>("checkBox_Xreverse")->click();
    QVERIFY(!entry(2).label->isVisible()); // a mirror box leaves them hidden

    // The value must differ from the current 31, since a spin box reports no change when set to
    // the value it has.
    find<QSpinBox>("spinBox_Y")->setValue(12);
    QVERIFY(entry(2).label->isVisible()); // a range change shows them again
    QVERIFY(!find<QCheckBox>("checkBox_showAreaNum")->isChecked());
    // The label sits at the second corner, (3, 1), mapped with the new Y range and the X axis
    // still mirrored.
    QCOMPARE(entry(2).label->pos(), window->view().chart()->mapToPosition(QPointF(3, 1)));

    // The box is still unchecked although the labels show, so it takes one click to check it and a
    // second to uncheck it and hide them.
    find<QCheckBox>("checkBox_showAreaNum")->click();
    find<QCheckBox>("checkBox_showAreaNum")->click();
    QVERIFY(!entry(2).label->isVisible());
    find<QCheckBox>("checkBox_showAreaNum")->click();
    QVERIFY(entry(2).label->isVisible());
}

void tst_plot_options::hidingAndShowingTheAreas() {
    window->view().walls().plotRcvedWall(area(2, {1, 1}));
    // Reads the chart's series afresh on each call, and counts an area as shown only with both its
    // outline and its points there.
    auto onChart = [this](const WallEntry& shape) {
        const auto series = window->view().chart()->series();
        return series.contains(shape.outline) && series.contains(shape.points);
    };
    auto* showArea = find<QCheckBox>("checkBox_ShowArea");

    showArea->click();
    QVERIFY(!onChart(entry(2)));
    QVERIFY(entry(2).label->isVisible());                  // labels stay as they are
    window->view().walls().plotRcvedWall(area(3, {5, 5})); // made while hidden: on the chart anyway
    QVERIFY(onChart(entry(3)));

    // Area 2 has to come back while area 3 is already on the chart, so showing must cope with both
    // cases.
    showArea->click();
    for (int number : {2, 3}) {
        QVERIFY(onChart(entry(number)));
        // QChart detaches the axes of a series it removes, so showing has to attach an X and a Y
        // axis again; area 3 must not gain more than its two.
        QCOMPARE(entry(number).outline->attachedAxes().size(), 2);
        QCOMPARE(entry(number).points->attachedAxes().size(), 2);
    }
    // Still one more than the four corners: hiding and showing neither emptied the outline nor
    // added its points twice.
    QCOMPARE(entry(2).outline->count(), 5);

    showArea->click(); // left hidden: the chart still owns and frees them
}

void tst_plot_options::clearingQueuesItsFrames_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<QByteArray>>("queued");
    // Stop output for radar 1, then the clearing, written out byte by byte.
    const QByteArray stop = QByteArray::fromHex("FFFF5AA5010003000188004600");
    QTest::newRow("清空单个统计 with number 3")
        << "pushButton_ClearArea"
        << QList<QByteArray>{stop, QByteArray::fromHex("FFFF5AA5010003001180030004")};
    QTest::newRow("清空所有统计") << "pushButton_ClearAll"
                                  << QList<QByteArray>{
                                         stop, QByteArray::fromHex("FFFF5AA50100020012800CB0")};
}

// The link is set before the click because the frames go into this protocol's queue. Area number 3
// is set for both rows, though only the first is named after it.
void tst_plot_options::clearingQueuesItsFrames() {
    QFETCH(QString, button);
    QFETCH(QList<QByteArray>, queued);
    morvik_Protocol protocol;
    QSpinBox address;
    address.setValue(1);
    options->setLink(&protocol, &address); // as link switching does
    find<QSpinBox>("spinBox_AreaNum")->setValue(3);

    // The button's name is a QString from the data row, while find() takes a C string, hence the
    // direct call.
    options->findChild<QPushButton*>(button)->click();

    QList<QByteArray> frames;
    // Takes frames until the queue is empty, so an extra frame or a wrong order fails the compare
    // too.
    while (const auto frame = protocol.takeQueued())
        frames << *frame;
    QCOMPARE(frames, queued);
}

QTEST_MAIN(tst_plot_options)
#include "tst_plot_options.moc"
