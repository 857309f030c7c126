// The main window's form, its resize rule and its smallest size, where the parameter dialog first
// opens, the serial dialog's form, and a clean shut-down.

#include "DialogSerial.h"
#include "SerialPort.h"
#include "anlyMorvikData.h"
#include "appTestSupport.h"
#include "linkHealth.h"
#include "mySql.h"
#include "windowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <atomic>
#include <memory>

class tst_main_window : public WindowTest {
    Q_OBJECT

private slots:
    void init();

    void form();
    void statusBar();
    void aRecordingPauseShowsInTheStatusBar();
    void resizePlacesTheTwoBoxes();
    void fitsALaptopAndLongStatusTextsDoNotWidenIt();
    void placeBeside_data();
    void placeBeside();
    void parameterDialogShrinksToHalfAndOpensBesideTheWindow_data();
    void parameterDialogShrinksToHalfAndOpensBesideTheWindow();
    void serialDialogForm();
    void aboutNamesTheProgramAndItsVersion();
    void closingFinishesEveryThread();

private:
};

void tst_main_window::init() {
    WindowTest::init();
}

void tst_main_window::form() {
    QCOMPARE(window->windowTitle(), QStringLiteral("人员监测雷达调试软件"));
    QCOMPARE(window->size(), QSize(914, 640));
    QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));
    // Looked up with findChild because QMainWindow::menuBar() would create the missing bar by
    // being asked for it.
    QVERIFY(!window->findChild<QMenuBar*>());

    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    QVERIFY(!toolBar->isMovable());
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // Each entry becomes one string, "name:text:on" or "name:text:off", with "|" for a separator,
    // so a single comparison covers the order, the texts and the enabled states.
    QStringList entries;
    for (QAction* action : toolBar->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("|")
                                          : QStringLiteral("%1:%2:%3")
                                                .arg(action->objectName(), action->text(),
                                                     action->isEnabled() ? "on" : "off"));
    }
    // Without a link the parameters, the plot options, the upgrade and the walk test are off; the
    // serial link test checks that opening a link turns them on.
    QCOMPARE(entries,
             (QStringList{"act_Serial:串口:on", "act_Net:网口:on", "|", "act_SetParm:参数:off",
                          "act_Plot:可视化选项:off", "act_Upgrade:升级:off",
                          "act_CountsPanel:计数曲线:on", "act_WalkTest:计数验证:off",
                          "act_SiteView:站点视图:on", "act_ExportRun:导出记录…:on",
                          "act_DebugReport:生成调试报告…:on", "|", "act_GetVersion:关于:on"}));
    QCOMPARE(window->findChild<QAction*>(QStringLiteral("act_GetVersion"))->toolTip(),
             QStringLiteral("关于"));

    QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("groupBox_Plot"))->title(),
             QStringLiteral("可视化"));
    QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("groupBox_ShowData"))->title(),
             QStringLiteral("区域统计信息"));
    // The label names count from 1 but the box titles from 0: label_area1 sits in the box titled
    // 区域0, and label_area6 in 区域5.
    for (int n = 0; n < 6; ++n) {
        auto* label = window->findChild<QLabel*>(QStringLiteral("label_area%1").arg(n + 1));
        QVERIFY(label);
        QCOMPARE(qobject_cast<QGroupBox*>(label->parentWidget())->title(),
                 QStringLiteral("区域%1").arg(n));
        QVERIFY(label->text().isEmpty());
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        // family() gives the family that was asked for, not the one the system found, so this
        // holds on a machine without that font.
        QCOMPARE(label->font().family(), QStringLiteral("微软雅黑"));
        QCOMPARE(label->font().pointSize(), 12);
        QVERIFY(label->font().bold());
    }
}

void tst_main_window::statusBar() {
    QStringList widgets;
    // Labels are described by their smallest width and buttons by their largest; other children,
    // such as a size grip, are passed over. Only direct children count, so parts inside a widget
    // do not appear.
    for (QWidget* widget :
         window->statusBar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            widgets << QStringLiteral("%1 min %2").arg(label->text()).arg(label->minimumWidth());
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            widgets
                << QStringLiteral("[%1] max %2").arg(button->text()).arg(button->maximumWidth());
    }
    QCOMPARE(widgets,
             (QStringList{"设备： min 80", "目标包： min 100", "统计包： min 100",
                          "心跳包： min 100", "总包： min 100", " min 8", " min 8", " min 8",
                          "[清空] max 50", "[恢复WiFi] max 70", "[重启雷达] max 70"}));
    // Index 5 is the first of the three labels without text, after the five with captions (0 to
    // 4). The blank ones look alike in the list above, so the position is checked here.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("radarLabel")),
             window->statusBar()->findChildren<QLabel*>().at(5));
}

