// The console never leaves the simulated radar with its output stopped unless the engineer is
// visibly in setting mode: a stop for setting mode that the radar never answered is no setting
// mode, a link opened again starts outside setting mode and its burst ends with the start of
// output, and closing a link or the whole console in setting mode starts the output first.

#include "DialogSerial.h"
#include "SerialLink.h"
#include "anlyMorvikData.h"
#include "myDialogParm.h"
#include "simWindowTest.h"
#include "ui_QW_DialogNetPort.h"

#include <QAbstractButton>
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int kTimeoutMs = 10000;
constexpr int kRadarAddress = 1;

const QString kEnter = QStringLiteral("进入设置模式");
const QString kLeave = QStringLiteral("退出设置模式");
// What entering setting mode reads: the plot page, the areas and the line width of area 0.
const QStringList kAreaPageRead{"3001 00", "3001 01", "3001 02", "3001 03",
                                "3001 04", "3001 05", "1602 00"};

bool endsWithTheBurst(const QStringList& commands) {
    return commands.size() >= kInformationBurst.size() &&
           commands.mid(commands.size() - kInformationBurst.size()) == kInformationBurst;
}

} // namespace

class tst_e2e_radar_release : public SimWindowTest {
    Q_OBJECT

private slots:
    void aLinkOpenedAgainStartsOutsideSettingMode_data();
    void aLinkOpenedAgainStartsOutsideSettingMode();
    void closingInSettingModeStartsTheOutput_data();
    void closingInSettingModeStartsTheOutput();

private:
    QString ptyPath() const { return workingDirectory->path() + QStringLiteral("/radar-pty"); }
    bool startRadar(SimProcess& process, const QString& link);
    bool openLink(const QString& link);
    void closeLink(const QString& link);
    void openTheDialog();
    QAbstractButton* settingModeButton() const {
        return dialog->findChild<QAbstractButton*>(QStringLiteral("pushButton_enterSettingMode"));
    }

    QmyParmDialog* dialog = nullptr;
};

bool tst_e2e_radar_release::startRadar(SimProcess& process, const QString& link) {
    if (link == QLatin1String("serial"))
        return process.start({QStringLiteral("--pty"), ptyPath()});
    return process.start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")});
}

bool tst_e2e_radar_release::openLink(const QString& link) {
    if (link == QLatin1String("serial"))
        return openSerialLink(*window, ptyPath(), kRadarAddress);
    return openTcpClientLink(*window, radar->port(), kRadarAddress);
}

void tst_e2e_radar_release::closeLink(const QString& link) {
    if (link == QLatin1String("serial")) {
        useSerialDialog(window->action("act_Serial"), [](QmyDialogSerial* serialDialog) {
            serialDialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
        });
        QVERIFY(!window->serialLink->isOpen());
        return;
    }
    Ui::Dialog* form = window->showNetDialog();
    form->Btn_connect->click();
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("打开"));
}

void tst_e2e_radar_release::openTheDialog() {
    window->action("act_SetParm")->trigger();
    dialog = window->findChild<QmyParmDialog*>();
    QVERIFY(dialog);
}

void tst_e2e_radar_release::aLinkOpenedAgainStartsOutsideSettingMode_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("setting mode asked for while the radar is gone") << false;
    QTest::newRow("setting mode confirmed, then the radar gone") << true;
}

void tst_e2e_radar_release::aLinkOpenedAgainStartsOutsideSettingMode() {
    QFETCH(bool, confirmed);
    QVERIFY(startRadar(*radar, "serial"));
    QVERIFY(openLink("serial"));
    QTRY_VERIFY2_WITH_TIMEOUT(radar->receivedCommands() == kInformationBurst,
                              qPrintable(radar->receivedCommands().join(", ")), kTimeoutMs);
    openTheDialog();

    if (confirmed) {
        settingModeButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(settingModeButton()->text(), kLeave, kTimeoutMs);
        QVERIFY(radar->kill());
    } else {
        // The stop for setting mode goes unanswered: the radar is not in setting mode.
        QVERIFY(radar->kill());
        settingModeButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->log()->toPlainText().contains(kEnter + "无应答"),
                                 kTimeoutMs);
        QCOMPARE(settingModeButton()->text(), kEnter);
        QVERIFY(!dialog->isSettingMode());
    }
    dialog->close();

    // The radar comes back on the same device path, which the console opens again by itself
    // (reads given up while it was away may go out before the burst), and then the engineer
    // closes and opens the link: each time the burst ends with the start of output.
    SimProcess restarted;
    QVERIFY(startRadar(restarted, "serial"));
    QTRY_VERIFY2_WITH_TIMEOUT(endsWithTheBurst(restarted.receivedCommands()),
                              qPrintable(restarted.receivedCommands().join(", ")), kTimeoutMs);
    QCOMPARE(settingModeButton()->text(), kEnter);
    const QStringList reopened = restarted.receivedCommands();
    closeLink("serial");
    QVERIFY(openLink("serial"));
    QTRY_VERIFY2_WITH_TIMEOUT(restarted.receivedCommands() == reopened + kInformationBurst,
                              qPrintable(restarted.receivedCommands().join(", ")), kTimeoutMs);
    // Reports after the burst: the radar's output runs again.
    QObject counter;
    int reports = 0;
    connect(window->decoder(), &processMorvikData::targetRcvAll, &counter,
            [&reports] { ++reports; });
    QTRY_VERIFY_WITH_TIMEOUT(reports > 0, kTimeoutMs);
    QCOMPARE(settingModeButton()->text(), kEnter);
    QVERIFY(!dialog->isSettingMode());
    QVERIFY2(restarted.receivedCommands() == reopened + kInformationBurst,
             qPrintable(restarted.receivedCommands().join(", ")));
}

void tst_e2e_radar_release::closingInSettingModeStartsTheOutput_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("wholeConsole");
    for (const char* link : {"serial", "tcp"}) {
        QTest::addRow("%s link closed", link) << QString::fromLatin1(link) << false;
        QTest::addRow("console closed on a %s link", link) << QString::fromLatin1(link) << true;
    }
}

void tst_e2e_radar_release::closingInSettingModeStartsTheOutput() {
    QFETCH(QString, link);
    QFETCH(bool, wholeConsole);
    QVERIFY(startRadar(*radar, link));
    QVERIFY(openLink(link));
    QTRY_VERIFY2_WITH_TIMEOUT(radar->receivedCommands() == kInformationBurst,
                              qPrintable(radar->receivedCommands().join(", ")), kTimeoutMs);
    openTheDialog();
    settingModeButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(settingModeButton()->text(), kLeave, kTimeoutMs);
    const QStringList inSettingMode = kInformationBurst + QStringList{"0188 00"} + kAreaPageRead;
    QTRY_VERIFY2_WITH_TIMEOUT(radar->receivedCommands() == inSettingMode,
                              qPrintable(radar->receivedCommands().join(", ")), kTimeoutMs);

    if (wholeConsole)
        window->close();
    else
        closeLink(link);
    QTRY_VERIFY2_WITH_TIMEOUT(radar->receivedCommands() == inSettingMode + QStringList{"0188 01"},
                              qPrintable(radar->receivedCommands().join(", ")), kTimeoutMs);
}

QTEST_MAIN(tst_e2e_radar_release)
#include "tst_e2e_radar_release.moc"
