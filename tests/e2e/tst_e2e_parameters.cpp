// A parameter session end to end: the real main window and parameter dialog, offscreen, against
// the simulated radar over TCP. The engineer enters setting mode, writes and reads back the
// report times, writes the sensitivity, draws a new area on the chart with the mouse, writes
// it, leaves plot mode and setting mode, and the radar counts people in the new area. A radar
// that refuses an area keeps the chart as it was; a radar at another address is named as deaf;
// the radar's version stays in view beside its button while the reports go on.

#include "NetMode.h"
#include "myDialogParm.h"
#include "netTestSupport.h"
#include "plot_view.h"
#include "seriesPoints.h"
#include "simWindowTest.h"
#include "ui_QW_DialogNetPort.h"

#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr quint16 kRadarAddress = 1;
constexpr int kNewArea = 2;

const QStringList kAreaPageRead{"3001 00", "3001 01", "3001 02", "3001 03",
                                "3001 04", "3001 05", "1602 00"};

} // namespace

class tst_e2e_parameters : public SimWindowTest {
    Q_OBJECT

private slots:
    void aParameterSessionOverTcp();
    void anAreaTheRadarRefusesIsNotShown();
    void aRadarAtAnotherAddressIsNamedAsDeaf();
    void theVersionStaysInViewWhileReportsGoOn();

private:
    bool connectToTheRadar(const QStringList& faults = {}, int address = kRadarAddress);
    void openTheDialog();
    // Leaves plot mode and waits until the window has read the radar's six shapes again.
    void leavePlotModeAndAwaitTheRead();
    template <class T> T* control(const char* name) const {
        return dialog->findChild<T*>(QLatin1String(name));
    }
    void click(const char* name) const { control<QAbstractButton>(name)->click(); }
    void showPage(const char* name) const {
        control<QTabWidget>("tabWidget")->setCurrentWidget(control<QWidget>(name));
    }
    void clickOnTheChart(const QPointF& value);
    bool radarReceived(const QStringList& commands) const;

    QmyParmDialog* dialog = nullptr;
};

bool tst_e2e_parameters::connectToTheRadar(const QStringList& faults, int address) {
    const QString loopback = QStringLiteral("127.0.0.1");
    if (!radar->start(QStringList{QStringLiteral("--tcp-listen"), loopback + ":0"} + faults))
        return false;
    return openTcpClientLink(*window, radar->port(), address);
}

void tst_e2e_parameters::openTheDialog() {
    window->action("act_SetParm")->trigger();
    dialog = window->findChild<QmyParmDialog*>();
}

void tst_e2e_parameters::leavePlotModeAndAwaitTheRead() {
    dialog->log()->clear();
    click("pushButton_PlotMode");
    QTRY_COMPARE_WITH_TIMEOUT(dialog->log()->toPlainText().count("区域读取成功"), 6, kTimeoutMs);
}

bool tst_e2e_parameters::radarReceived(const QStringList& commands) const {
    return radar->receivedCommands().mid(kInformationBurst.size()) == commands;
}

void tst_e2e_parameters::clickOnTheChart(const QPointF& value) {
    const QPointF inChart = window->view().chart()->mapToPosition(value);
    const QPoint pixel =
        window->view().chartView()->mapFromScene(window->view().chart()->mapToScene(inChart));
    QTest::mouseClick(window->view().chartView()->viewport(), Qt::LeftButton, {}, pixel);
}