// Gives the recorder a made-up amount of free disk space, first too little and then plenty, and
// sends a target report after each setting. The warning has to come with the first report and go
// with the second.
void tst_main_window::aRecordingPauseShowsInTheStatusBar() {
    // 3 GiB, 3221225472 bytes. The shift is done in 64 bits because the result does not fit in a
    // 32-bit int.
    constexpr qint64 shortOfSpace = qint64(3) << 30;
    // Shared, because the query stays in the recorder after this function has returned; atomic,
    // because the recorder reads it on its own thread while the test changes it.
    auto freeBytes = std::make_shared<std::atomic<qint64>>(shortOfSpace);
    mySqlite* recorder = window->sqlThread->worker();
    // The query is set on the recorder's own thread, and the blocking call returns only once it is
    // in place, so the first report below already meets it. This connection type would deadlock if
    // the recorder lived on the calling thread.
    QMetaObject::invokeMethod(
        recorder,
        [recorder, freeBytes] {
            recorder->setFreeSpaceQuery([freeBytes](const QString&) { return freeBytes->load(); });
        },
        Qt::BlockingQueuedConnection);
    auto* status = window->statusBar()->findChild<QLabel*>(QStringLiteral("statusWarnings"));
    QVERIFY(status);
    // Little space alone raises no warning: none is shown before there is something to record.
    QCOMPARE(status->text(), QString());

    window->decode(targetReport(1, 1, 5, 1.0f, 2.0f));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("记录暂停：磁盘空间不足"), 10000);
    // Colours from a style sheet reach a widget's palette when it is polished, which normally
    // happens on its first showing. This window has not been shown by the test, so the polishing
    // is asked for.
    status->ensurePolished();
    QCOMPARE(status->palette().color(status->foregroundRole()), QColor(Qt::red));

    freeBytes->store(qint64(100) << 30);
    // A new report with the next stream number gives the recorder a reason to look at the space
    // again; storing the new amount does not notify it.
    window->decode(targetReport(1, 2, 5, 1.0f, 2.0f));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString(), 10000);
}

void tst_main_window::resizePlacesTheTwoBoxes() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(900, 600);
    auto* plot = window->findChild<QGroupBox*>(QStringLiteral("groupBox_Plot"));
    auto* data = window->findChild<QGroupBox*>(QStringLiteral("groupBox_ShowData"));
    // The resize reaches the form through the event loop, so the first box is waited for. In a 900
    // x 600 window the data box starts at 605 and is 295 wide, which ends it exactly at the right
    // edge; both boxes start at 10 and are 530 high.
    QTRY_COMPARE(plot->geometry(), QRect(10, 10, 600, 530));
    QCOMPARE(data->geometry(), QRect(605, 10, 295, 530));
}

