// The counts panel "计数曲线": shown and hidden by its action, fed by the decoder whether shown or
// not but drawing only while shown, emptied by "清空"; its chart zoomed and panned on the time
// axis and back to following the last ten minutes, and the value under the pointer.

#include "countsChartView.h"
#include "countsModel.h"
#include "countsPanel.h"
#include "paintCounter.h"
#include "seriesPoints.h"
#include "viewTestSupport.h"

#include <QAction>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGroupBox>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

constexpr int kTimeoutMs = 10000;

QVector<QLineSeries*> chartLines(const CountsPanel& panel) {
    QVector<QLineSeries*> lines;
    for (QAbstractSeries* series : panel.chartView()->chart()->series())
        lines << qobject_cast<QLineSeries*>(series);
    return lines;
}

// What the chart shows, as series names and points, against what the model holds.
void compareChartWithModel(const CountsPanel& panel, const CountsModel& model) {
    const QVector<QLineSeries*> lines = chartLines(panel);
    QCOMPARE(lines.size(), model.series().size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i]->name(), model.name(model.series()[i].key));
        QCOMPARE(seriesPoints(lines[i]), model.series()[i].points);
    }
}

qint64 rangeStart(const CountsChartView& view) {
    return view.timeAxis()->min().toMSecsSinceEpoch();
}

qint64 rangeEnd(const CountsChartView& view) {
    return view.timeAxis()->max().toMSecsSinceEpoch();
}

// The view's pixel column that shows this time.
int columnOf(const CountsChartView& view, qint64 ms) {
    const QRectF area = view.chart()->plotArea();
    const qreal share = qreal(ms - rangeStart(view)) / qreal(rangeEnd(view) - rangeStart(view));
    return view.mapFromScene(QPointF(area.left() + share * area.width(), 0)).x();
}

void turnWheel(CountsChartView& view, QPoint at, int notches) {
    QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &wheel);
}

// A panel of its own, shown, with a model of its own.
struct StandalonePanel {
    StandalonePanel() {
        panel.resize(900, 400);
        panel.show();
    }
    CountsModel counts;
    CountsPanel panel{&counts};
};

const QDateTime kStart(QDate(2026, 3, 1), QTime(10, 0, 0));

StaticsRecord areaRecord(const QDateTime& time, quint32 count, quint16 address = 1) {
    return {address,
            time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("000"),
            {{1, 2, 0, count, 0}}};
}

} // namespace

class tst_counts_panel : public WindowTest {
    Q_OBJECT
private slots:
    void theActionShowsAndHidesThePanel();
    void aHiddenPanelDrawsNothingAndCatchesUpWhenShown();
    void changesAreDrawnTogether();
    void clearEmptiesThePanel();
    void theDockedPanelKeepsItsRoomWhenTheWindowIsResized();
    void wheelZoomsAroundThePointerAndDragPans();
    void hoverNamesTheNearestPoint();
    void nineSeriesAreAllNamedInTheLegend();
    void directionsAreToldApartAndGapsAreNotBridged();
    void aRadarPickedOutHidesTheOthersSeries();

private:
    CountsPanel* panel() const { return window->findChild<CountsPanel*>(); }
    CountsModel* model() const { return window->findChild<CountsModel*>(); }
    // Statistics reports of area 0 and line 1 of radar 1, decoded as if the link brought them.
    void decodeReports(int count) const {
        for (int i = 0; i < count; ++i)
            window->decode(statisticsReport(1, {{2, 0, quint32(i), 0}, {1, 1, 2, quint32(i)}}));
    }
};

void tst_counts_panel::theActionShowsAndHidesThePanel() {
    window->show();
    QAction* action = window->action("act_CountsPanel");
    QCOMPARE(action->text(), QStringLiteral("计数曲线"));
    QVERIFY(action->isCheckable());
    QVERIFY(!action->isChecked());
    QVERIFY(!panel()->isVisible());
    QCOMPARE(panel()->windowTitle(), QStringLiteral("计数曲线"));

    action->trigger();
    QVERIFY(panel()->isVisible());
    QVERIFY(action->isChecked());
    action->trigger();
    QVERIFY(!panel()->isVisible());

    action->trigger();
    // Closed with its own button, the dock unchecks the action.
    panel()->close();
    QVERIFY(!action->isChecked());
    QVERIFY(!panel()->isVisible());
}

