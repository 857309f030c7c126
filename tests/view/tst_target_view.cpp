// Targets, tracks and the target table fed with decoded records; the display tick stepped by
// hand; the refresh time; the count labels; the echo of the last frame and the counters.

#include "anlyMorvikData.h"
#include "chartClasses.h"
#include "counterLabel.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "myOption.h"
#include "numberText.h"
#include "paintCounter.h"
#include "plot_view.h"
#include "receive_buffer.h"
#include "viewTestSupport.h"

#include <QChart>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScatterSeries>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>

namespace {

// Upper bound for the QTRY waits, not a delay: a wait ends as soon as its condition holds.
// Decoding and the window's own repaints finish while the event loop runs, so their results are
// awaited instead of being checked at once.
constexpr int kTimeoutMs = 10000;

// Coordinates are floats, so a test that compares exact positions needs values a float holds
// exactly, such as multiples of 1/8. A literal like 2.675f is already slightly off before it
// reaches the view.
TargetRow target(quint8 id, float x, float y, float vx = 0, float vy = 0) {
    TargetRow row;
    row.streamNum = 1;
    row.id = id;
    row.x = x;
    row.y = y;
    row.vx = vx;
    row.vy = vy;
    return row;
}

// The address defaults to radar 1 and the time text is the same in each report, so how old a
// target is comes from the ticks or msCnt a test sets, not from this text.
TargetRecord report(const QVector<TargetRow>& rows, quint16 address = 1) {
    return {address, QStringLiteral("2024-05-06 07:08:09.123456"), rows};
}

// Pads with empty names to 32 because the table keeps 32 rows however few targets a report has.
// Comparing the whole list therefore also proves that the rows below the targets lost their former
// names.
QStringList rowNamesStartingWith(const QStringList& first) {
    QStringList names = first;
    while (names.size() < 32)
        names << QString();
    return names;
}

// A radar's heartbeat, written out byte by byte.
const QByteArray kHeartbeat = QByteArray::fromHex("FFFF5AA50100060010802A0000000B4D");

} // namespace

// Tests reach the view by two routes. do_plot_radars hands it a finished record at once, and
// showPendingTargets then forces the repaint. decode sends raw frames through the decoder, whose
// result has to be awaited with QTRY.
class tst_target_view : public WindowTest {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a delay or
    // refresh time set by one row is set on the window prepared for that row.
    void init();

    void chartAndTableAtStart();
    void rowsAreAsHighAsTheirTextNeeds();
    void aTrackKeepsItsLatest90Points();
    void reportsReachChartAndTableAtTheNextRepaint();
    void tableRowsFollowTheSortedIdentifiers();
    void tableTakesReportsOnTenTimesASecondAtMost();
    void anIdentifierOf32EndsTheReport();
    void labelTextFollowsTheOptionsWindow();
    void reportsThatStop_data();
    void reportsThatStop();
    void slotsOfASilentRadarAreReleased_data();
    void slotsOfASilentRadarAreReleased();
    void refreshTimeFromReportTimeCodes_data();
    void refreshTimeFromReportTimeCodes();
    void refreshTimeFromTheRadarsReply();
    void refreshTimeFromTheParameterDialog_data();
    void refreshTimeFromTheParameterDialog();
    void extraDelayIsNeverNegative();
    void countLabels();
    void countsOfOtherWidthsLeaveChartAndTableUnpainted();
    void echoOfTheLastFrame();
    void clearRestartsTheCounters();
    void countersMakeRoomWithoutRelayingTheStatusBar();

private:
    // Returns a reference into the view's own slots, so a test sees later repaints through it. The
    // radar must have been heard first: slots appear with its first report and go again when it
    // has been silent too long.
    const TrackSlot& slot(quint16 address, int id) const {
        return window->view().trackSlots()[address][id];
    }
};

void tst_target_view::init() {
    WindowTest::init();
    // The base init has to run first, since it provides the window. With the timer left running,
    // its ticks would add to those the tests make through do_timer2_out, and the exact tick counts
    // expected below would not hold.
    window->stopDisplayTick();
}

