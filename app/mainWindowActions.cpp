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
#include "countsModel.h"
#include "countsPanel.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "morvik_protocol.h"
#include "myDialogNetPort.h"
#include "myDialogParm.h"
#include "myOption.h"
#include "plot_view.h"
#include "radarSession.h"
#include "runExporter.h"
#include "ui_QW_Mainwindow.h"
#include "windowPlacement.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>

void myMainWindow::on_act_Net_triggered() {
    if (!_NetDialog)
        createNetDialog();
    _NetDialog->exec();
}

void myMainWindow::createNetDialog() {
    _NetDialog = new QmyNetPortDialog(this);
    NetAssistant* worker = netThread->assistant();
    _NetDialog->NetPort = worker;
    connect(worker, &NetAssistant::opened, this,
            [this](NetMode, const QString& description) { showNetLinkOpened(description); });
    connect(worker, &NetAssistant::aboutToClose, this, &myMainWindow::releaseRadarOutput);
    connect(worker, &NetAssistant::closed, this, &myMainWindow::showNetLinkClosed);
    connect(_NetDialog, &QmyNetPortDialog::linkUsable, this, &myMainWindow::setLinkActionsEnabled);
    connect(worker, &NetAssistant::net_open, this, &myMainWindow::do_portTypeChange);
    connect(worker, &NetAssistant::reconnected, linkHealth, &LinkHealth::countReconnection);
    connect(worker, &NetAssistant::redescribed, this, [this](const QString& description) {
        showDevice([description] { return description; });
    });
    // A transfer does not wait for a radar whose connection is gone.
    connect(worker, &NetAssistant::connectionLost, this, [this] {
        if (_upgradeDialog)
            _upgradeDialog->linkLost();
    });
    // The shapes on the chart belong to the radar of the link or peer that was in use.
    connect(_NetDialog->findChild<QPushButton*>(QStringLiteral("Btn_connect")),
            &QPushButton::clicked, this, &myMainWindow::do_main_clearWall);
    // Another peer or client is another radar: a new current link.
    for (const auto changed :
         {&QmyNetPortDialog::udp_client_change, &QmyNetPortDialog::client_change}) {
        connect(_NetDialog, changed, this, &myMainWindow::do_main_clearWall);
        connect(_NetDialog, changed, this, &myMainWindow::do_portTypeChange);
    }
    _NetDialog->initUI();
}

void myMainWindow::on_act_Serial_triggered() {
    if (!_SerialDialog)
        createSerialDialog();
    _SerialDialog->get_com_name(availableSerialPorts());
    if (serialLink->isOpen())
        _SerialDialog->selectPort(serialLink->portName());
    _SerialDialog->exec();
}

QStringList myMainWindow::availableSerialPorts() {
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return names;
}

void myMainWindow::createSerialDialog() {
    _SerialDialog = new QmyDialogSerial(this);
    _SerialDialog->setSerial(serialLink);
    connect(serialLink, &SerialLink::opened, this, &myMainWindow::showSerialLinkOpened);
    connect(serialLink, &SerialLink::closed, this, &myMainWindow::showSerialLinkClosed);
    connect(_SerialDialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect")),
            &QPushButton::clicked, this, &myMainWindow::do_main_clearWall);
}

void myMainWindow::on_act_Plot_triggered() {
    plotOptionsWindow().widget()->show();
}

PlotOptionsWindow& myMainWindow::plotOptionsWindow() {
    if (!_optionDialog)
        createOptionWindow();
    return *_optionDialog;
}

void myMainWindow::createOptionWindow() {
    const auto& registry = globalVarManeger::instance();
    auto* options = new QmyOption(Plot_View, &wall_dict, this);
    options->setLink(registry.curProtocol, registry.radarAddressUi);
    options->initUi();
    connect(options, &QmyOption::setChartPress, this, &myMainWindow::do_changeWallLabelPos);
    _optionDialog = options;
}

void myMainWindow::on_act_SetParm_triggered() {
    if (!_paramDialog) {
        createParameterDialog();
        placeBesideThisWindow(_paramDialog->widget());
    }
    _paramDialog->widget()->show();
}

// Needs no link: the run file is there from the start.
void myMainWindow::on_act_ExportRun_triggered() {
    runExporter->exportCurrentRun();
}

