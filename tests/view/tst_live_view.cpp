// The live view on its own, without the main window: two of them in one program, each in boxes
// of its own and fed through its slots, keep their radars, tracks, tables and counts apart.

#include "liveView.h"
#include "radarChooser.h"
#include "radarRoster.h"
#include "radarsOnLink.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

TargetRecord report(quint16 address, quint8 id, float x, float y) {
    TargetRow row;
    row.streamNum = 1;
    row.id = id;
    row.x = x;
    row.y = y;
    return {address, QString(), {row}};
}

StaticsRow areaCount(quint8 area, quint32 people) {
    StaticsRow row;
    row.type = 2;
    row.id = area;
    row.cntIn = people;
    return row;
}

// A window of a test's own: the boxes a live view fills, and a chooser for its radars.
struct LiveViewHost {
    LiveViewHost() {
        auto* plotLayout = new QHBoxLayout(plotBox);
        for (int i = 0; i < 6; ++i)
            labels << new QLabel(countsBox);
        view->takeOver({plotBox, plotLayout, countsBox, table, labels}, chooser);
    }
    QString cell(int row, int column) const {
        return view->targetModel()->item(row, column)->text();
    }
    bool tracksShown(quint16 address) const {
        for (const TrackSlot& slot : view->trackSlots().value(address)) {
            if (!slot.faded)
                return true;
        }
        return false;
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    LiveView* view = new LiveView(window.get());
    QGroupBox* plotBox = new QGroupBox(view);
    QGroupBox* countsBox = new QGroupBox(view);
    QTableView* table = new QTableView(countsBox);
    RadarChooser* chooser = new RadarChooser(window.get());
    QList<QLabel*> labels;
};

} // namespace

class tst_live_view : public QObject {
    Q_OBJECT

private slots:
    void twoViewsKeepTheirRadarsApart();
};

void tst_live_view::twoViewsKeepTheirRadarsApart() {
    LiveViewHost first;
    LiveViewHost second;
    // The same address on two links is two radars; the first view's link carries a second one.
    // Each is heard once it has reported a few times.
    first.view->radars().setChosen(2);
    second.view->radars().setChosen(1);
    for (int heard = 0; heard < RadarRoster::kReportsToBeHeard; ++heard) {
        first.view->do_plot_radars(report(1, 3, 1.5f, 2));
        first.view->do_plot_radars(report(2, 4, -2, 6));
        second.view->do_plot_radars(report(1, 3, 7, 8));
    }
    QVERIFY(first.view->radars().isShared());
    QVERIFY(!second.view->radars().isShared());
    first.view->showStatistics(1, {areaCount(1, 5)});
    first.view->showStatistics(2, {areaCount(1, 11)});
    first.view->showStatistics(1, {areaCount(1, 6)});
    for (LiveViewHost* host : {&first, &second})
        host->view->showPendingTargets();

    QCOMPARE(first.view->trackSlots().keys(), (QList<quint16>{1, 2}));
    QCOMPARE(second.view->trackSlots().keys(), QList<quint16>{1});
    QCOMPARE(first.view->trackSlots()[1][3].shown->positions(),
             QVector<QPointF>(RadarRoster::kReportsToBeHeard, QPointF(1.5, 2)));
    QCOMPARE(second.view->trackSlots()[1][3].shown->positions(),
             QVector<QPointF>(RadarRoster::kReportsToBeHeard, QPointF(7, 8)));
    // Each table and its counts show its own chosen radar: the first view's radar 2, the
    // second's radar 1.
    QCOMPARE(first.cell(0, 0), QStringLiteral("-2.00"));
    QCOMPARE(second.cell(0, 0), QStringLiteral("7.00"));
    QTRY_COMPARE_WITH_TIMEOUT(first.labels[1]->text(), QStringLiteral("11"), 5000);
    QCOMPARE(second.labels[1]->text(), QString());

    // The first view's reports stop and its tracks fade with its own clock; the second's targets
    // go on being reported and stay.
    first.view->takeTargetReportCode(100); // 100 ms: the tracks are held 180 ms
    const int ticks = 180 / LiveView::kDisplayTickMs;
    for (int tick = 1; tick <= ticks; ++tick) {
        first.view->advance(tick * LiveView::kDisplayTickMs, 2);
        second.view->advance(tick * LiveView::kDisplayTickMs, 1 + tick);
        if (tick % 10 == 0)
            second.view->do_plot_radars(report(1, 3, 7, 8));
    }
    QVERIFY(!first.tracksShown(1));
    QVERIFY(!first.tracksShown(2));
    QVERIFY(second.tracksShown(1));
}

QTEST_MAIN(tst_live_view)
#include "tst_live_view.moc"