void tst_target_view::chartAndTableAtStart() {
    TestWindow& w = *window;
    QCOMPARE(w.view().chartView()->parentWidget(),
             w.findChild<QGroupBox*>(QStringLiteral("groupBox_Plot")));
    QVERIFY(w.view().chartView()->renderHints().testFlag(QPainter::Antialiasing));
    QCOMPARE(w.view().chart()->legend()->isVisible(), false);
    QCOMPARE(std::make_pair(w.view().xAxis()->min(), w.view().xAxis()->max()),
             std::make_pair(-20.0, 20.0));
    QCOMPARE(std::make_pair(w.view().yAxis()->min(), w.view().yAxis()->max()),
             std::make_pair(0.0, 31.0));
    QCOMPARE(w.view().xAxis()->tickCount(), 10);
    QCOMPARE(w.view().yAxis()->tickCount(), 10);
    // The chart's first series has no points but carries both axes. mapToPosition, when given no
    // series, converts through the first one, so label positions can be worked out although the
    // tracks are not chart series.
    auto* base = qobject_cast<QScatterSeries*>(w.view().chart()->series().value(0));
    QVERIFY(base);
    QCOMPARE(base->count(), 0);
    QCOMPARE(base->attachedAxes().size(), 2);

    QCOMPARE(w.view().targetModel()->rowCount(), 32);
    QCOMPARE(w.view().targetModel()->columnCount(), 4);
    QStringList columns;
    for (int column = 0; column < 4; ++column)
        columns << w.view().targetModel()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(columns, (QStringList{"X", "Y", "Vx", "Vy"}));
    QCOMPARE(w.rowNames().first(), QStringLiteral("0"));
    QCOMPARE(w.rowNames().last(), QStringLiteral("31"));
    auto* table = w.findChild<QTableView*>(QStringLiteral("tableView"));
    QCOMPARE(table->columnWidth(3), 52);
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectItems);
    QVERIFY(table->alternatingRowColors());
}

void tst_target_view::rowsAreAsHighAsTheirTextNeeds() {
    window->view().do_plot_radars(report({target(31, -12.25f, 30.5f, -1.75f, 0.5f)}));
    window->view().showPendingTargets();
    auto* table = window->findChild<QTableView*>(QStringLiteral("tableView"));
    QCOMPARE(window->cell(0, 0), QStringLiteral("-12.25"));
    // What the row's header name and its cells need at the table's fonts, as Qt measures them.
    const QAbstractItemView* view = table;
    // sizeHintForRow is public in QAbstractItemView but protected in QTableView, hence the pointer
    // to the base type. Row 0 is the one filled row, so its need serves as the measure for all 32.
    const int cellsNeed = view->sizeHintForRow(0);
    for (int row = 0; row < window->view().targetModel()->rowCount(); ++row) {
        const int headerNeeds = table->verticalHeader()->sectionSizeHint(row);
        QVERIFY2(table->rowHeight(row) >=
                     std::max({headerNeeds, cellsNeed, table->fontMetrics().height()}),
                 qPrintable(QStringLiteral("row %1 is %2 px high; its header needs %3, its cells "
                                           "%4")
                                .arg(row)
                                .arg(table->rowHeight(row))
                                .arg(headerNeeds)
                                .arg(cellsNeed)));
    }
}

// Sends 91 positions, x = step * 0.125 for steps 0 to 90, with no forced repaint in between. The
// limit of 90 drops step 0, so the track runs from 1 * 0.125 = 0.125 to 90 * 0.125 = 11.25.
void tst_target_view::aTrackKeepsItsLatest90Points() {
    for (int step = 0; step <= 90; ++step)
        window->view().do_plot_radars(report({target(5, step * 0.125f, 1.0f)}));
    window->view().showPendingTargets();

    const TrackSlot& seen = slot(1, 5);
    const QVector<QPointF> track = seen.shown->positions();
    QCOMPARE(track.size(), 90);
    QCOMPARE(track.first(), QPointF(0.125, 1.0));
    QCOMPARE(track.last(), QPointF(11.25, 1.0));
    QCOMPARE(seen.label->text(), QStringLiteral("5"));
    QVERIFY(seen.label->isVisible());
    // The label belongs 5 px left of and 25 px above the latest point, in chart pixels, so the
    // expected place is mapped from axis values first and shifted afterwards.
    QCOMPARE(seen.label->pos(),
             window->view().chart()->mapToPosition(QPointF(11.25, 1.0)) + QPointF(-5, -25));
    QCOMPARE(window->view().trackSlots().size(), 1);
    // A radar's first report creates slots for all identifiers 0 to 31 at once, though only target
    // 5 was seen; the others stay empty.
    QCOMPARE(window->view().trackSlots()[1].size(), 32);
    QVERIFY(slot(1, 4).shown->isEmpty());
}

