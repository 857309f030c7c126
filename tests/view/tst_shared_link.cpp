// Several radars on one link, fed into the window as decoded records: the targets named and
// coloured after their radar, the list of the radars heard with their reports per second, the
// table and the counts of the chosen radar, and the radar to command chosen from that list while
// the link stays open.

#include "anlyMorvikData.h"
#include "colorTable.h"
#include "countsPanel.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "radarChooser.h"
#include "radarColors.h"
#include "viewTestSupport.h"

#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

#include <cmath>

namespace {

constexpr int kTimeoutMs = 10000;
constexpr int kChosenAtStart = 2;

TargetRow target(quint8 id, float x, float y = 5) {
    TargetRow row;
    row.streamNum = 1;
    row.id = id;
    row.x = x;
    row.y = y;
    return row;
}

// Hue distance in degrees on the colour wheel.
int hueDistance(const QColor& a, const QColor& b) {
    const int d = std::abs(a.hsvHue() - b.hsvHue()) % 360;
    return std::min(d, 360 - d);
}

} // namespace

class tst_shared_link : public WindowTest {
    Q_OBJECT

private slots:
    void init();

    void oneRadarLooksAsAlone();
    void targetsNameAndColourTheirRadarOnceSeveralAreHeard();
    void anAddressHeardTwiceDoesNotShareTheLink();
    void theChosenRadarIsCommandedWithoutClosingTheLink();
    void theListGivesEachRadarsReportsPerSecond();
    void aRadarFallenSilentLeavesTheList();

private:
    // Reports target `id` of the radar `times` times, at x = address.
    void hear(quint16 address, int times = RadarRosterReports, quint8 id = 9) {
        for (int i = 0; i < times; ++i)
            window->view().do_plot_radars({address,
                                           QStringLiteral("2024-05-06 07:08:09.123456"),
                                           {target(id, float(address))}});
    }
    void tick(int times) {
        for (int i = 0; i < times; ++i)
            window->do_timer2_out();
    }
    const TrackSlot& slot(quint16 address, int id) const {
        return window->view().trackSlots()[address][id];
    }
    RadarChooser* chooser() const { return window->findChild<RadarChooser*>(); }
    QStringList chooserTexts() const {
        QStringList texts;
        for (int i = 0; i < chooser()->count(); ++i)
            texts << chooser()->itemText(i);
        return texts;
    }
    QString countsTitle() const {
        return window->findChild<QGroupBox*>(QStringLiteral("groupBox_ShowData"))->title();
    }

    static constexpr int RadarRosterReports = 3; // what makes an address a heard radar
    morvik_Protocol protocol;
    QSpinBox addressBox;
};

void tst_shared_link::init() {
    WindowTest::init();
    window->stopDisplayTick();
    addressBox.setRange(0, 99);
    addressBox.setValue(kChosenAtStart);
    auto& registry = globalVarManeger::instance();
    registry.curProtocol = &protocol;
    registry.radarAddressUi = &addressBox;
    registry.isPortOpen = true;
    window->do_portTypeChange();
    while (protocol.takeQueued()) {
    }
}

void tst_shared_link::oneRadarLooksAsAlone() {
    // Not the radar of the address box, and alone: shown as every report is.
    hear(5, 10);
    window->view().showPendingTargets();
    QCOMPARE(slot(5, 9).label->text(), QStringLiteral("9"));
    QCOMPARE(window->rowNames().first(), QStringLiteral("9"));
    QCOMPARE(window->cell(0, 0), QStringLiteral("5.00"));
    QCOMPARE(slot(5, 9).shown->color(), QColor(color_list[9]));
    QVERIFY(!chooser()->isVisibleTo(window.get()));
    QCOMPARE(countsTitle(), QStringLiteral("区域统计信息"));
    QCOMPARE(window->findChild<CountsPanel*>()->windowTitle(), QStringLiteral("计数曲线"));
}

void tst_shared_link::targetsNameAndColourTheirRadarOnceSeveralAreHeard() {
    for (quint16 address : {3, 1, 2}) {
        hear(address);
        hear(address, 1, 4);
    }
    window->view().showPendingTargets();

    for (quint16 address : {1, 2, 3})
        QCOMPARE(slot(address, 9).label->text(), QStringLiteral("%1·9").arg(address));
    // The table is the chosen radar's, and says so.
    QCOMPARE(window->rowNames().mid(0, 2), (QStringList{"2·4", ""}));
    QCOMPARE(window->cell(0, 0), QStringLiteral("2.00"));
    QCOMPARE(countsTitle(), QStringLiteral("区域统计信息 · 雷达2"));
    QCOMPARE(window->findChild<CountsPanel*>()->windowTitle(), QStringLiteral("计数曲线 · 雷达2"));

    // Each radar's tracks are shades of a hue of its own.
    const QColor one = slot(1, 9).shown->color();
    const QColor two = slot(2, 9).shown->color();
    const QColor three = slot(3, 9).shown->color();
    QVERIFY(hueDistance(one, two) >= 60 && hueDistance(two, three) >= 60 &&
            hueDistance(one, three) >= 60);
    QVERIFY(hueDistance(one, slot(1, 4).shown->color()) <= 16);
    QVERIFY(one != slot(1, 4).shown->color());
    // Whichever radar was heard first, radar 1 has the first family, radar 2 the second.
    QCOMPARE(one, trackColor(0, 9));
    QCOMPARE(two, trackColor(1, 9));

    QVERIFY(chooser()->isVisibleTo(window.get()));
    QCOMPARE(chooserTexts(), (QStringList{"雷达1  0/秒", "雷达2  0/秒", "雷达3  0/秒"}));
    QCOMPARE(chooser()->currentData().toInt(), kChosenAtStart);

    // Radar 7 would have radar 1's family; those after it being taken by radars 2 and 3, it has
    // the fourth.
    hear(7);
    QCOMPARE(slot(7, 9).shown->color(), trackColor(3, 9));
}

