/*
 * Passes the opening, closing, loss and return of a link on to the tool bar, the status bar and
 * the two health watches. An open serial link blocks the network action and the other way round,
 * until the close that matches it. Both closes end in the same steps, the last of which is the
 * signal that lets the window clear its own view. Device texts are handed over as functions, so
 * that they can be produced anew from present values.
 */
#include "linkStateView.h"

#include "NetAssistant.h"
#include "SerialLink.h"
#include "consoleStatusBar.h"
#include "globalVarManeger.h"
#include "linkHealth.h"
#include "radarCommands.h"
#include "runHealth.h"
#include "statusWarnings.h"
#include "ui_QW_Mainwindow.h"

#include <QSpinBox>

// The collaborators are kept as references, so they must outlive this object.
LinkStateView::LinkStateView(const Ui::MainWindow& form, ConsoleStatusBar& statusFields,
                             const SerialLink& serialLink, const NetAssistant& net,
                             RunHealth& runHealth, const RadarCommands& commands, QObject* parent)
    : QObject(parent)
    , form(form)
    , statusFields(statusFields)
    , serialLink(serialLink)
    , net(net)
    , runHealth(runHealth)
    , commands(commands) {
    connectSerialDeviceLoss();
}

void LinkStateView::showSerialLinkOpened(const QSpinBox* addressBox) {
    form.act_Net->setEnabled(false);
    setLinkActionsEnabled(true);
    // The address the dialog's box holds now: the radar chosen on a shared link changes it.
    statusFields.showDevice([this, addressBox] {
        // The box is read whenever the text is made, so it must live as long as the status bar may
        // call this function.
        return serialLink.description() + tr("  地址:") + QString::number(addressBox->value());
    });
}

void LinkStateView::showSerialLinkClosed() {
    form.act_Net->setEnabled(true);
    showLinkClosed();
}

void LinkStateView::connectSerialDeviceLoss() {
    StatusWarnings& warnings = statusFields.warnings();
    connect(&serialLink, &SerialLink::connectionLost, this, [this, &warnings] {
        warnings.showSerialDeviceAway(true);
        emit serialDeviceLost();
    });
    connect(&serialLink, &SerialLink::reconnected, this, [this, &warnings](const QDateTime& at) {
        warnings.showSerialDeviceAway(false);
        statusFields.linkHealth().countReconnection(at);
        runHealth.countReconnection();
        emit serialDeviceBack();
    });
    // The warning would otherwise stay on when the link is closed while its device is away. The
    // warnings object is the context here, since the slot uses nothing else.
    connect(&serialLink, &SerialLink::closed, &warnings,
            [&warnings] { warnings.showSerialDeviceAway(false); });
}

void LinkStateView::showNetLinkOpened(const QString& description) {
    // The actions that need a link follow the network dialog: at once for a TCP client, once a
    // client or peer is chosen otherwise.
    form.act_Serial->setEnabled(false);
    showNetLinkDescription(description);
}

void LinkStateView::showNetLinkClosed() {
    form.act_Serial->setEnabled(true);
    showLinkClosed();
}

void LinkStateView::showNetLinkDescription(const QString& description) {
    statusFields.showDevice([description] { return description; });
}

void LinkStateView::showLinkClosed() {
    setLinkActionsEnabled(false);
    statusFields.linkHealth().unwatch();
    runHealth.unwatch();
    statusFields.showDevice([] { return tr("未连接"); });
    // Emitted last, so that directly connected slots find the actions disabled, the watches
    // stopped and the device field already changed.
    emit linkClosed();
}

void LinkStateView::setLinkActionsEnabled(bool enabled) {
    for (QAction* action : {form.act_Plot, form.act_Upgrade, form.act_SetParm, form.act_WalkTest})
        action->setEnabled(enabled);
    // Without them no radar is reached: the link has closed or nobody is chosen.
    if (!enabled)
        statusFields.clearRadar();
}

void LinkStateView::showRadarEndpoint() {
    const int address = commands.commandedAddress();
    // Sent before the test below, so that listeners also learn of -1, when no radar is commanded
    // any more.
    emit radarCommanded(address);
    if (address < 0) {
        statusFields.clearRadar();
        return;
    }
    // The current protocol object tells the kind of link: if it is the serial link's own, the end
    // is a port name, otherwise the network side names it.
    const bool serial = globalVarManeger::instance().curProtocol == serialLink.protocol();
    const QString endpoint = serial ? serialLink.portName() : net.radarEndpoint();
    statusFields.showRadar(address, endpoint);
}