void tst_e2e_parameters::aParameterSessionOverTcp() {
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(connectToTheRadar());
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    openTheDialog();
    QVERIFY(dialog);
    QStringList expected;

    // Setting mode: the button changes once the radar has stopped its output.
    click("pushButton_enterSettingMode");
    QTRY_COMPARE_WITH_TIMEOUT(control<QAbstractButton>("pushButton_enterSettingMode")->text(),
                              QStringLiteral("退出设置模式"), kTimeoutMs);
    expected << "0188 00" << kAreaPageRead;
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);

    // Report times written, the boxes changed, then read back from the radar.
    showPage("replyTab");
    expected << "8000"
             << "8200"
             << "8400";
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);
    const QList<QPair<const char*, const char*>> rows{
        {"spinBox_tarTime", "comboBox_timeTarUnit"},
        {"spinBox_staTime", "comboBox_timeStaUnit"},
        {"spinBox_breathTime", "comboBox_timeBreathUnit"}};
    const QList<QPair<int, QString>> periods{{200, "ms"}, {2, "s"}, {10, "s"}};
    for (int row = 0; row < rows.size(); ++row) {
        control<QSpinBox>(rows[row].first)->setValue(periods[row].first);
        control<QComboBox>(rows[row].second)->setCurrentText(periods[row].second);
    }
    click("pushButton_setFac");
    expected << "8100 c8 00"
             << "8300 ea 03"
             << "8500 f2 03";
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);
    for (const auto& [value, unit] : rows) {
        control<QSpinBox>(value)->setValue(999);
        control<QComboBox>(unit)->setCurrentText("day");
    }
    click("pushButton_readParm");
    expected << "8000"
             << "8200"
             << "8400";
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);
    for (int row = 0; row < rows.size(); ++row) {
        QTRY_COMPARE_WITH_TIMEOUT(control<QSpinBox>(rows[row].first)->value(), periods[row].first,
                                  kTimeoutMs);
        QCOMPARE(control<QComboBox>(rows[row].second)->currentText(), periods[row].second);
    }

    // Sensitivity.
    showPage("annTab");
    control<QSpinBox>("spinBox_sense")->setValue(3);
    click("pushButton_setFac");
    expected << "1402"
             << "1502 03 00";
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);

    // A new area, drawn with the mouse and written.
    showPage("plotTab");
    expected << kAreaPageRead;
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);
    control<QSpinBox>("spinBox_AreaNum")->setValue(kNewArea);
    expected << "1602 02";
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(control<QSpinBox>("spinBox_width")->value(), 5, kTimeoutMs);
    click("pushButton_PlotMode");
    const QVector<QPointF> corners{{-4, 1}, {4, 1}, {4, 9.5}, {-4, 9.5}};
    for (const QPointF& corner : corners)
        clickOnTheChart(corner);
    QCOMPARE(seriesPoints(window->view().walls().shapes()[kRadarAddress][kNewArea].points),
             corners);
    click("pushButton_SetRadarArea");
    expected << "3101 02 02 d8 ff 0a 00 28 00 0a 00 28 00 5f 00 d8 ff 5f 00"
             << "1702 02 05 00";
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);

    // Leaving plot mode keeps the answered area; the window reads the radar's shapes again.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->log()->toPlainText().contains("模糊宽度设置成功"), kTimeoutMs);
    click("pushButton_PlotMode");
    expected << "0188 00"
             << "8000" << kAreaPageRead.mid(0, 6);
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        window->view().walls().shapes()[kRadarAddress][kNewArea].points->count(), 4, kTimeoutMs);
    QCOMPARE(seriesPoints(window->view().walls().shapes()[kRadarAddress][kNewArea].points),
             corners);

    // Output on again, and the radar counts the people in the new area.
    click("pushButton_enterSettingMode");
    expected << "0188 01";
    QTRY_VERIFY_WITH_TIMEOUT(radarReceived(expected), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(control<QAbstractButton>("pushButton_enterSettingMode")->text(),
                              QStringLiteral("进入设置模式"), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->view().countLabels()[kNewArea]->text().toInt() > 0,
                             kTimeoutMs);
    QVERIFY2(radarReceived(expected), qPrintable(radar->receivedCommands().join(", ")));
}

