// The language switched while the windows are open, there and back, remembered for the next
// start; the shortcuts of the tool bar and of the frequent buttons; --language on the command
// line.

#include "appTestSupport.h"
#include "countsChartView.h"
#include "countsModel.h"
#include "countsPanel.h"
#include "everyWindow.h"
#include "language.h"
#include "languageMenu.h"
#include "myDialogParm.h"
#include "myDialogWalkTest.h"
#include "visibleTexts.h"

#include <QAbstractButton>
#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

// Limit for each polled wait; the wait for the console process takes six times this, 30 s.
constexpr int kTimeoutMs = 5000;

// The names come in the order of the chart's series, so a comparison with a list also checks how
// many there are and their order.
QStringList seriesNames(const CountsPanel& panel) {
    QStringList names;
    for (const auto* series : panel.chartView()->chart()->series())
        names << series->name();
    return names;
}

// The result's two rows, named for the directions, and the accuracy of the first.
QStringList walkTestResult(const myDialogWalkTest& walkTest) {
    // The items are used without a null check, so the table must already be filled;
    // openEveryWindow sees to that by showing the window with a test's result.
    const auto* result = walkTest.findChild<QTableWidget*>(QStringLiteral("tableWidget_result"));
    return {result->verticalHeaderItem(0)->text(), result->verticalHeaderItem(1)->text(),
            result->item(0, 3)->text()};
}

} // namespace

// Each test starts from Chinese, whatever the one before it left. The first goes to English and
// back on a single set of open windows, the second runs once for each shortcut row, and the last
// starts the console as a process of its own.
class tst_language_switch : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void switchingRetranslatesOpenWindows();
    void shortcutsTriggerTheirActions_data();
    void shortcutsTriggerTheirActions();
    void badLanguageIsAUsageError();

private:
    void choose(Language language);
};

void tst_language_switch::initTestCase() {
    // The base set-up comes first because its working directory is used below. The path must be
    // set before the settings are opened, as QSettings objects that already exist keep their old
    // location.
    WindowTest::initTestCase();
    // The choice is remembered in a settings file of this run's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, workingDirectory->path());
}

void tst_language_switch::init() {
    // Set before the base's init, so that whatever it prepares starts in Chinese even if the last
    // test stopped while in English.
    applyLanguage(Language::Chinese);
    WindowTest::init();
}

void tst_language_switch::choose(Language language) {
    // Goes through the menu as the user does, so that the remembered choice and the check mark are
    // tested along with the texts.
    window->findChild<LanguageMenu*>()->actionFor(language)->trigger();
}