void tst_target_view::reportsReachChartAndTableAtTheNextRepaint() {
    // Both reports arrive before a repaint. Track 5 must collect both points, while the table
    // shows the second report alone: target 6 is missing from its rows yet keeps its track and its
    // visible label.
    window->view().do_plot_radars(report({target(5, 1, 1), target(6, 2, 2)}));
    window->view().do_plot_radars(report({target(5, 1.5f, 1)}));
    QVERIFY(slot(1, 5).shown->isEmpty());
    QVERIFY(!slot(1, 5).label->isVisible());
    QCOMPARE(window->rowNames().first(), QStringLiteral("0"));
    QCOMPARE(window->cell(0, 0), QString());

    // The return value tells whether anything was waiting to be shown, which is why the same call
    // further down must give false.
    QVERIFY(window->view().showPendingTargets());
    QCOMPARE(window->rowNames(), rowNamesStartingWith({"5"}));
    QCOMPARE(window->cell(0, 0), QStringLiteral("1.50"));
    QCOMPARE(slot(1, 5).shown->positions(), (QVector<QPointF>{{1, 1}, {1.5, 1}}));
    QCOMPARE(slot(1, 6).shown->positions(), QVector<QPointF>{QPointF(2, 2)});
    QCOMPARE(slot(1, 5).label->pos(),
             window->view().chart()->mapToPosition(QPointF(1.5, 1)) + QPointF(-5, -25));
    QVERIFY(slot(1, 6).label->isVisible());
    QVERIFY(!window->view().showPendingTargets()); // nothing new since

    // Left to the window's own repaint pacing, the next report reaches the chart as well.
    window->view().do_plot_radars(report({target(5, 2, 1)}));
    // init stopped the display tick, not the repaint pacing. The event loop that runs inside this
    // wait is enough to bring the third point to the chart.
    QTRY_COMPARE_WITH_TIMEOUT(slot(1, 5).shown->positions(),
                              (QVector<QPointF>{{1, 1}, {1.5, 1}, {2, 1}}), kTimeoutMs);
}

// The second report lists 7 before 2, yet the rows must read 2, 7. Having fewer targets than the
// first, it also shows that a row left over from the earlier report is emptied.
void tst_target_view::tableRowsFollowTheSortedIdentifiers() {
    window->view().do_plot_radars(report({target(9, 1, 1), target(1, 1, 1), target(4, 1, 1)}));
    // Exact binary halves go to the even neighbour: 0.125 shows 0.12, 0.375 shows 0.38. A column
    // lines up: every number has two decimals, and a small negative one shows no "-0.00".
    window->view().do_plot_radars(report(
        {target(7, 3.0f, -1.5f, 0.125f, 0.375f), target(2, 2.675f, 10.0f, -0.25f, -0.004f)}));
    window->view().showPendingTargets();

    QCOMPARE(window->rowNames(), rowNamesStartingWith({"2", "7"}));
    const QStringList row0{window->cell(0, 0), window->cell(0, 1), window->cell(0, 2),
                           window->cell(0, 3)};
    const QStringList row1{window->cell(1, 0), window->cell(1, 1), window->cell(1, 2),
                           window->cell(1, 3)};
    // 2.675f is stored as about 2.67499995, just under the half, so it shows 2.67. It is no exact
    // tie, unlike 0.125 and 0.375 in the other row.
    QCOMPARE(row0, (QStringList{"2.67", "10.00", "-0.25", "0.00"}));
    QCOMPARE(row1, (QStringList{"3.00", "-1.50", "0.12", "0.38"}));
    const QModelIndex cell = window->view().targetModel()->index(1, 2);
    QCOMPARE(Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(window->cell(2, 0), QString()); // the third target of the earlier report
}

// Reports of a walking target every 5 ms for a second, left to the window's own repaint pacing:
// the table shows the latest, repainted no more than ten times a second.
void tst_target_view::tableTakesReportsOnTenTimesASecondAtMost() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A table paints its cells on its viewport, so the counter sits there and not on the table
    // itself. The window must be shown before this, as a hidden widget gets no paint events.
    PaintCounter tablePaints(
        window->findChild<QTableView*>(QStringLiteral("tableView"))->viewport());
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    const auto xAt = [](int report) {
        return float(report) / 8;
    };
    QTimer feed;
    connect(&feed, &QTimer::timeout, this,
            [&] { window->view().do_plot_radars(report({target(5, xAt(sent++), 1)})); });
    feed.start(5);
    // 200 reports at 5 ms take about a second. Waiting on the number sent, not on the time, keeps
    // the load the same on a slow machine, where the feed merely lasts longer.
    QTRY_VERIFY_WITH_TIMEOUT(sent >= 200, kTimeoutMs);
    feed.stop();
    // sent already points past the last report, so that one carries xAt(sent - 1). The feed is
    // stopped first, otherwise the expected text would change during the wait.
    QTRY_COMPARE_WITH_TIMEOUT(window->cell(0, 0), morvik::fixedDecimalText(xAt(sent - 1), 2),
                              kTimeoutMs);
    const qint64 elapsedMs = clock.elapsed();
    // The upper bound grows with the measured time: 1100 ms allow 1100 / 100 + 2 = 13 paints, the
    // 2 leaving room for paints at either end. At least two paints show that the table was not
    // updated just once at the end.
    QVERIFY2(
        tablePaints.paints >= 2 && tablePaints.paints <= elapsedMs / 100 + 2,
        qPrintable(QStringLiteral("%1 paints in %2 ms").arg(tablePaints.paints).arg(elapsedMs)));
}