void tst_main_window::fitsALaptopAndLongStatusTextsDoNotWidenIt() {
    const QSize laptop(1024, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(laptop);
    // The starting size is confirmed first, so that a change found at the end can only come from
    // the long texts.
    QTRY_COMPARE(window->size(), laptop);

    // Texts far longer than the status bar has room for.
    const QString longText = QStringLiteral("报告/秒:20.0  CRC错误:123456  重同步:654321  "
                                            "重连:99999 (23:59:59)")
                                 .repeated(3);
    window->linkHealth->setText(longText);
    window->findChild<QLabel*>(QStringLiteral("radarLabel"))->setText(longText);
    // New texts only mark the layout as outdated. Activating it and delivering the posted events
    // makes minimumSizeHint() reflect them; otherwise the checks could pass on the old figures.
    window->layout()->activate();
    QCoreApplication::processEvents();
    QVERIFY2(
        window->minimumSizeHint().width() <= laptop.width(),
        qPrintable(QStringLiteral("at least %1 px wide").arg(window->minimumSizeHint().width())));
    QVERIFY(window->minimumSizeHint().height() <= laptop.height());
    // A layout widens its window when the smallest size grows past the current one, so an
    // unchanged size shows that this did not happen.
    QCOMPARE(window->size(), laptop);
}

void tst_main_window::placeBeside_data() {
    QTest::addColumn<QRect>("mainWindow");
    QTest::addColumn<QRect>("placed"); // empty: left to Qt
    // A 621 x 545 dialog, at least 310 x 272, on a screen whose available area is 1920 x 1040.
    QTest::newRow("room on the right") << QRect(0, 0, 1024, 700) << QRect(1024, 0, 621, 545);
    // The dialog starts where the window ends, 100 + 1024 = 1124, and takes over the window's top,
    // 200.
    QTest::newRow("level with the window")
        << QRect(100, 200, 1024, 700) << QRect(1124, 200, 621, 545);
    // 1920 - 1500 leaves 420 px: less than the 621 wanted but more than the 310 needed, so only
    // the width is cut.
    QTest::newRow("right narrower than wanted")
        << QRect(0, 0, 1500, 700) << QRect(1500, 0, 420, 545);
    // The window ends at 1724, leaving 196 px on the right, below the 310 needed. The left has 700
    // px, and the dialog ends at the window's edge: 700 - 621 = 79.
    QTest::newRow("right too narrow, room on the left")
        << QRect(700, 0, 1024, 700) << QRect(79, 0, 621, 545);
    // The window reaches the screen's right edge. The 400 px on the left are enough for a narrowed
    // dialog, which fills them from 0.
    QTest::newRow("left narrower than wanted") << QRect(400, 0, 1520, 700) << QRect(0, 0, 400, 545);
    // 300 px on the left and 1920 - 1700 = 220 px on the right are both below 310, so no place is
    // given.
    QTest::newRow("no room on either side") << QRect(300, 0, 1400, 700) << QRect();
    // Level with the window the dialog would end at 800 + 545 = 1345, below the screen's 1040, so
    // it moves up to 1040 - 545 = 495.
    QTest::newRow("kept on the screen") << QRect(0, 800, 1024, 200) << QRect(1024, 495, 621, 545);
}

void tst_main_window::placeBeside() {
    QFETCH(QRect, mainWindow);
    QFETCH(QRect, placed);
    // The leading :: is needed: inside the class the plain name finds this test slot, which takes
    // no arguments.
    const auto place =
        ::placeBeside(mainWindow, QSize(621, 545), QSize(310, 272), QRect(0, 0, 1920, 1040));
    // No place at all becomes an empty rectangle, which is how the table writes it.
    QCOMPARE(place.value_or(QRect()), placed);
}

void tst_main_window::parameterDialogShrinksToHalfAndOpensBesideTheWindow_data() {
    QTest::addColumn<int>("windowLeft");
    QTest::addColumn<bool>("onTheRight");
    // The offscreen screen is 800 px wide, less than the window: it stands partly off the screen
    // so that one side has room.
    QTest::newRow("room on the right") << -600 << true;
    // 420 px are free on the left: enough for the smallest dialog but not for its full 621, so it
    // has to shrink to fit. The window, 914 px wide in its form, runs past the right edge and
    // leaves nothing there. In the row above it ends near 314, which leaves about 486 px on the
    // right.
    QTest::newRow("room on the left") << 420 << false;
}

void tst_main_window::parameterDialogShrinksToHalfAndOpensBesideTheWindow() {
    QFETCH(int, windowLeft);
    QFETCH(bool, onTheRight);
    // Placed before it is shown: the offscreen platform moves a shown window that reaches past the
    // screen's left edge by its frame, later.
    window->move(windowLeft, 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = window->screen()->availableGeometry();
    QAction* parameters = window->action("act_SetParm");
    parameters->setEnabled(true); // as an open link does
    // The dialog is read from the window only after this, since the action is what opens it.
    parameters->trigger();
    QWidget* dialog = window->_paramDialog->widget();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // Frame geometry includes the title bar and borders, so the checks cover what is seen on the
    // screen and not just the contents.
    const QRect main = window->frameGeometry();
    const QRect placed = dialog->frameGeometry();
    QVERIFY(screen.contains(placed));
    QVERIFY2(!placed.intersects(main), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(placed.x())
                                                      .arg(placed.y())
                                                      .arg(placed.width())
                                                      .arg(placed.height())));
    // The two do not overlap, so this comparison tells the sides apart. QRect::right() is the last
    // pixel inside, one less than where a neighbour starts, hence >=.
    QCOMPARE(placed.left() >= main.right(), onTheRight);

    // Whole-number halves, 310 x 272, the smallest size used in the placeBeside() table. A larger
    // minimum in the dialog's layout would stop the resize short of it.
    const QSize half(621 / 2, 545 / 2);
    dialog->resize(half);
    QTRY_COMPARE(dialog->size(), half);
}

void tst_main_window::serialDialogForm() {
    auto* serialAction = window->findChild<QAction*>(QStringLiteral("act_Serial"));
    useSerialDialog(serialAction, [](QmyDialogSerial* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("串口"));
        QCOMPARE(dialog->size(), QSize(238, 353));
        QVERIFY(!dialog->windowIcon().isNull());
        // Lists a combo box's entries in order and adds the chosen one at the end behind "=", so
        // one comparison checks both the choices and the default.
        auto items = [dialog](const char* name) {
            auto* combo = dialog->findChild<QComboBox*>(name);
            QStringList list;
            for (int i = 0; i < combo->count(); ++i)
                list << combo->itemText(i);
            return list << QStringLiteral("=") + combo->currentText();
        };
        QCOMPARE(items("comb_BraudRate"),
                 (QStringList{"110", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400",
                              "43000", "56000", "57600", "115200", "921600", "=115200"}));
        QCOMPARE(items("combParityBits"), (QStringList{"No", "Odd", "Even", "=No"}));
        QCOMPARE(items("comb_DataBits"), (QStringList{"8", "7", "6", "=8"}));
        QCOMPARE(items("comb_StopBits"), (QStringList{"1", "2", "=1"}));
        // A device path can be typed as the port; the line settings are only chosen.
        for (QComboBox* combo : dialog->findChildren<QComboBox*>())
            QCOMPARE(combo->isEditable(), combo->objectName() == QLatin1String("comb_SerialPort"));
        QList<QWidget*> styled;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            styled << label;
        for (QComboBox* combo : dialog->findChildren<QComboBox*>())
            styled << combo;
        styled << dialog->findChild<QPushButton*>("Btn_Connect");
        // The font of the other dialogs, not a larger one of its own.
        QCOMPARE(dialog->font(), QApplication::font());
        for (QWidget* widget : styled)
            QCOMPARE(widget->font(), dialog->font());
        auto* address = dialog->spinBox_radarAddress();
        QCOMPARE(address->font(), dialog->font());
        QCOMPARE(address->minimum(), 0);
        QCOMPARE(address->maximum(), 100);
        QCOMPARE(address->value(), 1);
        QCOMPARE(dialog->findChild<QLabel*>("Label_SerialPort")->text(),
                 QStringLiteral("串口     ："));
        QCOMPARE(dialog->findChild<QPushButton*>("Btn_Connect")->text(),
                 QStringLiteral("打开串口"));
        // A long device path is shown whole, not only its end.
        const QString path =
            QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        auto* port = dialog->findChild<QComboBox*>("comb_SerialPort");
        port->setEditText(path);
        dialog->layout()->activate();
        // Compares the field's width in pixels with the width of the drawn text, in the combo
        // box's own font. The dialog may grow only after the events have run, so the check is
        // repeated.
        QTRY_VERIFY(port->lineEdit()->width() >= port->fontMetrics().horizontalAdvance(path));
        // One longer than the screen has room for is told whole in the tool tip.
        const QString longer = path.repeated(4);
        port->setEditText(longer);
        QCOMPARE(port->toolTip(), longer);
        // Leaves a port in the list that the system does not have. The next showing has to replace
        // it, or the comparison below fails.
        dialog->get_com_name({QStringLiteral("gone-since")});
    });

    // Every showing lists the ports present at that moment.
    QStringList present;
    // Asked for just before the dialog opens, so both lists describe the same moment. On a machine
    // without ports both are empty.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        present << port.portName();
    useSerialDialog(serialAction, [&present](QmyDialogSerial* dialog) {
        auto* ports = dialog->findChild<QComboBox*>("comb_SerialPort");
        QStringList listed;
        for (int i = 0; i < ports->count(); ++i)
            listed << ports->itemText(i);
        QCOMPARE(listed, present);
    });
}

