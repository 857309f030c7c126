// The main window's form, its resize rule, the serial dialog's form, and a clean shut-down.

#include "DialogSerial.h"
#include "SerialPort.h"
#include "anlyMorvikData.h"
#include "appTestSupport.h"
#include "mySql.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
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
    QVERIFY(!window->findChild<QMenuBar*>());

    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    QVERIFY(!toolBar->isMovable());
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonTextOnly);
    QStringList entries;
    for (QAction* action : toolBar->actions()) {
        entries << (action->isSeparator() ? QStringLiteral("|")
                                          : QStringLiteral("%1:%2:%3")
                                                .arg(action->objectName(), action->text(),
                                                     action->isEnabled() ? "on" : "off"));
    }
    QCOMPARE(entries, (QStringList{"act_Serial:串口:on", "act_Net:网口:on", "|",
                                   "act_SetParm:参数:off", "act_Plot:可视化选项:off",
                                   "act_Upgrade:升级:off", "|", "act_GetVersion:关于:on"}));
    QCOMPARE(window->findChild<QAction*>(QStringLiteral("act_GetVersion"))->toolTip(),
             QStringLiteral("关于"));

    QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("groupBox_Plot"))->title(),
             QStringLiteral("可视化"));
    QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("groupBox_ShowData"))->title(),
             QStringLiteral("区域统计信息"));
    for (int n = 0; n < 6; ++n) {
        auto* label = window->findChild<QLabel*>(QStringLiteral("label_area%1").arg(n + 1));
        QVERIFY(label);
        QCOMPARE(qobject_cast<QGroupBox*>(label->parentWidget())->title(),
                 QStringLiteral("区域%1").arg(n));
        QVERIFY(label->text().isEmpty());
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->font().family(), QStringLiteral("微软雅黑"));
        QCOMPARE(label->font().pointSize(), 12);
        QVERIFY(label->font().bold());
    }
}

void tst_main_window::statusBar() {
    QStringList widgets;
    for (QWidget* widget :
         window->statusBar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            widgets << QStringLiteral("%1 min %2").arg(label->text()).arg(label->minimumWidth());
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            widgets
                << QStringLiteral("[%1] max %2").arg(button->text()).arg(button->maximumWidth());
    }
    QCOMPARE(widgets, (QStringList{"设备： min 200", "目标包： min 100", "统计包： min 100",
                                   "心跳包： min 100", "总包： min 100", " min 0", " min 0",
                                   "[清空] max 50", "[恢复WiFi] max 70", "[重启雷达] max 70"}));
}

void tst_main_window::aRecordingPauseShowsInTheStatusBar() {
    constexpr qint64 shortOfSpace = qint64(3) << 30;
    auto freeBytes = std::make_shared<std::atomic<qint64>>(shortOfSpace);
    mySqlite* recorder = window->sqlThread->worker();
    QMetaObject::invokeMethod(
        recorder,
        [recorder, freeBytes] {
            recorder->setFreeSpaceQuery([freeBytes](const QString&) { return freeBytes->load(); });
        },
        Qt::BlockingQueuedConnection);
    auto* status = window->statusBar()->findChild<QLabel*>(QStringLiteral("recordingStatus"));
    QVERIFY(status);
    QCOMPARE(status->text(), QString());

    window->decode(targetReport(1, 1, 5, 1.0f, 2.0f));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("记录暂停：磁盘空间不足"), 10000);
    status->ensurePolished();
    QCOMPARE(status->palette().color(status->foregroundRole()), QColor(Qt::red));

    freeBytes->store(qint64(100) << 30);
    window->decode(targetReport(1, 2, 5, 1.0f, 2.0f));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QString(), 10000);
}

void tst_main_window::resizePlacesTheTwoBoxes() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(900, 600);
    auto* plot = window->findChild<QGroupBox*>(QStringLiteral("groupBox_Plot"));
    auto* data = window->findChild<QGroupBox*>(QStringLiteral("groupBox_ShowData"));
    QTRY_COMPARE(plot->geometry(), QRect(10, 10, 600, 530));
    QCOMPARE(data->geometry(), QRect(605, 10, 295, 530));
}

void tst_main_window::serialDialogForm() {
    auto* serialAction = window->findChild<QAction*>(QStringLiteral("act_Serial"));
    useSerialDialog(serialAction, [](QmyDialogSerial* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("串口"));
        QCOMPARE(dialog->size(), QSize(238, 353));
        QVERIFY(!dialog->windowIcon().isNull());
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
        for (QWidget* widget : styled) {
            QCOMPARE(widget->font().family(), QStringLiteral("微软雅黑"));
            QCOMPARE(widget->font().pointSize(), 12);
        }
        auto* address = dialog->spinBox_radarAddress();
        QCOMPARE(address->font(), dialog->font());
        QCOMPARE(address->minimum(), 0);
        QCOMPARE(address->maximum(), 100);
        QCOMPARE(address->value(), 1);
        QCOMPARE(dialog->findChild<QLabel*>("Label_SerialPort")->text(),
                 QStringLiteral("串口     ："));
        QCOMPARE(dialog->findChild<QPushButton*>("Btn_Connect")->text(),
                 QStringLiteral("打开串口"));
        dialog->get_com_name({QStringLiteral("gone-since")});
    });

    // Every showing lists the ports present at that moment.
    QStringList present;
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
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("关于"),
                  QString::fromUtf8("人员监测雷达调试软件\n版本 " MORVIK_VERSION));
    window->findChild<QAction*>(QStringLiteral("act_GetVersion"))->trigger();
}

void tst_main_window::closingFinishesEveryThread() {
    const QString dataBase = window->dataBaseName();
    QVERIFY2(QRegularExpression("^\\d{4}(\\.\\d{2}){5}\\.\\d{6} data\\.db$")
                 .match(QFileInfo(dataBase).fileName())
                 .hasMatch(),
             qPrintable(dataBase));
    QCOMPARE(QFileInfo(dataBase).absolutePath(), QDir::current().absolutePath());
    window->show();

    QVERIFY(window->close());

    QVERIFY(window->com_thread->wait(0));
    QVERIFY(window->anlyMorvikThread->wait(0));
    QVERIFY(window->sqlThread->wait(0));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {dataBase, QStringLiteral(".tables")});
    QVERIFY(sqlite.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).simplified(),
             QStringLiteral("BREATH STATISTICS_AREA STATISTICS_LINE TARGET"));
}

QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
