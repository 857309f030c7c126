/*
 * Handles the window's tool-bar actions and builds the dialogs and the counts panel behind them. A
 * dialog is made the first time it is needed, wired to the link workers, the live view and the
 * command classes, then kept in a member, so its connections are made only once. The on_act_ slots
 * have no connect call here: setupUi joins them to the form's actions by name, so a renamed slot
 * or action loses its handler without a compile error. The create functions use objects that the
 * window's constructor has already made, such as the session, the link workers and the live view.
 */
#include "myMainWindow.h"

#include "DialogSerial.h"
#include "DialogUpgrade2.h"
#include "MessageBoxes.h"
#include "NetAssistant.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "anlyMorvikData.h"
#include "commandScheduler.h"
#include "configReview.h"
#include "consoleStatusBar.h"
#include "countsModel.h"
#include "countsPanel.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "linkStateView.h"
#include "liveView.h"
#include "morvik_protocol.h"
#include "myDialogNetPort.h"
#include "myDialogParm.h"
#include "myOption.h"
#include "plot_view.h"
#include "radarCommands.h"
#include "radarSession.h"
#include "runExporter.h"
#include "ui_QW_Mainwindow.h"
#include "windowPlacement.h"

#include <QLabel>
#include <QPushButton>

void myMainWindow::on_act_Net_triggered() {
    // A second creation would connect the same worker again, and each link event would then be
    // handled twice.
    if (!_NetDialog)
        createNetDialog();
    _NetDialog->exec();
}

void myMainWindow::createNetDialog() {
    _NetDialog = new QmyNetPortDialog(this);
    NetAssistant* worker = netThread->assistant();
    _NetDialog->NetPort = worker;
    // With the window as context object the lambda runs in the window's thread, whichever thread
    // emits, and the connection ends with the window.
    connect(worker, &NetAssistant::opened, this, [this](NetMode, const QString& description) {
        linkState->showNetLinkOpened(description);
    });
    // Output is released while the link can still carry the command; by the time closed arrives it
    // is too late.
    connect(worker, &NetAssistant::aboutToClose, commands, &RadarCommands::releaseRadarOutput);
    connect(worker, &NetAssistant::closed, linkState, &LinkStateView::showNetLinkClosed);
    connect(_NetDialog, &QmyNetPortDialog::linkUsable, linkState,
            &LinkStateView::setLinkActionsEnabled);
    // The same slot serves SerialLink::serial_open, connected in connectWorkers, so both kinds of
    // link switch the decoder and readySend over in one place.
    connect(worker, &NetAssistant::net_open, this, &myMainWindow::do_portTypeChange);
    connect(worker, &NetAssistant::reconnected, &statusFields->linkHealth(),
            &LinkHealth::countReconnection);
    connect(worker, &NetAssistant::redescribed, linkState, &LinkStateView::showNetLinkDescription);
    // A transfer does not wait for a radar whose connection is gone.
    connect(worker, &NetAssistant::connectionLost, this, [this] {
        // Tested when the connection drops, not when connecting: the upgrade dialog may be made
        // after this one, or never.
        if (_upgradeDialog)
            _upgradeDialog->linkLost();
    });
    // The shapes on the chart belong to the radar of the link or peer that was in use.
    connect(_NetDialog->findChild<QPushButton*>(QStringLiteral("Btn_connect")),
            &QPushButton::clicked, &liveView->walls(), &WallLayer::do_main_clearWall);
    // Another peer or client is another radar: a new current link.
    for (const auto changed :
         {&QmyNetPortDialog::udp_client_change, &QmyNetPortDialog::client_change}) {
        // Slots run in the order they were connected, so the old radar's shapes go before
        // do_portTypeChange switches to the new one.
        connect(_NetDialog, changed, &liveView->walls(), &WallLayer::do_main_clearWall);
        connect(_NetDialog, changed, this, &myMainWindow::do_portTypeChange);
    }
    // Last, so that a signal sent while the dialog fills itself in already finds NetPort set and
    // its receivers connected.
    _NetDialog->initUI();
}

void myMainWindow::on_act_Serial_triggered() {
    if (!_SerialDialog)
        createSerialDialog();
    // Listed again at each opening, since the dialog is kept while devices are plugged in and out;
    // the port in use is then selected again.
    _SerialDialog->listAvailablePorts();
    if (serialLink->isOpen())
        _SerialDialog->selectPort(serialLink->portName());
    _SerialDialog->exec();
}

void myMainWindow::createSerialDialog() {
    _SerialDialog = new QmyDialogSerial(this);
    _SerialDialog->setSerial(serialLink);
    // The address is read from the dialog when the link opens, not when this is connected, so the
    // value entered last is the one shown.
    connect(serialLink, &SerialLink::opened, linkState,
            [this] { linkState->showSerialLinkOpened(_SerialDialog->spinBox_radarAddress()); });
    connect(serialLink, &SerialLink::closed, linkState, &LinkStateView::showSerialLinkClosed);
    connect(_SerialDialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect")),
            &QPushButton::clicked, &liveView->walls(), &WallLayer::do_main_clearWall);
}

void myMainWindow::on_act_Plot_triggered() {
    plotOptionsWindow().widget()->show();
}

PlotOptionsWindow& myMainWindow::plotOptionsWindow() {
    // Until the first use the pointer stays null, and the label source set in feedLiveView returns
    // no options.
    if (!_optionDialog)
        createOptionWindow();
    return *_optionDialog;
}

