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
#include "consoleStatusBar.h"
#include "countsPanel.h"
#include "debugReporter.h"
#include "globalVarManeger.h"
#include "language.h"
#include "languageMenu.h"
#include "linkHealth.h"
#include "linkStateView.h"
#include "liveView.h"
#include "morvik_records.h"
#include "mySql.h"
#include "outcomeReporter.h"
#include "radarCommands.h"
#include "radarSession.h"
#include "radarsOnLink.h"
#include "recordingConnections.h"
#include "runExporter.h"
#include "runFactsRecording.h"
#include "runFileName.h"
#include "runHealth.h"
#include "settingModeView.h"
#include "shortcutHints.h"
#include "siteWindow.h"
#include "statusWarnings.h"
#include "ui_QW_Mainwindow.h"
#include "walkTestWindow.h"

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

    liveView = ui->centralWidget;
    timer2 = new QTimer(this);

    ui->horizontalLayout->setStretchFactor(ui->groupBox_Plot, 2);
    // A tool bar of its own, beside the main one: the language is no action on the radar.
    QToolBar* languageBar = addToolBar(QStringLiteral("语言 / Language"));
    languageBar->setObjectName(QStringLiteral("languageToolBar"));
    languageBar->setMovable(false);
    languageBar->addWidget(new LanguageMenu(this));
    addSiteViewAction(ui->mainToolBar, ui->act_ExportRun, this);
    setShortcuts();
    statusFields = new ConsoleStatusBar(*ui->statusBar, this);
    liveView->takeOver({ui->groupBox_Plot,
                        ui->horizontalLayout_2,
                        ui->groupBox_ShowData,
                        ui->tableView,
                        {ui->label_area1, ui->label_area2, ui->label_area3, ui->label_area4,
                         ui->label_area5, ui->label_area6}},
                       &statusFields->radarChooser());
    connect(&statusFields->clearButton(), &QPushButton::clicked, this,
            &myMainWindow::on_BtnClear_clicked);
    createCountsPanel();
    settingMode = new SettingModeView(*session->scheduler(), _paramDialog, *countsModel, this);
    commands = new RadarCommands(registryLink, *session->scheduler(), *settingMode, this);
    connect(&statusFields->restoreWifiButton(), &QPushButton::clicked, commands,
            &RadarCommands::restoreWifi);
    connect(&statusFields->restartRadarButton(), &QPushButton::clicked, commands,
            &RadarCommands::restartRadar);
    configReview = new ConfigReview(*session, registryLink, *liveView->chart(), *this);
    createRunTools();

    startThreads();
    connectWorkers();
    connectSession();
    timer2->start(LiveView::kDisplayTickMs);

    registry.setCloseWindows([window = QPointer<myMainWindow>(this)] {
        if (window)
            window->closeWindows();
    });
}

myMainWindow::~myMainWindow() {
    stopThreads();
    delete ui;
}

void myMainWindow::createRunTools() {
    runExporter = new RunExporter(this, ui->act_ExportRun, sqlThread->worker());
    // Neither needs a link: the run file is there from the start.
    connect(ui->act_ExportRun, &QAction::triggered, runExporter, &RunExporter::exportCurrentRun);
    walkTest = new WalkTestWindow(*this, anlyMorvikThread->worker(), sqlThread->worker(),
                                  liveView->walls().shapes());
    connect(ui->act_WalkTest, &QAction::triggered, walkTest, [this] {
        if (commands->requireOpenLink())
            walkTest->show();
    });
    mySqlite* recorder = sqlThread->worker();
    // Waited for: the writer answers within its busy time-out even while a reader holds the file.
    auto committedRunFile = [recorder] {
        QString file;
        QMetaObject::invokeMethod(recorder, &mySqlite::commitForReader,
                                  Qt::BlockingQueuedConnection, &file);
        return file;
    };
    // Without a configuration read in this session the report takes the last one the run
    // recorded.
    auto lastReadConfig = [this]() -> std::optional<ReportConfig> {
        const std::optional<RadarConfig>& config = configReview->lastRead();
        if (!config)
            return std::nullopt;
        ReportConfig shown;
        shown.origin = ReportConfig::Origin::Console;
        shown.address = quint16(config->address);
        shown.config = config;
        return shown;
    };
    debugReporter = new DebugReporter(this, ui->act_DebugReport, committedRunFile, lastReadConfig);
}