// Puts the windows into a state that differs from a fresh start, takes every text, switches to
// English and back, and requires the same texts again. State set by hand must survive both
// switches.
void tst_language_switch::switchingRetranslatesOpenWindows() {
    openEveryWindow(*window);
    auto* network = window->findChild<QDialog*>(QStringLiteral("Dialog"));
    // The mode and the address are entered by hand, because a retranslation that refilled the
    // combo boxes would lose them. No connection is made.
    network->findChild<QComboBox*>(QStringLiteral("cmb_net_type"))->setCurrentText("TCP Client");
    auto* remoteIp = network->findChild<QComboBox*>(QStringLiteral("cmb_remote_IP"));
    remoteIp->setEditText(QStringLiteral("10.0.0.7"));
    auto* parameters = window->findChild<QmyParmDialog*>();
    parameters->show();
    // The button that enters setting mode now offers to leave it. Were its text simply reset by
    // the translation, it would offer the wrong step.
    parameters->showSettingMode(true); // as the radar confirms it
    // Radar 1's line 1 and area 2 on the chart.
    window->view().walls().plotRcvedWall({1, 1, 1, {QPointF(-2, 2), {2, 2}}});
    // Four corners make the area, where the line above has two ends.
    window->view().walls().plotRcvedWall({1, 2, 2, {QPointF(-2, 2), {2, 2}, {2, 5}, {-2, 5}}});
    // Looks the labels up at each call, by radar and then by number, so it holds no pointer to a
    // label that a switch might replace.
    auto chartLabels = [this] {
        return QStringList{window->view().walls().shapes()[1][1].label->text(),
                           window->view().walls().shapes()[1][2].label->text()};
    };
    QCOMPARE(chartLabels(), (QStringList{"线1", "区域2"}));
    // Radar 1's line 1 counted on the counts panel, shown with its window.
    window->findChild<CountsModel*>()->add(
        {1, QStringLiteral("2024-03-05 14:07:09.123456"), {{1, 1, 1, 3, 4}}});
    window->show();
    const auto* counts = window->findChild<CountsPanel*>();
    QTRY_COMPARE_WITH_TIMEOUT(seriesNames(*counts), (QStringList{"线1 逆时针", "线1 顺时针"}),
                              kTimeoutMs);
    const auto* walkTest = window->findChild<myDialogWalkTest*>();
    QCOMPARE(walkTestResult(*walkTest), (QStringList{"逆时针", "顺时针", "100.0%"}));
    // Taken after all the set-up above, so that any difference on the way back comes from the
    // switching alone.
    const VisibleTexts chinese = consoleTexts(*window);

    choose(Language::English);
    // Qt delivers a language change through the event loop. The wait for this title lets it run;
    // most checks after it compare at once.
    QTRY_COMPARE_WITH_TIMEOUT(parameters->windowTitle(), QStringLiteral("Radar parameters"),
                              kTimeoutMs);
    const QStringList left = chineseTexts(consoleTexts(*window));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    // What the engineer set stays, and the buttons still tell the next step.
    QCOMPARE(remoteIp->currentText(), QStringLiteral("10.0.0.7"));
    QCOMPARE(network->findChild<QComboBox*>(QStringLiteral("cmb_net_type"))->currentText(),
             QStringLiteral("TCP Client"));
    QCOMPARE(parameters->findChild<QAbstractButton*>(QStringLiteral("pushButton_enterSettingMode"))
                 ->text(),
             QStringLiteral("Leave setting mode"));
    // The code of the language is what is stored; the line below checks that the next start would
    // take it up.
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("en"));
    QCOMPARE(defaultLanguage(), Language::English);
    QVERIFY(window->findChild<LanguageMenu*>()->actionFor(Language::English)->isChecked());
    QCOMPARE(chartLabels(), (QStringList{"Line 1", "Area 2"}));
    QTRY_COMPARE_WITH_TIMEOUT(seriesNames(*counts),
                              (QStringList{"Line 1 anticlockwise", "Line 1 clockwise"}),
                              kTimeoutMs);
    QCOMPARE(walkTestResult(*walkTest), (QStringList{"Anticlockwise", "Clockwise", "100.0%"}));

    choose(Language::Chinese);
    QTRY_COMPARE_WITH_TIMEOUT(parameters->windowTitle(), QStringLiteral("雷达参数设置"),
                              kTimeoutMs);
    // Compares the whole map, so a text that is lost, added or left in English fails, on whichever
    // window it is.
    QCOMPARE(consoleTexts(*window), chinese);
    QCOMPARE(chartLabels(), (QStringList{"线1", "区域2"}));
    QTRY_COMPARE_WITH_TIMEOUT(seriesNames(*counts), (QStringList{"线1 逆时针", "线1 顺时针"}),
                              kTimeoutMs);
    QCOMPARE(walkTestResult(*walkTest), (QStringList{"逆时针", "顺时针", "100.0%"}));
    QCOMPARE(defaultLanguage(), Language::Chinese);
}