// Slots exist for 0 to 31, so 32 has no place. Plotting stops there and target 4, which comes
// after it, gets no track. The table still names the rows 3, 4 and 32 in sorted order, but only
// the row of target 3 has values.
void tst_target_view::anIdentifierOf32EndsTheReport() {
    window->view().do_plot_radars(report({target(3, 1, 1), target(32, 2, 2), target(4, 3, 3)}));
    window->view().showPendingTargets();

    QCOMPARE(slot(1, 3).shown->positions(), QVector<QPointF>{QPointF(1, 1)});
    QVERIFY(slot(1, 4).shown->isEmpty());
    QCOMPARE(window->view().trackSlots()[1].size(), 32);
    QCOMPARE(window->rowNames(), rowNamesStartingWith({"3", "4", "32"}));
    QCOMPARE(window->cell(0, 0), QStringLiteral("1.00"));
    QCOMPARE(window->cell(1, 0), QString());
    QCOMPARE(window->cell(2, 0), QString());
}

void tst_target_view::labelTextFollowsTheOptionsWindow() {
    const TargetRow seen = target(5, 1.0f, 2.5f, 0.5f, -0.25f);
    // One report followed by a forced repaint. The two are joined here because the label's text is
    // made when a report arrives, and a repaint alone leaves the old text standing.
    const auto plot = [this, &seen] {
        window->view().do_plot_radars(report({seen}));
        window->view().showPendingTargets();
    };
    plot();
    QCOMPARE(slot(1, 5).label->text(), QStringLiteral("5"));

    QmyOption* options = window->openOptions();
    auto* showMore = options->findChild<QCheckBox*>(QStringLiteral("checkBox_showMore"));
    QVERIFY(!showMore->isChecked());
    plot();
    QCOMPARE(slot(1, 5).label->text(), QStringLiteral("5"));

    showMore->click();
    window->view().showPendingTargets();
    QCOMPARE(slot(1, 5).label->text(), QStringLiteral("5")); // until the next report
    plot();
    // Labels round to one decimal, and an exact half goes to the even digit as in the table: -0.25
    // becomes -0.2.
    QCOMPARE(slot(1, 5).label->text(), QStringLiteral("5 (1.0,2.5) (0.5,-0.2)"));
}

// One step of extra delay is 100 ms. It moves the fading from tick 205 to 225 and the blanking of
// the cells from 1500 to 1600 ms; 1500 is twice the default refresh time of 750.
void tst_target_view::reportsThatStop_data() {
    QTest::addColumn<int>("delaySteps");
    QTest::addColumn<int>("fadeTick"); // the tick after the report at which the track goes
    QTest::addColumn<int>("blankAfterMs");
    QTest::newRow("default refresh time") << 0 << 205 << 1500;
    QTest::newRow("extra delay raised once") << 1 << 225 << 1600;
}