void tst_counts_panel::aHiddenPanelDrawsNothingAndCatchesUpWhenShown() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy refreshes(panel(), &CountsPanel::refreshed);
    PaintCounter paints(panel()->chartView()->viewport());
    decodeReports(3);
    // The model keeps counting while the panel is hidden (three points in each of three series),
    // the chart stays as it was.
    QTRY_COMPARE_WITH_TIMEOUT(model()->pointCount(), 9, kTimeoutMs);
    // Longer than a shown panel takes to draw a change.
    QVERIFY(!refreshes.wait(3 * CountsPanel::kRefreshMs));
    QVERIFY(chartLines(*panel()).isEmpty());
    QCOMPARE(paints.paints, 0);

    window->action("act_CountsPanel")->trigger();
    QCOMPARE(refreshes.count(), 1);
    compareChartWithModel(*panel(), *model());
    QCOMPARE(chartLines(*panel()).size(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(paints.paints > 0, kTimeoutMs);
}

void tst_counts_panel::changesAreDrawnTogether() {
    window->show();
    window->action("act_CountsPanel")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy refreshes(panel(), &CountsPanel::refreshed);
    constexpr int kReports = 20;
    decodeReports(kReports);
    QTRY_COMPARE_WITH_TIMEOUT(model()->pointCount(), 3 * kReports, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(refreshes.count() > 0, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(seriesPoints(chartLines(*panel()).value(0)).size() == kReports,
                             kTimeoutMs);
    compareChartWithModel(*panel(), *model());
    // Reports that come in a burst are drawn a few at a time, not one by one.
    QVERIFY2(refreshes.count() < kReports / 4, qPrintable(QString::number(refreshes.count())));
}

void tst_counts_panel::clearEmptiesThePanel() {
    window->show();
    window->action("act_CountsPanel")->trigger();
    decodeReports(2);
    QTRY_COMPARE_WITH_TIMEOUT(chartLines(*panel()).size(), 3, kTimeoutMs);
    window->findChild<QPushButton*>(QStringLiteral("BtnClear"))->click();
    QVERIFY(model()->series().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(chartLines(*panel()).isEmpty(), kTimeoutMs);
    // And it fills again from the next report on.
    decodeReports(1);
    QTRY_COMPARE_WITH_TIMEOUT(chartLines(*panel()).size(), 3, kTimeoutMs);
    compareChartWithModel(*panel(), *model());
    QCOMPARE(model()->pointCount(), 3);
}

void tst_counts_panel::theDockedPanelKeepsItsRoomWhenTheWindowIsResized() {
    // The window places its two group boxes itself at every resize; whatever of them the window
    // leaves out without the panel, the docked panel takes nothing more of them.
    const QWidget* central = window->centralWidget();
    const auto beyondCentral = [central](const char* name) {
        const QRect box = central->findChild<QGroupBox*>(QLatin1String(name))->geometry();
        return QSize(box.right() - central->width(), box.bottom() - central->height());
    };
    const auto resizeTo = [this](QSize size) {
        window->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(window->size(), size, kTimeoutMs);
    };
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    resizeTo(QSize(1200, 860));
    const QSize plotBeyond = beyondCentral("groupBox_Plot");
    const QSize dataBeyond = beyondCentral("groupBox_ShowData");

    window->action("act_CountsPanel")->trigger();
    resizeTo(QSize(1200, 861));
    QVERIFY(window->findChild<CountsPanel*>()->height() > 100);
    QVERIFY(qAbs(beyondCentral("groupBox_Plot").height() - plotBeyond.height()) <= 1);
    QVERIFY(qAbs(beyondCentral("groupBox_ShowData").height() - dataBeyond.height()) <= 1);
    QCOMPARE(beyondCentral("groupBox_ShowData").width(), dataBeyond.width());
}

void tst_counts_panel::wheelZoomsAroundThePointerAndDragPans() {
    StandalonePanel standalone;
    QVERIFY(QTest::qWaitForWindowExposed(&standalone.panel));
    CountsChartView& view = *standalone.panel.chartView();
    const QDateTime& start = kStart;
    standalone.counts.add(areaRecord(start, 1));
    QTRY_COMPARE_WITH_TIMEOUT(rangeEnd(view), start.toMSecsSinceEpoch(), kTimeoutMs);
    QCOMPARE(rangeStart(view), start.toMSecsSinceEpoch() - CountsModel::kWindowMs);
    auto* follow = standalone.panel.findChild<QPushButton*>(QStringLiteral("followButton"));
    QVERIFY(follow->isChecked());

    // Two notches in: the span shrinks to 0.8², the time under the pointer stays under it.
    const qint64 underPointer = start.toMSecsSinceEpoch() - 3 * 60 * 1000;
    const QPoint pointer(columnOf(view, underPointer), view.height() / 2);
    turnWheel(view, pointer, 2);
    QVERIFY(!view.isFollowing());
    QVERIFY(!follow->isChecked());
    QCOMPARE(double(rangeEnd(view) - rangeStart(view)), 0.64 * CountsModel::kWindowMs);
    QVERIFY(qAbs(columnOf(view, underPointer) - pointer.x()) <= 1);

    // Dragged 100 pixels to the right, it shows earlier times by as much.
    const qint64 before = rangeStart(view);
    const qint64 msPer100Pixels =
        qint64(100.0 * (rangeEnd(view) - rangeStart(view)) / view.chart()->plotArea().width());
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, pointer);
    // QTest moves the cursor rather than send a move, which reaches no offscreen widget.
    const QPoint movedTo = pointer + QPoint(100, 0);
    QMouseEvent move(QEvent::MouseMove, movedTo, view.viewport()->mapToGlobal(movedTo),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, movedTo);
    QVERIFY(qAbs(before - msPer100Pixels - rangeStart(view)) <= 1);

    // New counts do not move a view the engineer has moved.
    const qint64 moved = rangeStart(view);
    standalone.counts.add(areaRecord(start.addSecs(30), 2));
    QSignalSpy refreshes(&standalone.panel, &CountsPanel::refreshed);
    QVERIFY(refreshes.wait(kTimeoutMs));
    QCOMPARE(rangeStart(view), moved);

    // Back to the last ten minutes, with the button or a double click.
    follow->click();
    QVERIFY(view.isFollowing());
    QCOMPARE(rangeEnd(view), start.addSecs(30).toMSecsSinceEpoch());
    QCOMPARE(rangeStart(view), start.addSecs(30).toMSecsSinceEpoch() - CountsModel::kWindowMs);
    turnWheel(view, pointer, -1); // already the whole window: only following stops
    QCOMPARE(rangeEnd(view) - rangeStart(view), CountsModel::kWindowMs);
    QVERIFY(!follow->isChecked());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pointer);
    QVERIFY(view.isFollowing());
    QVERIFY(follow->isChecked());
}

void tst_counts_panel::hoverNamesTheNearestPoint() {
    StandalonePanel standalone;
    QVERIFY(QTest::qWaitForWindowExposed(&standalone.panel));
    standalone.counts.add(areaRecord(kStart, 3));
    standalone.counts.add({1, areaRecord(kStart.addSecs(60), 0).time, {{1, 1, 1, 2, 5}}});
    QSignalSpy refreshes(&standalone.panel, &CountsPanel::refreshed);
    QVERIFY(refreshes.wait(kTimeoutMs));
    CountsChartView& view = *standalone.panel.chartView();
    const auto pixelOf = [&view](const QLineSeries* series, int point) {
        return view.mapFromScene(view.chart()->mapToPosition(seriesPoints(series)[point],
                                                             const_cast<QLineSeries*>(series)));
    };
    const QVector<QLineSeries*> lines = chartLines(standalone.panel);
    QCOMPARE(view.hoverText(pixelOf(lines[0], 0) + QPoint(3, -2)),
             QStringLiteral("区域0\n时间：10:00:00\n计数：3"));
    QCOMPARE(view.hoverText(pixelOf(lines[2], 0)),
             QStringLiteral("线1 顺时针\n时间：10:01:00\n计数：5"));
    QCOMPARE(view.hoverText(pixelOf(lines[0], 0) + QPoint(40, 0)), QString());
}

void tst_counts_panel::nineSeriesAreAllNamedInTheLegend() {
    StandalonePanel standalone;
    standalone.panel.resize(900, 200);
    QVERIFY(QTest::qWaitForWindowExposed(&standalone.panel));
    // Three areas and three lines: nine series.
    const QString time = kStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz000"));
    standalone.counts.add({1,
                           time,
                           {{1, 2, 0, 1, 0},
                            {1, 2, 2, 1, 0},
                            {1, 2, 4, 1, 0},
                            {1, 1, 1, 1, 2},
                            {1, 1, 3, 1, 2},
                            {1, 1, 5, 1, 2}}});
    QTRY_COMPARE_WITH_TIMEOUT(chartLines(standalone.panel).size(), 9, kTimeoutMs);

    QListWidget* legend = standalone.panel.legend();
    QCOMPARE(legend->count(), 9);
    QVERIFY(!standalone.panel.chartView()->chart()->legend()->isVisible());
    // Every name whole, and every entry in sight or reached by scrolling.
    int inSight = 0;
    for (int i = 0; i < legend->count(); ++i) {
        QListWidgetItem* entry = legend->item(i);
        QCOMPARE(entry->text(), standalone.counts.name(standalone.counts.series()[i].key));
        const int needed =
            legend->iconSize().width() + legend->fontMetrics().horizontalAdvance(entry->text());
        QVERIFY2(legend->viewport()->width() >= needed, qPrintable(entry->text()));
        inSight += legend->viewport()->rect().contains(legend->visualItemRect(entry));
    }
    QVERIFY(inSight == legend->count() || legend->verticalScrollBar()->isVisible());
}

void tst_counts_panel::directionsAreToldApartAndGapsAreNotBridged() {
    StandalonePanel standalone;
    QVERIFY(QTest::qWaitForWindowExposed(&standalone.panel));
    CountsModel& counts = standalone.counts;
    const auto lineRecord = [](const QDateTime& time, quint32 in, quint32 out) {
        return StaticsRecord{
            1, time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz000")), {{1, 1, 1, in, out}}};
    };
    counts.add(lineRecord(kStart, 1, 1));
    counts.add(lineRecord(kStart.addSecs(1), 2, 1));
    counts.breakLines(); // say, setting mode
    counts.add(lineRecord(kStart.addSecs(60), 5, 3));
    QTRY_COMPARE_WITH_TIMEOUT(chartLines(standalone.panel).size(), 4, kTimeoutMs);

    // Each direction in two pieces, one legend entry each; no line from the first piece to the
    // second.
    const QVector<QLineSeries*> lines = chartLines(standalone.panel);
    QCOMPARE(standalone.panel.legend()->count(), 2);
    const qreal first = qreal(kStart.toMSecsSinceEpoch());
    QCOMPARE(seriesPoints(lines[0]), (QVector<QPointF>{{first, 1}, {first + 1000, 2}}));
    QCOMPARE(seriesPoints(lines[1]), (QVector<QPointF>{{first + 60000, 5}}));
    QCOMPARE(lines[0]->pen(), lines[1]->pen());
    // Anticlockwise solid, clockwise dashed and in another shade of the line's colour.
    const QPen in = lines[0]->pen();
    const QPen out = lines[2]->pen();
    QCOMPARE(lines[2]->name(), QStringLiteral("线1 顺时针"));
    QCOMPARE(in.style(), Qt::SolidLine);
    QCOMPARE(out.style(), Qt::DashLine);
    QVERIFY(in.color() != out.color());
    QCOMPARE(in.color().hue(), out.color().hue());
}

void tst_counts_panel::aRadarPickedOutHidesTheOthersSeries() {
    StandalonePanel standalone;
    standalone.counts.add(areaRecord(kStart, 1, 1));
    standalone.counts.add(areaRecord(kStart, 2, 2));
    standalone.panel.showRadar(2, QStringLiteral("雷达2"));
    QCOMPARE(standalone.panel.windowTitle(), QStringLiteral("计数曲线 · 雷达2"));
    // The names in the legend, each of a series shown in the chart; the others are hidden.
    const auto shownNames = [&] {
        QStringList names;
        QListWidget* legend = standalone.panel.legend();
        for (int i = 0; i < legend->count(); ++i) {
            if (!legend->item(i)->isHidden())
                names << legend->item(i)->text();
        }
        for (QLineSeries* line : chartLines(standalone.panel)) {
            if (line->isVisible() != names.contains(line->name()))
                return QStringList{QStringLiteral("chart and legend differ on ") + line->name()};
        }
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(shownNames(), QStringList{"雷达2 区域0"}, kTimeoutMs);
    // The other radar's series stays in the chart, up to date, for when it is chosen.
    compareChartWithModel(standalone.panel, standalone.counts);

    standalone.panel.showRadar(-1, QString());
    QCOMPARE(standalone.panel.windowTitle(), QStringLiteral("计数曲线"));
    QTRY_COMPARE_WITH_TIMEOUT(shownNames(), (QStringList{"雷达1 区域0", "雷达2 区域0"}),
                              kTimeoutMs);
}

QTEST_MAIN(tst_counts_panel)
#include "tst_counts_panel.moc"