// Each row gives a window's object name, the object name of an action or button in it, and its
// key. The key is used twice: it is pressed, and its text must end the tool tip.
void tst_language_switch::shortcutsTriggerTheirActions_data() {
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QKeySequence>("key");
    const QString main = QStringLiteral("MainWindow");
    QTest::newRow("串口") << main << "act_Serial" << QKeySequence(Qt::CTRL | Qt::Key_1);
    QTest::newRow("网口") << main << "act_Net" << QKeySequence(Qt::CTRL | Qt::Key_2);
    QTest::newRow("参数") << main << "act_SetParm" << QKeySequence(Qt::CTRL | Qt::Key_3);
    QTest::newRow("可视化选项") << main << "act_Plot" << QKeySequence(Qt::CTRL | Qt::Key_4);
    QTest::newRow("升级") << main << "act_Upgrade" << QKeySequence(Qt::CTRL | Qt::Key_U);
    QTest::newRow("计数曲线") << main << "act_CountsPanel" << QKeySequence(Qt::CTRL | Qt::Key_5);
    QTest::newRow("计数验证") << main << "act_WalkTest" << QKeySequence(Qt::CTRL | Qt::Key_6);
    QTest::newRow("清空") << main << "BtnClear" << QKeySequence(Qt::CTRL | Qt::Key_L);
    // Ctrl+O serves three dialogs. Each row activates its own window before the key is pressed, so
    // they are told apart by which window is active.
    QTest::newRow("网口 打开") << "Dialog"
                               << "Btn_connect" << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("串口 打开") << "DialogSerial"
                               << "Btn_Connect" << QKeySequence(Qt::CTRL | Qt::Key_O);
    const QString parameters = QStringLiteral("DialogParm");
    QTest::newRow("设置模式") << parameters << "pushButton_enterSettingMode"
                              << QKeySequence(Qt::CTRL | Qt::Key_M);
    QTest::newRow("读取") << parameters << "pushButton_readParm" << QKeySequence(Qt::Key_F5);
    QTest::newRow("设置") << parameters << "pushButton_setFac"
                          << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("绘图模式") << parameters << "pushButton_PlotMode"
                              << QKeySequence(Qt::CTRL | Qt::Key_D);
    QTest::newRow("选择升级文件") << "Upgrade_Dialog"
                                  << "Btn_OpenUpgradeFile" << QKeySequence(Qt::CTRL | Qt::Key_O);
}

void tst_language_switch::shortcutsTriggerTheirActions() {
    QFETCH(QString, windowName);
    QFETCH(QString, objectName);
    QFETCH(QKeySequence, key);
    openEveryWindow(*window);
    // findChild searches only the descendants, so the main window can't be found from itself and
    // is taken directly.
    QWidget* target = windowName == QLatin1String("MainWindow")
                          ? window.get()
                          : window->findChild<QWidget*>(windowName);
    QVERIFY(target);
    // A widget under a disabled parent stays disabled even after setEnabled(true), so the tabs
    // come before the button.
    if (auto* parameters = qobject_cast<QmyParmDialog*>(target))
        parameters->setAllTab(true); // as setting mode does
    target->show();
    QApplication::setActiveWindow(target);
    // Qt matches shortcuts against the active window, so a key sent before the activation could go
    // unheard.
    QVERIFY(QTest::qWaitForWindowActive(target));

    // Only the key's arrival is counted: what the action does is tested elsewhere.
    std::unique_ptr<QSignalSpy> pressed;
    QString toolTip;
    // The name is tried as an action first and as a button otherwise, since the table doesn't say
    // which it is.
    if (auto* action = target->findChild<QAction*>(objectName)) {
        action->setEnabled(true); // as an open link does
        // A null receiver and slot drop every connection of this signal. The spy must therefore be
        // made afterwards, or it would be cut off as well.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        pressed = std::make_unique<QSignalSpy>(action, &QAction::triggered);
        toolTip = action->toolTip();
    } else {
        auto* button = target->findChild<QAbstractButton*>(objectName);
        QVERIFY(button);
        button->setEnabled(true); // as an open link and setting mode do
        disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        pressed = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
        toolTip = button->toolTip();
    }
    // Two enabled shortcuts with the same key in one window would be ambiguous to Qt and trigger
    // neither, so the count would stay at 0.
    QTest::keySequence(target, key);
    // A button's shortcut shows it pressed for a moment before it clicks.
    QTRY_COMPARE_WITH_TIMEOUT(pressed->count(), 1, kTimeoutMs);
    // For Ctrl+3 the tool tip must end in " (Ctrl+3)", written the way the platform writes keys.
    QVERIFY2(toolTip.endsWith(QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + ')'),
             qPrintable(toolTip));
}

// The option is read from the command line, so a real console process is started with a language
// it doesn't have. It must end by itself with code 2 and name the rejected value on standard
// error.
void tst_language_switch::badLanguageIsAUsageError() {
    QProcess console;
    console.start(QStringLiteral(MORVIK_CONSOLE),
                  {QStringLiteral("--language"), QStringLiteral("fr")});
    QVERIFY(console.waitForFinished(kTimeoutMs * 6));
    QCOMPARE(console.exitCode(), 2);
    QVERIFY(console.readAllStandardError().contains("--language is zh or en, not \"fr\""));
}

QTEST_MAIN(tst_language_switch)
#include "tst_language_switch.moc"
