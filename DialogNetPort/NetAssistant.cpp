#include "NetAssistant.h"

#include "MessageBoxes.h"
#include "NetAddressCheck.h"
#include "NetClient.h"
#include "NetHelper.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "myDialogNetPort.h"
#include "ui_QW_DialogNetPort.h"

#include <QAction>
#include <QLabel>

NetAssistant::NetAssistant(QObject* socketHost, QObject* parent)
    : QObject(parent)
    , socketHost(socketHost)
    , morvik_protcol(new morvik_Protocol(this)) {
    qRegisterMetaType<ClientEvent>();
}

std::optional<NetAssistant::LinkSettings> NetAssistant::checkedSettings() const {
    const auto mode = netModeFromText(ui->cmb_net_type->currentText());
    if (!mode)
        return std::nullopt;
    const bool remote = *mode == NetMode::TcpClient;
    const QString ipText = (remote ? ui->cmb_remote_IP : ui->cmb_local_IP)->currentText();
    const QString portText = (remote ? ui->cmb_remote_port : ui->cmb_local_port)->currentText();
    const auto port = netAddressCheck::portNumber(portText);
    if (!netAddressCheck::containsAddress(ipText) || !port)
        return std::nullopt;
    return LinkSettings{*mode, ipText, *port};
}

void NetAssistant::openNetPort() {
    const auto settings = checkedSettings();
    if (!settings)
        return;
    if (!connected) {
        net_connect(*settings);
        if (!net->state())
            return;
        connected = true;
    } else {
        net_disconnect();
        connected = false;
    }
    showLinkState(settings->mode);
}

bool NetAssistant::net_connect(const LinkSettings& settings) {
    delete net; // a failed attempt's
    net = new NetHelper(settings.mode, settings.ip, settings.port, socketHost, this);
    if (settings.mode == NetMode::Udp)
        connect(net, &NetHelper::udpClientCon, this, &NetAssistant::udp_client_conn,
                Qt::QueuedConnection);
    if (settings.mode == NetMode::TcpServer) {
        connect(net, &NetHelper::newConnection, this, &NetAssistant::tcpServer_onConnection);
        connect(net, &NetHelper::clientExit, this, &NetAssistant::tcpServer_clientExit);
    }
    if (!net->state()) {
        MessageBoxes::critical(
            Dialog, QStringLiteral("打开失败"),
            QStringLiteral("建立连接失败，请检查设备连接、IP设置、以及端口号是否被占用"));
        return true;
    }
    publishLink();
    return true;
}

void NetAssistant::publishLink() {
    auto& registry = globalVarManeger::instance();
    registry.radarAddressUi = ui->spinBox_radarAddress;
    NetHelper* const link = net;
    registry.curSendFun = {link, [link](const QByteArray& frame) {
                               link->send(frame);
                           }};
    if (link->sock_type != NetMode::TcpClient) {
        ui->cmb_remote_IP->setEditable(false);
        ui->cmb_remote_IP->clear();
    }
    // A TCP server's link switching waits until the dialog selects a client.
    if (link->sock_type == NetMode::TcpServer)
        return;
    morvik_protcol->setLink(link);
    link->readyReadConnect(morvik_protcol);
    registry.curProtocol = morvik_protcol;
    registry.isPortOpen = true;
    emit net_open();
}

bool NetAssistant::net_disconnect() {
    if (!net)
        return true;
    if (net->sock_type != NetMode::TcpClient)
        forgetClients();
    // Deleting the link at once also drops what its socket delivered after the close.
    delete net;
    net = nullptr;
    morvik_protcol->setLink(nullptr);
    withdrawLink();
    releaseUnusedProtocols();
    return true;
}

void NetAssistant::forgetClients() {
    auto& registry = globalVarManeger::instance();
    registry.selectedClient = QVariant();
    ui->cmb_remote_IP->clear(); // the dialog ends the selection
    for (NetClient* client : qAsConst(client_list))
        retireProtocol(clientProtocolDict.value(client));
    client_list.clear();
    clientProtocolDict.clear();
    publishClients();
    Dialog->makeRemoteAddressEditable();
}

void NetAssistant::withdrawLink() {
    auto& registry = globalVarManeger::instance();
    if (registry.curProtocol)
        registry.lastProtocol = registry.curProtocol;
    registry.isPortOpen = false;
    registry.curProtocol = nullptr;
    if (registry.closeWindows)
        registry.closeWindows();
}

void NetAssistant::showLinkState(NetMode mode) {
    ui->Btn_connect->setText(connected ? QStringLiteral("关闭") : QStringLiteral("打开"));
    ui->groupBox->setEnabled(!connected);
    ui->spinBox_radarAddress->setEnabled(!connected);
    actSerial->setEnabled(!connected);
    infoLabel->setText(connected ? deviceText(mode) : QString());
    if (mode == NetMode::TcpClient) {
        ui->groupBox_2->setEnabled(!connected);
        setLinkActionsEnabled(connected);
        return;
    }
    ui->cmb_remote_IP->setEnabled(connected);
    // Opening leaves the actions to the choice of a client or peer.
    if (!connected)
        setLinkActionsEnabled(false);
}

QString NetAssistant::deviceText(NetMode mode) const {
    const QString prefix = netModeText(mode) + QStringLiteral(": ");
    if (mode == NetMode::TcpClient)
        return prefix + net->localAddress() + QLatin1Char(':') + QString::number(net->localPort());
    return prefix + ui->cmb_local_IP->currentText() + QLatin1Char(':') +
           ui->cmb_local_port->currentText();
}

void NetAssistant::setLinkActionsEnabled(bool enabled) {
    for (QAction* action : {actPlot, actUpgrade, actParm})
        action->setEnabled(enabled);
}

morvik_Protocol* NetAssistant::clientProtocol(NetClient* client) const {
    return clientProtocolDict.value(client);
}

void NetAssistant::tcpServer_onConnection(NetClient* client) {
    clientProtocolDict.insert(client, new morvik_Protocol(this));
    client_list.append(client);
    publishClients();
    emit client_con_or_discon({QStringLiteral("add"), client->ipAndPort});
}

void NetAssistant::tcpServer_clientExit(NetClient* client) {
    if (!client_list.removeOne(client))
        return;
    retireProtocol(clientProtocolDict.take(client));
    publishClients();
    emit client_con_or_discon({QStringLiteral("del"), client->ipAndPort});
    releaseUnusedProtocols();
}

void NetAssistant::udp_client_conn(const ClientEvent& event) {
    emit client_con_or_discon(event);
}

void NetAssistant::publishClients() {
    QVariantList clients;
    for (NetClient* client : qAsConst(client_list))
        clients.append(client->toVariant());
    globalVarManeger::instance().clients = clients;
}

void NetAssistant::retireProtocol(morvik_Protocol* protocol) {
    protocol->setLink(nullptr); // its client is gone, and the link follows soon
    retiredProtocols.append(protocol);
}

void NetAssistant::releaseUnusedProtocols() {
    const auto& registry = globalVarManeger::instance();
    for (auto it = retiredProtocols.begin(); it != retiredProtocols.end();) {
        if (*it == registry.curProtocol || *it == registry.lastProtocol) {
            ++it;
            continue;
        }
        (*it)->deleteLater();
        it = retiredProtocols.erase(it);
    }
}
