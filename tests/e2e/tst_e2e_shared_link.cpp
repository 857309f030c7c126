// Three simulated radars on one TCP link: each target named after its radar, the radars listed
// with their reports per second, and another radar chosen from that list while the link stays
// open.

#include "globalVarManeger.h"
#include "myDialogParm.h"
#include "radarChooser.h"
#include "simWindowTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kDialogAddress = 2;

} // namespace

class tst_e2e_shared_link : public SimWindowTest {
    Q_OBJECT
private slots:
    void threeRadarsAreToldApartAndOneIsChosen_data();
    void threeRadarsAreToldApartAndOneIsChosen();
    void theRadarLeftInSettingModeIsReleased();

private:
    bool connectToRadars(bool serial) {
        const QStringList radars{QStringLiteral("--address"), QStringLiteral("1-3"),
                                 QStringLiteral("--people"), QStringLiteral("4")};
        if (!serial) {
            return radar->start(
                       QStringList{QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")} +
                       radars) &&
                   openTcpClientLink(*window, radar->port(), kDialogAddress);
        }
        const QString path = workingDirectory->path() + QStringLiteral("/radar-pty");
        return radar->start(QStringList{QStringLiteral("--pty"), path} + radars) &&
               openSerialLink(*window, path, kDialogAddress);
    }
    RadarChooser* chooser() const { return window->findChild<RadarChooser*>(); }
    // Every radar listed with the reports it sends each second.
    bool listsThreeReportingRadars() const {
        static const QRegularExpression reporting(QStringLiteral("^雷达[1-3]  [1-9][0-9]*/秒$"));
        if (chooser()->count() != 3)
            return false;
        for (int i = 0; i < chooser()->count(); ++i) {
            if (!reporting.match(chooser()->itemText(i)).hasMatch())
                return false;
        }
        return true;
    }
    // A target of the radar is on the chart under a label that names the radar.
    bool chartNamesTargetsOf(quint16 address) const {
        for (const TrackSlot& slot : window->view().trackSlots().value(address)) {
            if (slot.label->isVisible() &&
                slot.label->text().startsWith(QStringLiteral("%1·").arg(address)))
                return true;
        }
        return false;
    }
    QString radarField() const {
        return window->findChild<QLabel*>(QStringLiteral("radarLabel"))->text();
    }
};

void tst_e2e_shared_link::threeRadarsAreToldApartAndOneIsChosen_data() {
    QTest::addColumn<bool>("serial");
    QTest::newRow("TCP Client") << false;
    QTest::newRow("serial over a pseudo-terminal") << true;
}

void tst_e2e_shared_link::threeRadarsAreToldApartAndOneIsChosen() {
    QFETCH(bool, serial);
    window->show();
    QVERIFY(connectToRadars(serial));

    QTRY_VERIFY_WITH_TIMEOUT(listsThreeReportingRadars(), kTimeoutMs);
    QCOMPARE(chooser()->currentData().toInt(), kDialogAddress);
    QTRY_VERIFY_WITH_TIMEOUT(
        chartNamesTargetsOf(1) && chartNamesTargetsOf(2) && chartNamesTargetsOf(3), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->rowNames().first().startsWith(QStringLiteral("2·")),
                             kTimeoutMs);
    QCOMPARE(radar->logLinesWith(QStringLiteral("radar 3 <- 8000")), 0);

    // Radar 3 is listed below the chosen radar 2.
    QTest::keyClick(chooser(), Qt::Key_Down);
    QCOMPARE(chooser()->currentData().toInt(), 3);
    QVERIFY(radarField().startsWith(QStringLiteral("雷达3 @")));
    // A serial link's device label names the address too.
    QCOMPARE(window->deviceLabel->text().endsWith(QStringLiteral("地址:3")), serial);
    // Its tool tip names the whole of it, which a narrow bar ends with "…".
    QCOMPARE(window->deviceLabel->toolTip(), window->deviceLabel->text());
    // Read as a radar on a new link is, over the same link.
    QTRY_COMPARE_WITH_TIMEOUT(radar->logLinesWith(QStringLiteral("radar 3 <- 8000")), 1,
                              kTimeoutMs);
    QVERIFY(globalVarManeger::instance().isPortOpen);
    QTRY_VERIFY_WITH_TIMEOUT(window->rowNames().first().startsWith(QStringLiteral("3·")),
                             kTimeoutMs);
    QCOMPARE(radar->logLinesWith(QStringLiteral("radar 1 <- 8000")), 0);
}

void tst_e2e_shared_link::theRadarLeftInSettingModeIsReleased() {
    QVERIFY(connectToRadars(false));
    QTRY_VERIFY_WITH_TIMEOUT(listsThreeReportingRadars(), kTimeoutMs);
    window->action("act_SetParm")->trigger();
    auto* dialog = window->findChild<QmyParmDialog*>();
    QVERIFY(dialog);
    auto* settingMode =
        dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_enterSettingMode"));
    settingMode->click();
    QTRY_COMPARE_WITH_TIMEOUT(settingMode->text(), QStringLiteral("退出设置模式"), kTimeoutMs);
    const QString radar2Starts = QStringLiteral("radar 2 <- 0188 01");
    const int startsBefore = radar->logLinesWith(radar2Starts);

    QTest::keyClick(chooser(), Qt::Key_Down);
    QCOMPARE(chooser()->currentData().toInt(), 3);
    // Radar 2 reports again, and radar 3 is read outside setting mode.
    QTRY_COMPARE_WITH_TIMEOUT(radar->logLinesWith(radar2Starts), startsBefore + 1, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(radar->logLinesWith(QStringLiteral("radar 3 <- 0188 01")), 1,
                              kTimeoutMs);
    QCOMPARE(settingMode->text(), QStringLiteral("进入设置模式"));
    QVERIFY(!dialog->isSettingMode());
}

QTEST_MAIN(tst_e2e_shared_link)
#include "tst_e2e_shared_link.moc"
