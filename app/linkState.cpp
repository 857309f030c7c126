// What the main window shows of the open link: the device label (the console's end) and the radar
// field (the radar's address and its end) in the status bar, and the tool-bar actions that need a
// link. The links report; the window decides.

#include "myMainWindow.h"

#include "DialogSerial.h"
#include "NetAssistant.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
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
    const int address = _SerialDialog->spinBox_radarAddress()->value();
    showDevice([this, address] {
        return serialLink->description() + tr("  地址:") + QString::number(address);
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
    if (!linkIsOpen()) {
        radarLabel->clear();
        return;
    }
    const bool serial = globalVarManeger::instance().curProtocol == serialLink->protocol();
    const QString endpoint =
        serial ? serialLink->portName() : netThread->assistant()->radarEndpoint();
    radarLabel->setText(tr("雷达%1 @ %2").arg(currentAddress()).arg(endpoint));
}