void tst_target_view::reportsThatStop() {
    QFETCH(int, delaySteps);
    QFETCH(int, fadeTick);
    QFETCH(int, blankAfterMs);
    TestWindow& w = *window;
    for (int step = 0; step < delaySteps; ++step)
        w.do_upgradeDeltaTime(true);
    w.decode(targetReport(1, 1, 5, 1.0f, 2.0f));
    // The report goes through the decoder, so its slots do not exist yet when the wait begins.
    // contains must come first in the condition, as it keeps slot from being called before then.
    QTRY_VERIFY_WITH_TIMEOUT(w.view().trackSlots().contains(1) && !slot(1, 5).shown->isEmpty(),
                             kTimeoutMs);

    // Runs the ticks 1 to fadeTick - 1, after which the point and label must still be there. The
    // single tick after the checks is number fadeTick and removes both, which pins the limit to
    // one tick.
    for (int tick = 1; tick < fadeTick; ++tick)
        w.do_timer2_out();
    QCOMPARE(slot(1, 5).shown->positions().size(), 1);
    QVERIFY(slot(1, 5).label->isVisible());
    w.do_timer2_out();
    QVERIFY(slot(1, 5).shown->isEmpty());
    QVERIFY(!slot(1, 5).label->isVisible());

    w.msCnt = blankAfterMs; // of scheduler time since the report, which came at 0
    w.do_timer2_out();
    // Fading the track leaves the table alone; its cells go by msCnt. At exactly blankAfterMs they
    // still hold their values, and 100 ms later they are empty, while the row keeps its name "5".
    QCOMPARE(w.cell(0, 0), QStringLiteral("1.00"));
    w.msCnt += 100;
    w.do_timer2_out();
    QCOMPARE(w.cell(0, 0), QString());
    QCOMPARE(w.cell(0, 1), QString());
    QCOMPARE(w.rowNames().first(), QStringLiteral("5"));

    // A new report brings the slot back with a track that starts afresh.
    w.view().do_plot_radars(report({target(5, 4.0f, 4.0f)}));
    w.view().showPendingTargets();
    QCOMPARE(slot(1, 5).shown->positions(), QVector<QPointF>{QPointF(4, 4)});
    QVERIFY(slot(1, 5).label->isVisible());
}

// The silence allowed is ten periods plus the extra delay: 10 * 750 = 7500 ms, or 7600 after one
// step. For a period of 50 ms that would be 500 ms, so the minimum of 2000 ms applies instead.
void tst_target_view::slotsOfASilentRadarAreReleased_data() {
    QTest::addColumn<qint64>("freshTime");
    QTest::addColumn<int>("delaySteps");
    QTest::addColumn<int>("keptForMs"); // of silence
    QTest::newRow("factory period: ten periods") << qint64(750) << 0 << 7500;
    QTest::newRow("extra delay raised once") << qint64(750) << 1 << 7600;
    QTest::newRow("short period: at least 2 s") << qint64(50) << 0 << 2000;
}

// A corrupted address field makes a radar that does not exist; its slots must not stay.
void tst_target_view::slotsOfASilentRadarAreReleased() {
    QFETCH(qint64, freshTime);
    QFETCH(int, delaySteps);
    QFETCH(int, keptForMs);
    TestWindow& w = *window;
    w.view().takeTargetReportCode(quint16(freshTime)); // a period in ms below 1000: the code
    for (int step = 0; step < delaySteps; ++step)
        w.do_upgradeDeltaTime(true);
    // The lambda is called on the spot: it lets radar 1 create its slots and then counts the
    // chart's items. This must happen before radar 700 is heard, since both baselines are what the
    // chart has to return to.
    const int chartItemsOfOneRadar = [&w] {
        w.view().do_plot_radars(report({target(5, 1, 1)}, 1));
        return w.view().chart()->childItems().size();
    }();
    const int tracksOfOneRadar = w.view().trackLayer()->trackCount();
    w.view().do_plot_radars(report({target(6, 2, 2)}, 700)); // heard once, then never again
    w.view().showPendingTargets();
    QCOMPARE(w.view().trackLayer()->trackCount(), tracksOfOneRadar + 32);

    // After this many ticks the silence equals the limit and radar 700 must still have its slots;
    // the next tick exceeds it and releases them.
    const int ticks = keptForMs / LiveView::kDisplayTickMs;
    for (int tick = 1; tick <= ticks; ++tick) {
        // Without these reports radar 1 would fall silent as well and be released, and the test
        // could not tell whether only the silent radar loses its slots.
        if (tick % 10 == 0)
            w.view().do_plot_radars(report({target(5, 1, 1)}, 1)); // radar 1 goes on reporting
        w.do_timer2_out();
    }
    QVERIFY(w.view().trackSlots().contains(700));
    w.do_timer2_out();
    QVERIFY(!w.view().trackSlots().contains(700));
    QVERIFY(w.view().trackSlots().contains(1));
    QCOMPARE(w.view().trackLayer()->trackCount(), tracksOfOneRadar);
    // Comparing the item count as well as the track count shows that the released labels have left
    // the chart and are not just hidden.
    QCOMPARE(w.view().chart()->childItems().size(), chartItemsOfOneRadar);

    // When it speaks again its slots come back, with a track that starts afresh.
    w.view().do_plot_radars(report({target(6, 3, 3)}, 700));
    w.view().showPendingTargets();
    QCOMPARE(w.view().trackSlots()[700].size(), 32);
    QCOMPARE(slot(700, 6).shown->positions(), QVector<QPointF>{QPointF(3, 3)});
    QVERIFY(slot(700, 6).label->isVisible());
    QCOMPARE(w.view().trackLayer()->trackCount(), tracksOfOneRadar + 32);
}