void myMainWindow::placeBesideThisWindow(QWidget* window) const {
    // The engineer draws on the chart while the window is open: it should not cover it.
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    // A window gets its frame when first shown; it will be framed like this one.
    const QRect framed = frameGeometry();
    const QRect inner = geometry();
    const QMargins frame(inner.left() - framed.left(), inner.top() - framed.top(),
                         framed.right() - inner.right(), framed.bottom() - inner.bottom());
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const auto place = placeBeside(framed, window->size() + frameSize,
                                   window->minimumSize() + frameSize, shownOn->availableGeometry());
    if (place)
        window->setGeometry(place->marginsRemoved(frame));
}

void myMainWindow::createParameterDialog() {
    const auto& registry = globalVarManeger::instance();
    auto* dialog = new QmyParmDialog(this);
    dialog->setWallDict(&wall_dict);
    dialog->setLink(registry.curProtocol, registry.radarAddressUi);
    dialog->setTempPen(&tempPen);
    dialog->initUi();
    connect(dialog, &QmyParmDialog::increaseTime, this, &myMainWindow::do_upgradeDeltaTime);
    // The new shape must exist before the dialog goes on.
    connect(dialog, &QmyParmDialog::enterPlotMode, this, &myMainWindow::add_wall,
            Qt::DirectConnection);
    connect(dialog, &QmyParmDialog::exitPlotMode, this, &myMainWindow::do_restoreSeriesPen);
    connect(dialog, &QmyParmDialog::exitPlotMode, this, &myMainWindow::getRadarInfo);
    connect(this, &myMainWindow::XYseriesPressd, dialog, &QmyParmDialog::do_changeNumBySeries);
    connect(this, &myMainWindow::pointsSend, dialog, &QmyParmDialog::do_UpdataXYByMouse);
    connect(this, &myMainWindow::RadarWallSet, dialog, &QmyParmDialog::do_SetRestoreFlag);
    connect(anlyMorvikThread->worker(), &processMorvikData::factorRcv, dialog,
            &QmyParmDialog::do_updataUi);
    connect(dialog, &QmyParmDialog::saveConfigRequested, configReview,
            &ConfigReview::saveRadarConfig);
    connect(dialog, &QmyParmDialog::loadConfigRequested, configReview, &ConfigReview::reviewFile);
    _paramDialog = dialog;
}

void myMainWindow::on_act_Upgrade_triggered() {
    // The dialog asks at its start, and only then is the radar told to wait for an image.
    if (!requireOpenLink())
        return;
    if (!_upgradeDialog)
        createUpgradeDialog();
    _upgradeDialog->startAfresh();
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
    MessageBoxes::information(this, tr("关于"),
                              windowTitle() + tr("\n版本 ") + QStringLiteral(MORVIK_VERSION));
}

void myMainWindow::on_reStoreRadar_clicked() {
    queueAfterStopOutput(tr("重启雷达"), tr("是否重启雷达"), &morvik_Protocol::frame_RetoreRadar);
}

void myMainWindow::on_reStoreWIFi_clicked() {
    queueAfterStopOutput(tr("恢复WiFi"), tr("是否恢复WiFi"), &morvik_Protocol::frame_RetoreWifi);
}

bool myMainWindow::queueAfterStopOutput(const QString& title, const QString& question,
                                        QByteArray (*build)(int address)) {
    if (!MessageBoxes::question(this, title, question) || !requireOpenLink())
        return false;
    queueWithStopOutput(build);
    return true;
}

void myMainWindow::queueWithStopOutput(QByteArray (*build)(int address)) {
    const int address = currentAddress();
    morvik_Protocol* protocol = globalVarManeger::instance().curProtocol;
    protocol->frame_buf.put(morvik_Protocol::frame_StopOutput(address));
    protocol->frame_buf.put(build(address));
}

void myMainWindow::createCountsPanel() {
    countsModel = new CountsModel(this);
    // Every decoded row once, as the recording takes them, whatever the count labels take.
    connect(anlyMorvikThread->worker(), &processMorvikData::staticsRowsDecoded, countsModel,
            &CountsModel::add);
    connect(findChild<QPushButton*>(QStringLiteral("BtnClear")), &QPushButton::clicked, countsModel,
            &CountsModel::clear);
    countsPanel = new CountsPanel(countsModel, this);
    addDockWidget(Qt::BottomDockWidgetArea, countsPanel);
    countsPanel->hide();
    // Closing the dock unchecks its action.
    connect(countsPanel->toggleViewAction(), &QAction::toggled, ui->act_CountsPanel,
            &QAction::setChecked);
}

void myMainWindow::on_act_CountsPanel_toggled(bool checked) {
    countsPanel->setVisible(checked);
}