void myMainWindow::createOptionWindow() {
    const auto& registry = globalVarManeger::instance();
    auto* options = new QmyOption(liveView->chartView(), &liveView->walls().shapes(), this);
    // A link may have opened before this window existed, so it starts from the one the registry
    // holds now.
    options->setLink(registry.curProtocol, registry.radarAddressUi);
    options->initUi();
    connect(options, &QmyOption::setChartPress, &liveView->walls(),
            &WallLayer::do_changeWallLabelPos);
    // The member has the interface type PlotOptionsWindow, so whatever needs QmyOption itself,
    // such as its signal, is done through the local pointer first.
    _optionDialog = options;
}

void myMainWindow::on_act_SetParm_triggered() {
    // Placed only when created, so that reopening leaves the dialog where the user moved it.
    if (!_paramDialog) {
        createParameterDialog();
        // The engineer draws on the chart while the dialog is open: it should not cover it.
        placeBesideWindow(*this, *_paramDialog->widget());
    }
    _paramDialog->widget()->show();
}

void myMainWindow::createParameterDialog() {
    const auto& registry = globalVarManeger::instance();
    auto* dialog = new QmyParmDialog(this);
    // The dialog gets a pointer to the live view's own shapes, not a copy: chart and dialog work
    // on the same set.
    dialog->setWallDict(&liveView->walls().shapes());
    dialog->setLink(registry.curProtocol, registry.radarAddressUi);
    dialog->setTempPen(&liveView->walls().drawingPens());
    dialog->initUi();
    connect(dialog, &QmyParmDialog::increaseTime, this, &myMainWindow::do_upgradeDeltaTime);
    // The new shape must exist before the dialog goes on.
    connect(dialog, &QmyParmDialog::enterPlotMode, &liveView->walls(), &WallLayer::add_wall,
            Qt::DirectConnection);
    connect(dialog, &QmyParmDialog::exitPlotMode, &liveView->walls(),
            &WallLayer::do_restoreSeriesPen);
    // Leaving plot mode has two effects, in this order: the pens are restored, then the radar's
    // basic settings are read again.
    connect(dialog, &QmyParmDialog::exitPlotMode, commands, &RadarCommands::readBasicSettings);
    connect(&liveView->walls(), &WallLayer::XYseriesPressd, dialog,
            &QmyParmDialog::do_changeNumBySeries);
    connect(&liveView->walls(), &WallLayer::pointsSend, dialog, &QmyParmDialog::do_UpdataXYByMouse);
    // OutcomeReporter's wallWriteAnswered arrives through the window's own signal, so the reporter
    // can be connected at start-up, before this dialog exists. False covers a refusal and a
    // missing answer alike.
    connect(this, &myMainWindow::RadarWallSet, dialog, &QmyParmDialog::do_SetRestoreFlag);
    connect(anlyMorvikThread->worker(), &processMorvikData::factorRcv, dialog,
            &QmyParmDialog::do_updataUi);
    connect(dialog, &QmyParmDialog::saveConfigRequested, configReview,
            &ConfigReview::saveRadarConfig);
    connect(dialog, &QmyParmDialog::loadConfigRequested, configReview, &ConfigReview::reviewFile);
    // From here on the drawn-shape source in feedLiveView can see the dialog; before that it
    // reports that nothing is being drawn.
    _paramDialog = dialog;
}

void myMainWindow::on_act_Upgrade_triggered() {
    // The dialog asks at its start, and only then is the radar told to wait for an image.
    if (!commands->requireOpenLink())
        return;
    if (!_upgradeDialog)
        createUpgradeDialog();
    // The dialog is kept between upgrades, so each opening must begin anew rather than with the
    // state of the last one.
    _upgradeDialog->startAfresh();
    // exec runs an event loop of its own, so a lost link still reaches linkLost while the dialog
    // is open.
    _upgradeDialog->exec();
}

void myMainWindow::reviewConfigWhenConnected(const RadarConfig& file, const QString& path) {
    configReview->reviewWhenLinkOpens(file, path);
}

void myMainWindow::createUpgradeDialog() {
    _upgradeDialog = new QmyDialogUpgrade(this);
    _upgradeDialog->setSession(session);
}

void myMainWindow::on_act_GetVersion_triggered() {
    // The version stays outside tr(), so translations need not change with it. MORVIK_VERSION must
    // expand to a string literal, which QStringLiteral requires.
    MessageBoxes::information(this, tr("关于"),
                              windowTitle() + tr("\n版本 ") + QStringLiteral(MORVIK_VERSION));
}

// Called from the constructor after the status bar is made, because BtnClear is looked up by name,
// and before SettingModeView, which takes a reference to the model.
void myMainWindow::createCountsPanel() {
    countsModel = new CountsModel(this);
    // Every decoded row once, as the recording takes them, whatever the count labels take.
    connect(anlyMorvikThread->worker(), &processMorvikData::staticsRowsDecoded, countsModel,
            &CountsModel::add);
    connect(findChild<QPushButton*>(QStringLiteral("BtnClear")), &QPushButton::clicked, countsModel,
            &CountsModel::clear);
    countsPanel = new CountsPanel(countsModel, this);
    addDockWidget(Qt::BottomDockWidgetArea, countsPanel);
    // Hidden before the toggle action is connected, so the start-up state sends nothing to
    // act_CountsPanel. While hidden, the panel takes no room in resizeEvent.
    countsPanel->hide();
    // Closing the dock unchecks its action.
    connect(countsPanel->toggleViewAction(), &QAction::toggled, ui->act_CountsPanel,
            &QAction::setChecked);
}

void myMainWindow::on_act_CountsPanel_toggled(bool checked) {
    // Closing the dock comes back here: its toggle action unchecks act_CountsPanel, which calls
    // this with false on a panel already hidden. The loop ends there, as setChecked emits toggled
    // only on a change.
    countsPanel->setVisible(checked);
}
