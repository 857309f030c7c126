/*
 * Runs the network link from the form: a click hands the checked fields to NetPort, and the window
 * and the shared registry change only when NetPort reports the link opened or closed. An open TCP
 * client is usable at once, while a TCP server or UDP link waits for a choice in the remote
 * address box. The text slot of that box carries out the choice, whether the user or the code
 * changed the text. NetPort has to be set before initUI, which connects to it.
 */
#include "myDialogNetPort.h"

#include "MessageBoxes.h"
#include "NetAddressCheck.h"
#include "NetClient.h"
#include "diagnostic.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "shortcutHints.h"
#include "ui_QW_DialogNetPort.h"

#include <QEvent>

#include <QRegularExpression>
#include <QRegularExpressionValidator>

QmyNetPortDialog::QmyNetPortDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::Dialog) {
    ui->setupUi(this);
    setCodeTexts();
}

void QmyNetPortDialog::setCodeTexts() {
    showLinkButton(ui->Btn_connect, linkOpen, linkOpen ? tr("关闭") : tr("打开"));
}

void QmyNetPortDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setCodeTexts();
    }
    QDialog::changeEvent(event);
}

QmyNetPortDialog::~QmyNetPortDialog() {
    delete ui;
}

void QmyNetPortDialog::initUI() {
    addressValidator = new QRegularExpressionValidator(
        QRegularExpression(netAddressCheck::addressPattern()), this);
    auto* portValidator =
        new QRegularExpressionValidator(QRegularExpression(netAddressCheck::portPattern()), this);
    ui->cmb_local_IP->setValidator(addressValidator);
    ui->cmb_remote_IP->setValidator(addressValidator);
    ui->cmb_local_port->setValidator(portValidator);
    ui->cmb_remote_port->setValidator(portValidator);
    // Called by hand, because the mode the form starts with has not reported a change; it leaves
    // one address pair enabled.
    on_cmb_net_type_currentTextChanged(ui->cmb_net_type->currentText());
    // Queued although the worker shares the GUI thread, so the list is never changed from inside
    // the worker's emit.
    connect(NetPort, &NetAssistant::client_con_or_discon, this,
            &QmyNetPortDialog::do_updata_remoteIP_List, Qt::QueuedConnection);
    connect(NetPort, &NetAssistant::opened, this, &QmyNetPortDialog::showOpened);
    connect(NetPort, &NetAssistant::openFailed, this, &QmyNetPortDialog::showOpenFailure);
    connect(NetPort, &NetAssistant::closed, this, &QmyNetPortDialog::showClosed);
}

std::optional<NetAssistant::LinkSettings> QmyNetPortDialog::checkedSettings() const {
    const auto mode = netModeFromText(ui->cmb_net_type->currentText());
    if (!mode)
        return std::nullopt;
    // A TCP client connects out to the remote pair; a TCP server and UDP use the local pair.
    const bool remote = *mode == NetMode::TcpClient;
    const QString ipText = (remote ? ui->cmb_remote_IP : ui->cmb_local_IP)->currentText();
    const QString portText = (remote ? ui->cmb_remote_port : ui->cmb_local_port)->currentText();
    const auto port = netAddressCheck::portNumber(portText);
    // Checked again despite the validators, which tolerate half-typed text and are not applied to
    // text set by code.
    if (!netAddressCheck::containsAddress(ipText) || !port)
        return std::nullopt;
    return NetAssistant::LinkSettings{*mode, ipText, *port, portText};
}

void QmyNetPortDialog::fillIn(NetMode mode, const QString& ip, const QString& port) {
    // A change of mode runs its slot, which enables the pair filled in below and empties the other
    // one.
    ui->cmb_net_type->setCurrentText(netModeText(mode));
    const bool remote = mode == NetMode::TcpClient;
    (remote ? ui->cmb_remote_IP : ui->cmb_local_IP)->setEditText(ip);
    (remote ? ui->cmb_remote_port : ui->cmb_local_port)->setEditText(port);
}

QSpinBox* QmyNetPortDialog::radarAddressBox() const {
    return ui->spinBox_radarAddress;
}

void QmyNetPortDialog::pressConnect() {
    // Takes the same path as the mouse, field checks included, and does nothing while the button
    // is disabled.
    ui->Btn_connect->click();
}

void QmyNetPortDialog::makeRemoteAddressEditable() {
    // A combo box drops its validator whenever it stops being editable.
    ui->cmb_remote_IP->setEditable(true);
    ui->cmb_remote_IP->setValidator(addressValidator);
}

void QmyNetPortDialog::on_cmb_net_type_currentTextChanged(const QString& mode) {
    const bool client = mode == netModeText(NetMode::TcpClient);
    QComboBox* const local[] = {ui->cmb_local_IP, ui->cmb_local_port};
    QComboBox* const remote[] = {ui->cmb_remote_IP, ui->cmb_remote_port};
    for (QComboBox* field : client ? remote : local)
        field->setEnabled(true);
    for (QComboBox* field : client ? local : remote) {
        // Emptying a filled remote address also runs its text slot, which ends the selection.
        field->setEditText(QString());
        field->setEnabled(false);
    }
}

void QmyNetPortDialog::on_Btn_connect_clicked() {
    // Fields that fail the checks make the click do nothing, the closing click included.
    if (const auto settings = checkedSettings())
        NetPort->openNetPort(*settings);
}