void tst_e2e_parameters::anAreaTheRadarRefusesIsNotShown() {
    QVERIFY(connectToTheRadar({"--refuse", "3101"}));
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    openTheDialog();
    click("pushButton_enterSettingMode");
    QTRY_COMPARE_WITH_TIMEOUT(control<QAbstractButton>("pushButton_enterSettingMode")->text(),
                              QStringLiteral("退出设置模式"), kTimeoutMs);
    const auto& shapes = window->view().walls().shapes()[kRadarAddress];
    QTRY_VERIFY_WITH_TIMEOUT(shapes.contains(0) && shapes[0].points->count() == 4, kTimeoutMs);
    const QVector<QPointF> area0 = seriesPoints(shapes[0].points);

    // Area 0 moved, written and refused: the chart shows it where the radar has it.
    click("pushButton_PlotMode");
    click("pushButton_Up");
    click("pushButton_SetRadarArea");
    QTRY_VERIFY_WITH_TIMEOUT(dialog->log()->toPlainText().contains("区域设置失败"), kTimeoutMs);
    leavePlotModeAndAwaitTheRead();
    QCOMPARE(seriesPoints(shapes[0].points), area0);

    // A new area typed, written and refused: the chart does not show it.
    control<QSpinBox>("spinBox_AreaNum")->setValue(kNewArea + 1);
    click("pushButton_PlotMode");
    const QStringList corners{"-4", "1", "4", "1", "4", "9.5", "-4", "9.5"};
    for (int i = 0; i < corners.size(); ++i)
        control<QLineEdit>(qPrintable(QStringLiteral("lineEdit_P%1%2")
                                          .arg(i / 2 + 1)
                                          .arg(QLatin1Char(i % 2 ? 'Y' : 'X'))))
            ->setText(corners.at(i));
    click("pushButton_confirm");
    QCOMPARE(shapes[kNewArea + 1].points->count(), 4);
    click("pushButton_SetRadarArea");
    QTRY_VERIFY_WITH_TIMEOUT(dialog->log()->toPlainText().contains("区域设置失败"), kTimeoutMs);
    leavePlotModeAndAwaitTheRead();
    QCOMPARE(radar->logLinesWith("refused as --refuse asks"), 2);
    QCOMPARE(seriesPoints(shapes[0].points), area0);
    QCOMPARE(shapes[kNewArea + 1].points->count(), 0);
    QCOMPARE(shapes[kNewArea + 1].outline->count(), 0);
}

void tst_e2e_parameters::aRadarAtAnotherAddressIsNamedAsDeaf() {
    QVERIFY(connectToTheRadar({}, 5)); // the simulated radar is radar 1
    openTheDialog();
    click("pushButton_enterSettingMode");

    const QString deaf = QStringLiteral("进入设置模式无应答");
    QTRY_VERIFY_WITH_TIMEOUT(dialog->log()->toPlainText().contains(deaf), kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(window->warnings->text(), deaf, kTimeoutMs);
    QCOMPARE(control<QAbstractButton>("pushButton_enterSettingMode")->text(),
             QStringLiteral("进入设置模式"));
    QVERIFY(radar->logLinesWith("no such radar here") > 0);
}

void tst_e2e_parameters::theVersionStaysInViewWhileReportsGoOn() {
    QVERIFY(connectToTheRadar());
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    openTheDialog();
    click("pushButton_getVersion"); // outside setting mode, the radar reporting
    QTRY_VERIFY2_WITH_TIMEOUT(radar->receivedCommands().contains("0b00", Qt::CaseInsensitive),
                              qPrintable(radar->receivedCommands().join(", ")), kTimeoutMs);
    auto* version = control<QLabel>("label_version");
    QTRY_COMPARE_WITH_TIMEOUT(
        version->text(), QStringLiteral("固件版本：Morvik people radar firmware 3.2.7 (simulated)"),
        kTimeoutMs);
    QVERIFY(version->isVisible());

    // The reports that follow are echoed, and the version is still shown.
    const int echoed = dialog->log()->blockCount();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->log()->blockCount() > echoed + 20, kTimeoutMs);
    QVERIFY(version->text().endsWith(QStringLiteral("(simulated)")));
}

QTEST_MAIN(tst_e2e_parameters)
#include "tst_e2e_parameters.moc"