// Codes up to 1000 are milliseconds. Above that the thousands choose the unit and the rest is the
// amount: 1005 is 5 s, 2001 is 1 min, 3001 is 1 hour and 4001 is 1 day. A result under 50 ms is
// raised to 50, and a code above 5000 leaves the default of 750.
void tst_target_view::refreshTimeFromReportTimeCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<qint64>("freshTime");
    QTest::newRow("0 is raised to 50 ms") << 0 << qint64(50);
    QTest::newRow("30 ms is raised to 50 ms") << 30 << qint64(50);
    QTest::newRow("1000 ms") << 1000 << qint64(1000);
    QTest::newRow("5 s") << 1005 << qint64(5000);
    QTest::newRow("1 min") << 2001 << qint64(60000);
    QTest::newRow("1 hour") << 3001 << qint64(3600000);
    QTest::newRow("1 day") << 4001 << qint64(86400000);
    QTest::newRow("above 5000: unchanged") << 5001 << qint64(750);
}

void tst_target_view::refreshTimeFromReportTimeCodes() {
    QFETCH(int, code);
    QFETCH(qint64, freshTime);
    window->view().do_getTarTime({1, QStringLiteral("tar"), quint16(code)});
    QCOMPARE(window->view().refreshTime(), freshTime);
}

void tst_target_view::refreshTimeFromTheRadarsReply() {
    // The code travels low byte first: ED 03 is 237 + 3 * 256 = 1005.
    window->decode(radarFrame(1, QByteArray::fromHex("8000ED03"))); // 1005: 5 s
    QTRY_COMPARE_WITH_TIMEOUT(window->view().refreshTime(), qint64(5000), kTimeoutMs);
}

void tst_target_view::refreshTimeFromTheParameterDialog_data() {
    QTest::addColumn<bool>("dialogExists");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<qint64>("freshTime");
    QTest::newRow("5 s") << true << 5 << "s" << qint64(5000);
    QTest::newRow("2 min") << true << 2 << "min" << qint64(120000);
    QTest::newRow("3 hour") << true << 3 << "hour" << qint64(10800000);
    QTest::newRow("1 day") << true << 1 << "day" << qint64(86400000);
    QTest::newRow("0 ms is raised to 50") << true << 0 << "ms" << qint64(50);
    QTest::newRow("unknown unit: unchanged") << true << 3 << "week" << qint64(750);
    QTest::newRow("no dialog: unchanged") << false << 5 << "s" << qint64(750);
}

// The signal carries no value, so the window reads amount and unit from the dialog when it
// arrives. With no dialog, or with a unit it does not know, the refresh time stays at 750.
void tst_target_view::refreshTimeFromTheParameterDialog() {
    QFETCH(bool, dialogExists);
    QFETCH(int, value);
    QFETCH(QString, unit);
    QFETCH(qint64, freshTime);
    FakeParameterWindow dialog;
    dialog.targetTime = value;
    dialog.targetTimeUnitText = unit;
    if (dialogExists)
        window->_paramDialog = &dialog;

    emit window->targetReportTimeConfirmed(); // the radar has accepted the dialog's period

    QCOMPARE(window->view().refreshTime(), freshTime);
    // The dialog is a local variable and the window outlives this function, so the window must not
    // keep a pointer to it.
    window->_paramDialog = nullptr;
}

// Lowering the delay at 0 leaves it at 0, yet still writes a line to the dialog, so three calls
// give three lines. Each raise adds 100 ms.
void tst_target_view::extraDelayIsNeverNegative() {
    FakeParameterWindow dialog;
    window->_paramDialog = &dialog;
    window->do_upgradeDeltaTime(false);
    window->do_upgradeDeltaTime(true);
    window->do_upgradeDeltaTime(true);
    QCOMPARE(dialog.log,
             (QStringList{"延迟时间为：0 ms", "延迟时间为：100 ms", "延迟时间为：200 ms"}));
    QCOMPARE(window->view().extraDelay(), 200);
    window->_paramDialog = nullptr;
}

