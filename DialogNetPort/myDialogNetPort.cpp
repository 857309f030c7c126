#include "myDialogNetPort.h"

#include "NetAddressCheck.h"
#include "NetAssistant.h"
#include "NetClient.h"
#include "NetHelper.h"
#include "NetMode.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "ui_QW_DialogNetPort.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

QmyNetPortDialog::QmyNetPortDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::Dialog) {
    ui->setupUi(this);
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
    on_cmb_net_type_currentTextChanged(ui->cmb_net_type->currentText());
    connect(NetPort, &NetAssistant::client_con_or_discon, this,
            &QmyNetPortDialog::do_updata_remoteIP_List, Qt::QueuedConnection);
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
        field->setEditText(QString());
        field->setEnabled(false);
    }
}

void QmyNetPortDialog::on_Btn_connect_clicked() {
    NetPort->openNetPort();
}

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
    auto& registry = globalVarManeger::instance();
    registry.selectedClient = QVariant();
    registry.isPortOpen = false;
    enOrDisUI(false);
    if (registry.closeWindows)
        registry.closeWindows();
}

void QmyNetPortDialog::selectUdpPeer(const QString& peer) {
    auto& registry = globalVarManeger::instance();
    registry.selectedClient = peer;
    registry.isPortOpen = true;
    enOrDisUI(true);
    if (registry.curProtocol)
        registry.curProtocol->frame_buf.clear();
    emit udp_client_change();
}

void QmyNetPortDialog::selectServerClient(const QString& ipAndPort) {
    if (ui->cmb_remote_IP->findText(ipAndPort) < 0)
        return;
    if (NetClient* client = connectedClient(ipAndPort))
        switchToClient(client);
}

NetClient* QmyNetPortDialog::connectedClient(const QString& ipAndPort) {
    for (const QVariant& entry : qAsConst(globalVarManeger::instance().clients)) {
        NetClient* client = NetClient::fromVariant(entry);
        if (client && client->ipAndPort == ipAndPort)
            return client;
    }
    return nullptr;
}

void QmyNetPortDialog::switchToClient(NetClient* client) {
    auto& registry = globalVarManeger::instance();
    morvik_Protocol* previousProtocol = registry.curProtocol;
    if (previousProtocol)
        registry.lastProtocol = previousProtocol;
    NetClient* previous = NetClient::fromVariant(registry.selectedClient);
    if (previous && previousProtocol)
        disconnect(previous, &ReceiveBuffer::readyRead, previousProtocol,
                   &morvik_Protocol::on_ready);

    morvik_Protocol* protocol = NetPort->clientProtocol(client);
    registry.selectedClient = client->toVariant();
    registry.curProtocol = protocol;
    protocol->setLink(NetPort->helper());
    connect(client, &ReceiveBuffer::readyRead, protocol, &morvik_Protocol::on_ready,
            Qt::UniqueConnection);
    registry.isPortOpen = true;
    emit client_change();
    enOrDisUI(true);
}

void QmyNetPortDialog::do_updata_remoteIP_List(const ClientEvent& event) {
    // A record still on its way when the link closed belongs to no list any more.
    if (!NetPort->isConnected())
        return;
    if (event.action == QLatin1String("add")) {
        ui->cmb_remote_IP->addItem(event.ipAndPort);
    } else {
        int index = -1;
        while ((index = ui->cmb_remote_IP->findText(event.ipAndPort)) >= 0)
            ui->cmb_remote_IP->removeItem(index);
    }
    if (ui->cmb_remote_IP->currentText().isEmpty()) {
        globalVarManeger::instance().isPortOpen = false;
        enOrDisUI(false);
    }
}

void QmyNetPortDialog::enOrDisUI(bool enabled) {
    NetPort->setLinkActionsEnabled(enabled);
}