void myMainWindow::connectSession() {
    // Link switching connects the window's readySend to the open link's send function.
    connect(session->scheduler(), &CommandScheduler::readySend, this, &myMainWindow::readySend);
    outcomes = new OutcomeReporter(*session, _paramDialog, statusFields->warnings(), this);
    connect(outcomes, &OutcomeReporter::wallWriteAnswered, this, &myMainWindow::RadarWallSet);
    connect(outcomes, &OutcomeReporter::targetReportTimeConfirmed, this,
            &myMainWindow::targetReportTimeConfirmed);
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

void myMainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setShortcuts();
        showPacketCounters();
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
    connect(serialLink, &SerialLink::aboutToClose, commands, &RadarCommands::releaseRadarOutput);
    feedLiveView();
    connectRecording(decoder, recorder);
    connect(recorder, &mySqlite::recordingPaused, &statusFields->warnings(),
            &StatusWarnings::showRecordingPaused);
    statusFields->linkHealth().countReportsOf(decoder);
    runFacts = new RunFactsRecording(*session, recorder, this);
    connect(netThread->assistant(), &NetAssistant::reconnected, &runFacts->health(),
            &RunHealth::countReconnection);
    linkState = new LinkStateView(*ui, *statusFields, *serialLink, *netThread->assistant(),
                                  runFacts->health(), *commands, this);
    connect(linkState, &LinkStateView::radarCommanded, &liveView->radars(),
            &RadarsOnLink::setChosen);
    connect(linkState, &LinkStateView::linkClosed, this, [this] {
        clearLiveViewBehindPendingReports();
        walkTest->linkClosed();
    });
    connect(linkState, &LinkStateView::serialDeviceLost, this, [this] {
        // A transfer does not wait for a radar whose device is gone.
        if (_upgradeDialog)
            _upgradeDialog->linkLost();
    });
    // The radar may have been restarted with the device, and knows nothing of a setting mode
    // from before: it is read as on a new link.
    connect(linkState, &LinkStateView::serialDeviceBack, commands, &RadarCommands::readRadarAfresh);
    connect(this, &myMainWindow::targetReportTimeConfirmed, this, &myMainWindow::getRealTime);
    // Blocking, so that the file is closed before the database thread is told to quit: a quit
    // can end the thread's event loop with a queued call still unhandled.
    connect(this, &myMainWindow::closeSql, recorder, &mySqlite::close,
            Qt::BlockingQueuedConnection);
}

void myMainWindow::feedLiveView() {
    processMorvikData* decoder = anlyMorvikThread->worker();
    connect(decoder, &processMorvikData::targetRcvAll, liveView, &LiveView::do_plot_radars);
    connect(decoder, &processMorvikData::staticsRcvAll, liveView,
            [this, decoder](const StaticsRecord& record) {
                // Records queue up behind the decoder, which may have collected more rows since
                // this one was sent. Taking what it holds in one locked step shows every row
                // exactly once.
                liveView->showStatistics(record.address, decoder->takeStatics(record.address));
            });
    RadarsOnLink& radars = liveView->radars();
    connect(decoder, &processMorvikData::breath, &radars,
            [&radars](const BreathRecord& record) { radars.noteReport(record.address); });
    connect(decoder, &processMorvikData::timeGet, liveView, &LiveView::do_getTarTime);
    connect(decoder, &processMorvikData::areaOrLineRcv, &liveView->walls(),
            &WallLayer::plotRcvedWall);
    connect(&radars, &RadarsOnLink::radarChosen, this, &myMainWindow::chooseRadar);
    connect(&radars, &RadarsOnLink::shownRadarsChanged, this, &myMainWindow::followShownRadars);
    liveView->setSources(
        {[this]() -> std::optional<LabelOptions> {
             if (!_optionDialog)
                 return std::nullopt;
             return LabelOptions{_optionDialog->showsMoreInfo(), _optionDialog->isXMirrored(),
                                 _optionDialog->isYMirrored()};
         },
         [this]() -> std::optional<DrawnShape> {
             if (!_paramDialog || !_paramDialog->isPlotMode())
                 return std::nullopt;
             return DrawnShape{_paramDialog->areaOrLine_info(), _paramDialog->isPlotArea()};
         }});
}

void myMainWindow::followShownRadars() {
    const RadarsOnLink& radars = liveView->radars();
    if (countsPanel)
        countsPanel->showRadar(radars.isShared() ? radars.chosen() : -1, radars.chosenRadarName());
}

void myMainWindow::stopThreads() {
    if (threadsStopped)
        return;
    threadsStopped = true;
    debugReporter->finish();
    // The sender reads the link's queues: it ends before the links do.
    if (_upgradeDialog)
        _upgradeDialog->stopTransfer();
    // Before the links' threads end, which send it on their way out.
    commands->releaseRadarOutput();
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
    liveView->walls().do_changeWallLabelPos();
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

qint64 myMainWindow::msCount() const {
    return session->scheduler()->msCount();
}

void myMainWindow::closeWindows() {
    for (QWidget* window : {_paramDialog ? _paramDialog->widget() : nullptr,
                            _optionDialog ? _optionDialog->widget() : nullptr,
                            static_cast<QWidget*>(_upgradeDialog)}) {
        if (window)
            window->close();
    }
}