void tst_target_view::countLabels() {
    TestWindow& w = *window;
    // In each row the first number is the kind and the second the label. {1, 2, 3, 4} writes both
    // counts, 3 and 4, to label 2; {2, 0, 7, 9} writes just 7 to label 0; {2, 6, 5, 5} has no
    // label to go to and must change none of the others.
    w.decode(statisticsReport(1, {{1, 2, 3, 4}, {2, 0, 7, 9}, {2, 6, 5, 5}}));
    QTRY_COMPARE_WITH_TIMEOUT(w.view().countLabels()[2]->text(),
                              QStringLiteral("逆时针: 3 \n\r顺时针: 4"), kTimeoutMs);
    QCOMPARE(w.view().countLabels()[0]->text(), QStringLiteral("7"));
    for (int untouched : {1, 3, 4, 5})
        QCOMPARE(w.view().countLabels()[untouched]->text(), QString());

    // The labels are shared by all radars; rows already shown are never shown again.
    w.decode(statisticsReport(2, {{2, 0, 8, 0}}));
    QTRY_COMPARE_WITH_TIMEOUT(w.view().countLabels()[0]->text(), QStringLiteral("8"), kTimeoutMs);
    w.decode(statisticsReport(1, {{2, 1, 9, 0}}));
    QTRY_COMPARE_WITH_TIMEOUT(w.view().countLabels()[1]->text(), QStringLiteral("9"), kTimeoutMs);
    // Label 0 must keep the 8 from radar 2. If radar 1's first rows were shown again with its new
    // report, it would fall back to 7. takeStatics returning nothing confirms that shown rows have
    // left the decoder.
    QCOMPARE(w.view().countLabels()[0]->text(), QStringLiteral("8"));
    QVERIFY(w.decoder()->takeStatics(1).isEmpty());
}

