// What the main window shows of the open link: the device label (the console's end) and the radar
// field (the radar's address and its end) in the status bar, with the list of the radars that
// share the link, from which the radar to command is chosen; and the tool-bar actions that need
// a link. The links report; the window decides.

#include "myMainWindow.h"

#include "DialogSerial.h"
#include "NetAssistant.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "consoleStatusBar.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "radarCommands.h"
#include "radarsOnLink.h"
#include "runFactsRecording.h"
#include "runHealth.h"
#include "statusWarnings.h"
#include "ui_QW_Mainwindow.h"
#include "walkTestWindow.h"
#include "windowInterfaces.h"

#include <QLabel>
#include <QSpinBox>

void myMainWindow::showSerialLinkOpened() {
    ui->act_Net->setEnabled(false);
    setLinkActionsEnabled(true);
    // The address the dialog's box holds now: the radar chosen on a shared link changes it.
    statusFields->showDevice([this] {
        return serialLink->description() + tr("  地址:") +
               QString::number(_SerialDialog->spinBox_radarAddress()->value());
    });
}

void myMainWindow::showSerialLinkClosed() {
    ui->act_Net->setEnabled(true);
    setLinkActionsEnabled(false);
    statusFields->linkHealth().unwatch();
    runFacts->health().unwatch();
    statusFields->showDevice([] { return tr("未连接"); });
    clearLiveViewBehindPendingReports();
    walkTest->linkClosed();
}

void myMainWindow::connectSerialDeviceLoss() {
    connect(serialLink, &SerialLink::connectionLost, this, [this] {
        statusFields->warnings().showSerialDeviceAway(true);
        // A transfer does not wait for a radar whose device is gone.
        if (_upgradeDialog)
            _upgradeDialog->linkLost();
    });
    connect(serialLink, &SerialLink::reconnected, this, [this](const QDateTime& at) {
        statusFields->warnings().showSerialDeviceAway(false);
        statusFields->linkHealth().countReconnection(at);
        runFacts->health().countReconnection();
        // The radar may have been restarted with the device, and knows nothing of a setting mode
        // from before: it is read as on a new link.
        commands->readRadarAfresh();
    });
    connect(serialLink, &SerialLink::closed, &statusFields->warnings(),
            [this] { statusFields->warnings().showSerialDeviceAway(false); });
}

void myMainWindow::showNetLinkOpened(const QString& description) {
    // The actions that need a link follow the network dialog: at once for a TCP client, once a
    // client or peer is chosen otherwise.
    ui->act_Serial->setEnabled(false);
    statusFields->showDevice([description] { return description; });
}

void myMainWindow::showNetLinkClosed() {
    ui->act_Serial->setEnabled(true);
    setLinkActionsEnabled(false);
    statusFields->showDevice([] { return tr("未连接"); });
    statusFields->linkHealth().unwatch();
    runFacts->health().unwatch();
    clearLiveViewBehindPendingReports();
    walkTest->linkClosed();
}

void myMainWindow::setLinkActionsEnabled(bool enabled) {
    for (QAction* action : {ui->act_Plot, ui->act_Upgrade, ui->act_SetParm, ui->act_WalkTest})
        action->setEnabled(enabled);
    // Without them no radar is reached: the link has closed or nobody is chosen.
    if (!enabled)
        statusFields->clearRadar();
}

void myMainWindow::showRadarEndpoint() {
    radarsOnLink->setChosen(commands->commandedAddress());
    if (!commands->linkIsOpen()) {
        statusFields->clearRadar();
        return;
    }
    const bool serial = globalVarManeger::instance().curProtocol == serialLink->protocol();
    const QString endpoint =
        serial ? serialLink->portName() : netThread->assistant()->radarEndpoint();
    statusFields->showRadar(registryLink.address(), endpoint);
}

void myMainWindow::chooseRadar(int address) {
    QSpinBox* addressBox = globalVarManeger::instance().radarAddressUi;
    // The address box is the link dialog's; an address it cannot hold cannot be commanded.
    if (!commands->linkIsOpen() || address < addressBox->minimum() ||
        address > addressBox->maximum())
        return;
    // The radar commanded so far is not left with its output stopped, in setting mode or not.
    commands->releaseRadarOutput();
    addressBox->setValue(address);
    showRadarEndpoint();
    statusFields->showDeviceAgain();
    // The chart shows the shapes of the radar commanded, which is read as on a new link and
    // starts outside setting mode.
    do_main_clearWall();
    commands->readRadarAfresh();
}
