// What the main window shows of the open link: the device label (the console's end) and the radar
// field (the radar's address and its end) in the status bar, with the list of the radars that
// share the link, from which the radar to command is chosen; and the tool-bar actions that need
// a link. The links report; the window decides.

#include "myMainWindow.h"

#include "DialogSerial.h"
#include "DialogUpgrade2.h"
#include "NetAssistant.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "radarsOnLink.h"
#include "runFactsRecording.h"
#include "runHealth.h"
#include "statusWarnings.h"
#include "ui_QW_Mainwindow.h"
#include "windowInterfaces.h"

#include <QLabel>
#include <QSpinBox>

void myMainWindow::showSerialLinkOpened() {
    ui->act_Net->setEnabled(false);
    setLinkActionsEnabled(true);
    // The address the dialog's box holds now: the radar chosen on a shared link changes it.
    showDevice([this] {
        return serialLink->description() + tr("  地址:") +
               QString::number(_SerialDialog->spinBox_radarAddress()->value());
    });
}

void myMainWindow::showSerialLinkClosed() {
    ui->act_Net->setEnabled(true);
    setLinkActionsEnabled(false);
    linkHealth->unwatch();
    runFacts->health().unwatch();
    showDevice([] { return tr("未连接"); });
    clearLiveViewBehindPendingReports();
    endWalkTest();
}

void myMainWindow::connectSerialDeviceLoss() {
    connect(serialLink, &SerialLink::connectionLost, this, [this] {
        warnings->showSerialDeviceAway(true);
        // A transfer does not wait for a radar whose device is gone.
        if (_upgradeDialog)
            _upgradeDialog->linkLost();
    });
    connect(serialLink, &SerialLink::reconnected, this, [this](const QDateTime& at) {
        warnings->showSerialDeviceAway(false);
        linkHealth->countReconnection(at);
        runFacts->health().countReconnection();
        // The radar may have been restarted with the device, and knows nothing of a setting mode
        // from before: it is read as on a new link.
        readRadarAfresh();
    });
    connect(serialLink, &SerialLink::closed, warnings,
            [this] { warnings->showSerialDeviceAway(false); });
}

void myMainWindow::showNetLinkOpened(const QString& description) {
    // The actions that need a link follow the network dialog: at once for a TCP client, once a
    // client or peer is chosen otherwise.
    ui->act_Serial->setEnabled(false);
    showDevice([description] { return description; });
}

void myMainWindow::showNetLinkClosed() {
    ui->act_Serial->setEnabled(true);
    setLinkActionsEnabled(false);
    showDevice([] { return tr("未连接"); });
    linkHealth->unwatch();
    runFacts->health().unwatch();
    clearLiveViewBehindPendingReports();
    endWalkTest();
}

void myMainWindow::setLinkActionsEnabled(bool enabled) {
    for (QAction* action : {ui->act_Plot, ui->act_Upgrade, ui->act_SetParm, ui->act_WalkTest})
        action->setEnabled(enabled);
    // Without them no radar is reached: the link has closed or nobody is chosen.
    if (!enabled)
        radarLabel->clear();
}

void myMainWindow::showRadarEndpoint() {
    radarsOnLink->setChosen(commandedAddress());
    if (!linkIsOpen()) {
        radarLabel->clear();
        return;
    }
    const bool serial = globalVarManeger::instance().curProtocol == serialLink->protocol();
    const QString endpoint =
        serial ? serialLink->portName() : netThread->assistant()->radarEndpoint();
    radarLabel->setText(tr("雷达%1 @ %2").arg(currentAddress()).arg(endpoint));
}

int myMainWindow::commandedAddress() const {
    return linkIsOpen() ? currentAddress() : -1;
}

void myMainWindow::chooseRadar(int address) {
    QSpinBox* addressBox = globalVarManeger::instance().radarAddressUi;
    // The address box is the link dialog's; an address it cannot hold cannot be commanded.
    if (!linkIsOpen() || address < addressBox->minimum() || address > addressBox->maximum())
        return;
    // The radar commanded so far is not left with its output stopped, in setting mode or not.
    releaseRadarOutput();
    addressBox->setValue(address);
    showRadarEndpoint();
    deviceLabel->setText(deviceText());
    // The chart shows the shapes of the radar commanded, which is read as on a new link and
    // starts outside setting mode.
    do_main_clearWall();
    if (!startOutsideSettingMode())
        getRadarInfo();
}