// Counts change several times a second, and a count of other digits has another width: the
// labels keep their room, so that the chart beside them is not moved, which would paint it
// afresh, nor the table below them repainted.
void tst_target_view::countsOfOtherWidthsLeaveChartAndTableUnpainted() {
    TestWindow& w = *window;
    // Both rows travel in one report and are shown together, so once the line label has its new
    // text the area label can be compared without another wait.
    const auto showCounts = [&w](quint32 area, quint32 lineIn, quint32 lineOut) {
        w.decode(statisticsReport(1, {{2, 0, area, 0}, {1, 2, lineIn, lineOut}}));
        const QString lineText =
            QStringLiteral("逆时针: %1 \n\r顺时针: %2").arg(lineIn).arg(lineOut);
        QTRY_COMPARE_WITH_TIMEOUT(w.view().countLabels()[2]->text(), lineText, kTimeoutMs);
        QCOMPARE(w.view().countLabels()[0]->text(), QString::number(area));
    };
    showCounts(123456, 123456, 123456); // the widest counts make room before the window shows
    PaintCounter tablePaints(w.findChild<QTableView*>(QStringLiteral("tableView"))->viewport());
    PaintCounter countPaints(w.view().countLabels()[0]);
    w.resize(1280, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first paint after showing has to be over before the counters are set to zero, or it
    // would be counted as one caused by the changing counts.
    QTRY_VERIFY_WITH_TIMEOUT(tablePaints.paints > 0, kTimeoutMs);
    const QRect chartPlace = w.view().chartView()->geometry();
    tablePaints.paints = countPaints.paints = 0;

    const quint32 counts[] = {7, 1234, 56, 99, 3};
    // Neighbouring entries of counts differ, so each step changes the labels' text, and with it
    // the number of digits, between one and four. A wait can therefore not succeed on the text of
    // the step before.
    for (int step = 0; step < 10; ++step)
        showCounts(counts[step % 5], counts[(step + 1) % 5], counts[(step + 2) % 5]);
    // A painted count label proves that paint events were delivered during the steps; without
    // that, zero paints of the table would mean nothing.
    QTRY_VERIFY_WITH_TIMEOUT(countPaints.paints > 0, kTimeoutMs);
    QCOMPARE(w.view().chartView()->geometry(), chartPlace);
    QCOMPARE(tablePaints.paints, 0);
}

// The tick takes the frame from the protocol registered in globalVarManeger, so a local protocol
// fed by a local buffer replaces a real link. A frame waits there until a dialog exists and is
// then written to it once, however many ticks follow.
void tst_target_view::echoOfTheLastFrame() {
    ReceiveBuffer received;
    morvik_Protocol protocol;
    protocol.setLink(&received);
    connect(&received, &ReceiveBuffer::readyRead, &protocol, &morvik_Protocol::on_ready);
    globalVarManeger::instance().curProtocol = &protocol;
    FakeParameterWindow dialog;

    received.append(kHeartbeat);
    window->do_timer2_out();
    QCOMPARE(protocol.frameToShow(), kHeartbeat); // kept while the dialog does not exist

    window->_paramDialog = &dialog;
    window->do_timer2_out();
    window->do_timer2_out();
    QCOMPARE(dialog.log,
             QStringList{"FF FF 5A A5 01 00 06 00 10 80 2A 00 00 00 0B 4D "}); // shown once

    dialog.log.clear();
    dialog.hexEcho = false;
    received.append(targetReport(1, 1, 5, 1.0f, 2.0f));
    received.append(kHeartbeat); // within one tick only the last frame is shown
    window->do_timer2_out();
    // With hexEcho off, printable ASCII bytes appear as characters and the rest as \xNN: 5A shows
    // as Z, 2A as * and 4D as M.
    QCOMPARE(dialog.log, QStringList{R"(\xFF\xFFZ\xA5\x01\x00\x06\x00\x10\x80*\x00\x00\x00\x0BM)"});
    window->_paramDialog = nullptr;
}

void tst_target_view::clearRestartsTheCounters() {
    TestWindow& w = *window;
    auto labelTexts = [&w] {
        QStringList texts;
        for (QLabel* label : w.statusLabel)
            texts << label->text();
        return texts;
    };
    QCOMPARE(labelTexts(), (QStringList{"目标包：", "统计包：", "心跳包：", "总包："}));
    w.decode(kHeartbeat);
    w.decode(targetReport(1, 1, 5, 1.0f, 2.0f));
    // The heartbeat was sent first, so once the target frame is counted the heartbeat has been
    // counted too, and one wait covers both.
    QTRY_COMPARE_WITH_TIMEOUT(w.decoder()->tarCnt.loadAcquire(), qint64(1), kTimeoutMs);
    w.do_timer2_out();
    QCOMPARE(labelTexts(), (QStringList{"目标包:1", "统计包:0", "心跳包:1", "总包:2"}));

    // The button resets the decoder's counters, not the label texts, which are written by the
    // tick. That is why the old total is still readable right after the click.
    w.findChild<QPushButton*>(QStringLiteral("BtnClear"))->click();
    QCOMPARE(labelTexts().last(), QStringLiteral("总包:2")); // until the next tick
    w.do_timer2_out();
    QCOMPARE(labelTexts(), (QStringList{"目标包:0", "统计包:0", "心跳包:0", "总包:0"}));

    w.decode(kHeartbeat);
    QTRY_COMPARE_WITH_TIMEOUT(w.decoder()->endCnt.loadAcquire(), qint64(1), kTimeoutMs);
    w.do_timer2_out();
    QCOMPARE(labelTexts(), (QStringList{"目标包:0", "统计包:0", "心跳包:1", "总包:1"}));
}

void tst_target_view::countersMakeRoomWithoutRelayingTheStatusBar() {
    // Layout changes reach the status bar as posted LayoutRequest events, so counting them counts
    // the relayouts. Returning false lets each event through; swallowing it would stop the very
    // layout being measured.
    struct LayoutRequests : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CounterLabel* counter = window->statusLabel[0];
    // This first two-digit text makes its room before the filter is installed, so its relayout is
    // not counted. The numbers 11 to 99 then have to fit into the room already made.
    counter->showText(QStringLiteral("目标包:10"));
    QCoreApplication::processEvents();
    window->statusBar()->installEventFilter(&requests);

    for (int count = 11; count < 100; ++count) {
        counter->showText(QStringLiteral("目标包:%1").arg(count));
        // Posted events are delivered only when the event loop runs, so without this call the
        // count would stay at 0 whatever the label did.
        QCoreApplication::processEvents();
    }
    QCOMPARE(requests.count, 0);
    QCOMPARE(counter->text(), QStringLiteral("目标包:99"));

    const QString longer = QStringLiteral("目标包:1234567890123");
    counter->showText(longer);
    QCoreApplication::processEvents();
    // The counterpart to the zero above: a text that really is wider must cause a relayout and end
    // up fully visible, so the label cannot pass by keeping a fixed width.
    QVERIFY(requests.count > 0);
    QVERIFY(counter->width() >= counter->fontMetrics().horizontalAdvance(longer));
}

// The test class is defined in a .cpp, so the code moc generates for its Q_OBJECT has to be
// included below, after the class definition.
QTEST_MAIN(tst_target_view)
#include "tst_target_view.moc"