void tst_shared_link::anAddressHeardTwiceDoesNotShareTheLink() {
    // A corrupted address field names a radar that does not exist, now and then.
    hear(1, 10);
    hear(700, 2);
    window->view().showPendingTargets();
    QCOMPARE(slot(1, 9).label->text(), QStringLiteral("9"));
    QVERIFY(!chooser()->isVisibleTo(window.get()));

    hear(700, 1);
    window->view().showPendingTargets();
    QCOMPARE(slot(1, 9).label->text(), QStringLiteral("1·9"));
    QVERIFY(chooser()->isVisibleTo(window.get()));
}

void tst_shared_link::theChosenRadarIsCommandedWithoutClosingTheLink() {
    TestWindow& w = *window;
    // What choosing queues stays queued, to be read below.
    w.stopSchedulerTick();
    hear(1);
    hear(2);
    w.decode(statisticsReport(1, {{2, 0, 11, 0}}));
    w.decode(statisticsReport(2, {{2, 0, 22, 0}, {1, 1, 3, 4}}));
    QTRY_COMPARE_WITH_TIMEOUT(w.view().countLabels()[1]->text(),
                              QStringLiteral("逆时针: 3 \n\r顺时针: 4"), kTimeoutMs);
    QCOMPARE(w.view().countLabels()[0]->text(), QStringLiteral("22"));
    const qint64 statisticsCounted = w.decoder()->staCnt.loadRelaxed();

    // Radar 1 is listed first, above the chosen one.
    QTest::keyClick(chooser(), Qt::Key_Up);

    QCOMPARE(addressBox.value(), 1);
    QCOMPARE(chooser()->currentData().toInt(), 1);
    QCOMPARE(globalVarManeger::instance().curProtocol.data(), &protocol);
    QVERIFY(globalVarManeger::instance().isPortOpen);
    // The counts are radar 1's at once; it never reported line 1.
    QCOMPARE(w.view().countLabels()[0]->text(), QStringLiteral("11"));
    QCOMPARE(w.view().countLabels()[1]->text(), QString());
    QCOMPARE(countsTitle(), QStringLiteral("区域统计信息 · 雷达1"));
    QCOMPARE(w.decoder()->staCnt.loadRelaxed(), statisticsCounted);
    // The table waits for radar 1's next report, and then shows it; it takes rows on at most
    // every kShowInterval, which each step waits out.
    const auto showTable = [&w] {
        QTest::qWait(int(TargetTable::kShowInterval.count()) + 10);
        w.view().showPendingTargets();
    };
    showTable();
    QCOMPARE(w.cell(0, 0), QString());
    hear(2, 1);
    showTable();
    QCOMPARE(w.cell(0, 0), QString());
    hear(1, 1);
    showTable();
    QCOMPARE(w.rowNames().first(), QStringLiteral("1·9"));
    QCOMPARE(w.cell(0, 0), QStringLiteral("1.00"));
    // Radar 1 is read as a radar on a new link is, and every frame now carries its address.
    const auto queued = protocol.takeQueued();
    QVERIFY(queued);
    QCOMPARE(*queued, morvik_Protocol::frame_StopOutput(1));
    QCOMPARE(*protocol.takeQueued(), morvik_Protocol::frame_getTime(1, QStringLiteral("tar")));
}

void tst_shared_link::theListGivesEachRadarsReportsPerSecond() {
    tick(200); // a whole second passes, whatever was left of the one under way
    hear(1, 20);
    hear(2, 10);
    tick(200); // exactly one second
    QCOMPARE(chooserTexts(), (QStringList{"雷达1  20/秒", "雷达2  10/秒"}));
}

void tst_shared_link::aRadarFallenSilentLeavesTheList() {
    for (quint16 address : {1, 2, 3})
        hear(address);
    QCOMPARE(chooser()->count(), 3);
    // Radars 1 and 2 report every half second, radar 3 no more: at the factory refresh time a
    // radar is forgotten after 7.5 s of silence.
    for (int halfSecond = 0; halfSecond < 16; ++halfSecond) {
        hear(1, 1);
        hear(2, 1);
        tick(100);
    }
    QCOMPARE(chooserTexts().size(), 2);
    QVERIFY(!window->view().trackSlots().contains(3));

    for (int halfSecond = 0; halfSecond < 16; ++halfSecond) {
        hear(1, 1);
        tick(100);
    }
    QVERIFY(!chooser()->isVisibleTo(window.get()));
    hear(1, 1);
    window->view().showPendingTargets();
    QCOMPARE(slot(1, 9).label->text(), QStringLiteral("9"));
    QCOMPARE(window->rowNames().first(), QStringLiteral("9"));
    QCOMPARE(slot(1, 9).shown->color(), QColor(color_list[9]));
    QCOMPARE(countsTitle(), QStringLiteral("区域统计信息"));
}

QTEST_MAIN(tst_shared_link)
#include "tst_shared_link.moc"
