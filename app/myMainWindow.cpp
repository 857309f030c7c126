#include "myMainWindow.h"

#include "DialogUpgrade2.h"
#include "MessageBoxes.h"
#include "NetAssistant.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "SerialPort.h"
#include "anlyMorvikData.h"
#include "appResources.h"
#include "commandScheduler.h"
#include "configReview.h"
#include "counterLabel.h"
#include "countsPanel.h"
#include "globalVarManeger.h"
#include "language.h"
#include "languageMenu.h"
#include "linkHealth.h"
#include "morvik_records.h"
#include "mySql.h"
#include "plot_view.h"
#include "radarChooser.h"
#include "radarSession.h"
#include "radarsOnLink.h"
#include "recordingConnections.h"
#include "runExporter.h"
#include "runFactsRecording.h"
#include "runFileName.h"
#include "runHealth.h"
#include "shortcutHints.h"
#include "statusField.h"
#include "statusWarnings.h"
#include "ui_QW_Mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

// The radar field and the link health field share what the other widgets of the status bar
// leave, the radar field first; in a window as narrow as it goes they show little more than "…".
constexpr int kStatusFieldMinimumWidth = 8;
// A status-bar button's widest width with its Chinese text, and the room its frame takes beside
// a text.
const char* const kChineseWidth = "chineseMaximumWidth";
constexpr int kButtonTextMargin = 12;

} // namespace

myMainWindow::myMainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow) {
    initAppResources();
    registerMorvikMetaTypes();
    ui->setupUi(this);

    dataBaseFile = QDir::current().absoluteFilePath(runFileName());
    sqlThread = new mySqlThread(QStringLiteral("wr"), dataBaseFile, this);
    com_thread = new thread_serial(this);
    session = new RadarSession(registryLink, this);
    anlyMorvikThread = session->decoderThread();
    netThread = new NetThread(this);
    serialLink = new SerialLink(com_thread->worker(), this);

    auto& registry = globalVarManeger::instance();
    registry._init();

    labelList = {ui->label_area1, ui->label_area2, ui->label_area3,
                 ui->label_area4, ui->label_area5, ui->label_area6};
    timer2 = new QTimer(this);

    ui->horizontalLayout->setStretchFactor(ui->groupBox_Plot, 2);
    // A tool bar of its own, beside the main one: the language is no action on the radar.
    QToolBar* languageBar = addToolBar(QStringLiteral("语言 / Language"));
    languageBar->setObjectName(QStringLiteral("languageToolBar"));
    languageBar->setMovable(false);
    languageBar->addWidget(new LanguageMenu(this));
    setShortcuts();
    set_StatusBar();
    set_Chart();
    set_TargetTable();
    createCountsPanel();
    configReview = new ConfigReview(*session, registryLink, *chart, *this);
    runExporter = new RunExporter(this, ui->act_ExportRun, sqlThread->worker());

    startThreads();
    connectWorkers();
    connectSession();
    timer2->start(kDisplayTickMs);

    registry.setCloseWindows([window = QPointer<myMainWindow>(this)] {
        if (window)
            window->closeWindows();
    });
}

myMainWindow::~myMainWindow() {
    stopThreads();
    delete ui;
}

void myMainWindow::set_StatusBar() {
    // Narrower than its text in a narrow window, it ends the text with "…" rather than cutting
    // the local port short unmarked.
    deviceLabel = new StatusField(QStringLiteral("deviceLabel"), 80, this);
    // The console's own end matters less than the radar, the radars' list and the link's health:
    // it yields its room to them first, down to a few characters, its whole text in its tool tip.
    deviceLabel->yieldRoom();
    ui->statusBar->addWidget(deviceLabel, 1);
    showDevice([] { return tr("设备："); });

    const QStringList counterTexts{tr("目标包："), tr("统计包："), tr("心跳包："), tr("总包：")};
    for (std::size_t i = 0; i < statusLabel.size(); ++i) {
        statusLabel[i] = new CounterLabel(counterTexts[int(i)], 100, this);
        ui->statusBar->addWidget(statusLabel[i]);
    }
    radarLabel = new StatusField(QStringLiteral("radarLabel"), kStatusFieldMinimumWidth, this);
    ui->statusBar->addWidget(radarLabel);
    auto* radarChooser = new RadarChooser(this);
    ui->statusBar->addWidget(radarChooser);
    radarsOnLink = new RadarsOnLink(radarChooser, this);
    linkHealth = new LinkHealth(kStatusFieldMinimumWidth, this);
    // The link's health takes twice the device's share of what is left.
    ui->statusBar->addWidget(linkHealth, 2);
    warnings = new StatusWarnings(kStatusFieldMinimumWidth, this);
    ui->statusBar->addWidget(warnings);

    auto addButton = [this](const QString& name, int maximumWidth) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        button->setProperty(kChineseWidth, maximumWidth);
        ui->statusBar->addWidget(button);
        return button;
    };
    connect(addButton(QStringLiteral("BtnClear"), 50), &QPushButton::clicked, this,
            &myMainWindow::on_BtnClear_clicked);
    connect(addButton(QStringLiteral("reStoreWIFi"), 70), &QPushButton::clicked, this,
            &myMainWindow::on_reStoreWIFi_clicked);
    connect(addButton(QStringLiteral("reStoreRadar"), 70), &QPushButton::clicked, this,
            &myMainWindow::on_reStoreRadar_clicked);
    setStatusBarTexts();
}