// The list is emptied before the link is published, so the end of an old choice reaches the
// registry ahead of the new link.
void QmyNetPortDialog::showOpened(NetMode mode) {
    auto& registry = globalVarManeger::instance();
    if (mode != NetMode::TcpClient) {
        // The list now names the clients or peers; emptying it ends any choice.
        ui->cmb_remote_IP->setEditable(false);
        ui->cmb_remote_IP->clear();
    }
    // A TCP server's protocol object comes with the client chosen.
    registry.publishLink({mode == NetMode::TcpServer ? nullptr : NetPort->protocol(),
                          ui->spinBox_radarAddress, NetPort->sendFunction()});
    showLinkState(mode, true);
}

void QmyNetPortDialog::showOpenFailure(const QString& reason) {
    // The worker's reason goes to the diagnostics only; the user gets a fixed text, and the fields
    // stay as they were for another try.
    morvik::printDiagnostic("network link", qPrintable(reason));
    MessageBoxes::critical(this, tr("打开失败"),
                           tr("建立连接失败，请检查设备连接、IP设置、以及端口号是否被占用"));
}

void QmyNetPortDialog::showClosed(NetMode mode) {
    auto& registry = globalVarManeger::instance();
    if (mode != NetMode::TcpClient) {
        ui->cmb_remote_IP->clear(); // ends the choice
        // Needed as well for a box that was already empty: clearing it changes no text, so the
        // slot does not run.
        registry.endSelection();
        registry.setClients({});
        makeRemoteAddressEditable();
    }
    registry.withdrawLink();
    showLinkState(mode, false);
}

void QmyNetPortDialog::showLinkState(NetMode mode, bool open) {
    // Set before setCodeTexts, which reads it to choose the button's text.
    linkOpen = open;
    setCodeTexts();
    ui->groupBox->setEnabled(!open);
    ui->spinBox_radarAddress->setEnabled(!open);
    if (mode == NetMode::TcpClient) {
        ui->groupBox_2->setEnabled(!open);
        enOrDisUI(open);
        return;
    }
    // The remote box works the opposite way to the settings here: it is the list to choose from
    // while the link is open, and is disabled once it closes.
    ui->cmb_remote_IP->setEnabled(open);
    // Opening leaves the windows to the choice of a client or peer.
    if (!open)
        enOrDisUI(false);
}

// Runs for typed text, a picked entry, and entries added, removed or cleared by code. In TCP
// client mode a non-empty text is just an address and selects nothing.
void QmyNetPortDialog::on_cmb_remote_IP_currentTextChanged(const QString& text) {
    const auto mode = netModeFromText(ui->cmb_net_type->currentText());
    if (text.isEmpty())
        endSelection();
    else if (mode == NetMode::Udp)
        selectUdpPeer(text);
    else if (mode == NetMode::TcpServer)
        selectServerClient(text);
    // A departed client that was selected until now may be named by nothing any more.
    NetPort->releaseDepartedClients();
}

void QmyNetPortDialog::endSelection() {
    NetPort->endSelection();
    enOrDisUI(false);
    globalVarManeger::instance().endSelection();
}

// The change is announced last, when both the worker and the registry hold the new peer.
void QmyNetPortDialog::selectUdpPeer(const QString& peer) {
    NetPort->selectPeer(peer);
    enOrDisUI(true);
    globalVarManeger::instance().selectPeer(peer);
    emit udp_client_change();
}

void QmyNetPortDialog::selectServerClient(const QString& ipAndPort) {
    // Text that is not an entry of the list, such as part of an address, chooses nothing.
    if (ui->cmb_remote_IP->findText(ipAndPort) < 0)
        return;
    if (NetClient* client = connectedClient(ipAndPort))
        switchToClient(client);
}

// Searches the registry's list, so setClients must have run for a client before it can be found.
// Returns null when no entry matches.
NetClient* QmyNetPortDialog::connectedClient(const QString& ipAndPort) {
    for (const QVariant& entry : qAsConst(globalVarManeger::instance().clients)) {
        NetClient* client = NetClient::fromVariant(entry);
        if (client && client->ipAndPort == ipAndPort)
            return client;
    }
    return nullptr;
}

void QmyNetPortDialog::switchToClient(NetClient* client) {
    // The worker goes first, because it supplies the protocol object that the registry stores with
    // the client; the signals follow once both agree.
    morvik_Protocol* protocol = NetPort->selectClient(client);
    globalVarManeger::instance().selectClient(client->toVariant(), protocol);
    emit client_change();
    enOrDisUI(true);
}

void QmyNetPortDialog::do_updata_remoteIP_List(const ClientEvent& event) {
    // A record still on its way when the link closed belongs to no list any more.
    if (!NetPort->isConnected())
        return;
    // Must come before the box changes: adding the first entry to an empty box makes it current,
    // and the text slot then looks that client up in this list. So the first TCP client to arrive
    // is selected without a click.
    globalVarManeger::instance().setClients(NetPort->clientEntries());
    if (event.action == QLatin1String("add")) {
        ui->cmb_remote_IP->addItem(event.ipAndPort);
    } else {
        int index = -1;
        // Removes every entry with this text. If the current one goes, the box moves to a
        // neighbour, if there is one, and the text slot switches to it.
        while ((index = ui->cmb_remote_IP->findText(event.ipAndPort)) >= 0)
            ui->cmb_remote_IP->removeItem(index);
    }
    // With no entry left to fall back on, nothing is selected and the windows are disabled.
    if (ui->cmb_remote_IP->currentText().isEmpty())
        endSelection();
}

void QmyNetPortDialog::enOrDisUI(bool enabled) {
    emit linkUsable(enabled);
}