void tst_main_window::aboutNamesTheProgramAndItsVersion() {
    // The box is announced before the action that opens it. The version macro is a string literal,
    // joined to the text at compile time.
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("关于"),
                  QString::fromUtf8("人员监测雷达调试软件\n版本 " MORVIK_VERSION));
    window->findChild<QAction*>(QStringLiteral("act_GetVersion"))->trigger();
}

void tst_main_window::closingFinishesEveryThread() {
    // The name is read while the window is open; the file is looked into once it has closed.
    const QString dataBase = window->dataBaseName();
    // The name must be a group of four digits, five groups of two and one of six, separated by
    // dots, followed by " data.db".
    QVERIFY2(QRegularExpression("^\\d{4}(\\.\\d{2}){5}\\.\\d{6} data\\.db$")
                 .match(QFileInfo(dataBase).fileName())
                 .hasMatch(),
             qPrintable(dataBase));
    QCOMPARE(QFileInfo(dataBase).absolutePath(), QDir::current().absolutePath());
    window->show();

    QVERIFY(window->close());

    // wait(0) does not wait: it returns false for a thread that is still running. So close()
    // itself must have brought all three threads to their end.
    QVERIFY(window->com_thread->wait(0));
    QVERIFY(window->anlyMorvikThread->wait(0));
    QVERIFY(window->sqlThread->wait(0));
    // The file is read by the separate sqlite3 program, which has to be installed, so the tables
    // must really be on disk. It pads the names into columns, and simplified() reduces the padding
    // to single spaces.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {dataBase, QStringLiteral(".tables")});
    QVERIFY(sqlite.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).simplified(),
             QStringLiteral("BREATH STATISTICS_AREA STATISTICS_LINE TARGET"));
}

QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