void myMainWindow::setShortcuts() {
    const QList<QPair<QAction*, QKeySequence>> shortcuts{
        {ui->act_Serial, QKeySequence(Qt::CTRL | Qt::Key_1)},
        {ui->act_Net, QKeySequence(Qt::CTRL | Qt::Key_2)},
        {ui->act_SetParm, QKeySequence(Qt::CTRL | Qt::Key_3)},
        {ui->act_Plot, QKeySequence(Qt::CTRL | Qt::Key_4)},
        {ui->act_Upgrade, QKeySequence(Qt::CTRL | Qt::Key_U)},
        {ui->act_CountsPanel, QKeySequence(Qt::CTRL | Qt::Key_5)},
        {ui->act_WalkTest, QKeySequence(Qt::CTRL | Qt::Key_6)}};
    for (const auto& [action, shortcut] : shortcuts)
        setShortcutShown(action, shortcut);
}

void myMainWindow::setStatusBarTexts() {
    showDeviceText();
    radarLabel->setToolTip(
        tr("正在通讯的雷达：雷达地址 @ 雷达一端的地址（TCP客户端为雷达的IP与端口，TCP服务器为所选"
           "客户端，UDP为所选对端，串口为串口名）。\n左侧“设备”栏显示的是本机一端。"));
    showRadarEndpoint();
    const QList<QPair<const char*, QString>> buttons{{"BtnClear", tr("清空")},
                                                     {"reStoreWIFi", tr("恢复WiFi")},
                                                     {"reStoreRadar", tr("重启雷达")}};
    for (const auto& [name, text] : buttons) {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        button->setText(text);
        // The Chinese texts keep the bar as it has always been; the English ones are longer.
        const int chineseWidth = button->property(kChineseWidth).toInt();
        const int textWidth = button->fontMetrics().horizontalAdvance(text) + kButtonTextMargin;
        button->setMaximumWidth(currentLanguage() == Language::Chinese
                                    ? chineseWidth
                                    : std::max(chineseWidth, textWidth));
    }
    setShortcutShown(findChild<QPushButton*>(QStringLiteral("BtnClear")),
                     QKeySequence(Qt::CTRL | Qt::Key_L));
}

void myMainWindow::showDevice(std::function<QString()> text) {
    deviceText = std::move(text);
    showDeviceText();
}

void myMainWindow::showDeviceText() {
    deviceLabel->showText(deviceText());
    deviceLabel->setToolTip(deviceLabel->text());
}

void myMainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setShortcuts();
        setStatusBarTexts();
        showPacketCounters();
        nameWallsAgain();
        followShownRadars();
    }
    QMainWindow::changeEvent(event);
}

void myMainWindow::startThreads() {
    com_thread->onStart();
    session->start(); // the decoder's thread and the scheduler's tick
    netThread->start();
    sqlThread->start();
    sqlThread->initSql();
}

void myMainWindow::connectWorkers() {
    processMorvikData* decoder = anlyMorvikThread->worker();
    mySqlite* recorder = sqlThread->worker();
    connect(timer2, &QTimer::timeout, this, &myMainWindow::do_timer2_out);
    connect(serialLink, &SerialLink::serial_open, this, &myMainWindow::do_portTypeChange);
    connect(serialLink, &SerialLink::aboutToClose, this, &myMainWindow::releaseRadarOutput);
    connect(Plot_View, &plot_view::PointChange, this, &myMainWindow::do_plot_point);
    connect(Plot_View, &plot_view::CursorMove, this, &myMainWindow::do_plot_wall2);
    connect(decoder, &processMorvikData::targetRcvAll, this, &myMainWindow::do_plot_radars);
    connect(decoder, &processMorvikData::staticsRcvAll, this, &myMainWindow::do_statics_updata);
    connect(decoder, &processMorvikData::breath, radarsOnLink,
            [this](const BreathRecord& record) { radarsOnLink->noteReport(record.address); });
    radarsOnLink->countLabels().setLabels(labelList);
    connect(radarsOnLink, &RadarsOnLink::radarChosen, this, &myMainWindow::chooseRadar);
    connect(radarsOnLink, &RadarsOnLink::shownRadarsChanged, this,
            &myMainWindow::followShownRadars);
    // What the table holds is another radar's: it fills again from the shown radar's next report.
    connect(radarsOnLink, &RadarsOnLink::shownRadarReplaced, this, [this] {
        targetTable.blankRows(0);
        tableBlank = true;
    });
    connectRecording(decoder, recorder);
    connect(recorder, &mySqlite::recordingPaused, warnings, &StatusWarnings::showRecordingPaused);
    linkHealth->countReportsOf(decoder);
    runFacts = new RunFactsRecording(*session, recorder, this);
    connect(netThread->assistant(), &NetAssistant::reconnected, &runFacts->health(),
            &RunHealth::countReconnection);
    connectSerialDeviceLoss();
    connect(this, &myMainWindow::targetReportTimeConfirmed, this, &myMainWindow::getRealTime);
    connect(decoder, &processMorvikData::timeGet, this, &myMainWindow::do_getTarTime);
    connect(decoder, &processMorvikData::areaOrLineRcv, this, &myMainWindow::plotRcvedWall);
    // Blocking, so that the file is closed before the database thread is told to quit: a quit
    // can end the thread's event loop with a queued call still unhandled.
    connect(this, &myMainWindow::closeSql, recorder, &mySqlite::close,
            Qt::BlockingQueuedConnection);
}

void myMainWindow::stopThreads() {
    if (threadsStopped)
        return;
    threadsStopped = true;
    finishDebugReport();
    // The sender reads the link's queues: it ends before the links do.
    if (_upgradeDialog)
        _upgradeDialog->stopTransfer();
    // Before the links' threads end, which send it on their way out.
    releaseRadarOutput();
    timer2->stop();
    com_thread->quit();
    netThread->stop();
    session->stop();              // the scheduler's tick, then the decoder's thread
    runExporter->waitForExport(); // the writer's last commit would wait for the reader
    runFacts->health().finish();
    emit closeSql();
    sqlThread->quit();
    com_thread->wait();
    netThread->wait();
    sqlThread->wait();
}

void myMainWindow::closeEvent(QCloseEvent* event) {
    // Closing stops an upgrade under way: a radar left half-flashed is not left so by a slip.
    if (_upgradeDialog && _upgradeDialog->isUpgrading() &&
        !MessageBoxes::question(this, tr("升级"), tr("正在升级，关闭将中止升级。是否关闭？"))) {
        event->ignore();
        return;
    }
    if (_upgradeDialog) {
        _upgradeDialog->stopTransfer();
        // The radar is told to abort first: the scheduler sends that within a few ticks.
        if (_upgradeDialog->isAborting()) {
            event->ignore();
            QTimer::singleShot(CommandScheduler::kTickMs, this, &QWidget::close);
            return;
        }
    }
    stopThreads();
    event->accept();
}

void myMainWindow::resizeEvent(QResizeEvent* event) {
    do_changeWallLabelPos();
    QMainWindow::resizeEvent(event);
    // A docked counts panel takes its room from the window's, which the group boxes leave it.
    const QSize room = size() - dockedCountsPanelRoom();
    const int w = room.width();
    const int h = room.height();
    ui->groupBox_Plot->setGeometry(10, 10, 2 * w / 3, h - 70);
    ui->groupBox_ShowData->setGeometry(5 + 2 * w / 3, 10, w / 3 - 5, h - 70);
}

QSize myMainWindow::dockedCountsPanelRoom() const {
    if (!countsPanel || !countsPanel->isVisible() || countsPanel->isFloating())
        return QSize(0, 0);
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    switch (dockWidgetArea(countsPanel)) {
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea:
        return QSize(countsPanel->width() + separator, 0);
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea:
        return QSize(0, countsPanel->height() + separator);
    default:
        return QSize(0, 0);
    }
}

void myMainWindow::closeWindows() {
    for (QWidget* window : {_paramDialog ? _paramDialog->widget() : nullptr,
                            _optionDialog ? _optionDialog->widget() : nullptr,
                            static_cast<QWidget*>(_upgradeDialog)}) {
        if (window)
            window->close();
    }
}
