#include "NetAssistant.h"

#include "NetClient.h"
#include "NetHelper.h"
#include "morvik_protocol.h"

NetAssistant::NetAssistant(QObject* socketHost, QObject* parent)
    : QObject(parent)
    , socketHost(socketHost)
    , morvik_protcol(new morvik_Protocol(this)) {
    // The queued connection in net_connect copies its ClientEvent argument, for which Qt needs the
    // type registered.
    qRegisterMetaType<ClientEvent>();
}

void NetAssistant::openNetPort(const LinkSettings& settings) {
    if (connected) {
        const NetMode mode = net->sock_type;
        emit aboutToClose();
        net_disconnect();
        connected = false;
        emit closed(mode);
        return;
    }
    net_connect(settings);
    if (!net->state())
        return;
    connected = true;
    emit opened(settings.mode, deviceText(settings));
    if (settings.mode != NetMode::TcpServer)
        emit net_open();
}

bool NetAssistant::net_connect(const LinkSettings& settings) {
    delete net; // a failed attempt's
    net = new NetHelper(settings.mode, settings.ip, settings.port, socketHost, this);
    // Queued, so a peer chosen in answer to this event cannot change where its first datagram
    // goes: NetHelper has already finished with it.
    if (settings.mode == NetMode::Udp)
        connect(net, &NetHelper::udpClientCon, this, &NetAssistant::udp_client_conn,
                Qt::QueuedConnection);
    // The socket's reports reach the link as queued calls, so none can be missed between its
    // opening and these connections.
    if (settings.mode == NetMode::TcpClient) {
        connect(net, &NetHelper::connectionLost, this, &NetAssistant::connectionLost);
        connect(net, &NetHelper::reconnected, this, &NetAssistant::takeReconnection);
    }
    if (settings.mode == NetMode::TcpServer) {
        connect(net, &NetHelper::newConnection, this, &NetAssistant::tcpServer_onConnection);
        connect(net, &NetHelper::clientExit, this, &NetAssistant::tcpServer_clientExit);
    }
    if (!net->state()) {
        emit openFailed(netModeText(settings.mode) + QLatin1Char(' ') + settings.ip +
                        QLatin1Char(':') + QString::number(settings.port) +
                        QStringLiteral(": no connection"));
        return true;
    }
    // A TCP server's clients are wired to their parsers as they are chosen.
    if (settings.mode != NetMode::TcpServer) {
        morvik_protcol->setLink(net);
        net->readyReadConnect(morvik_protcol);
    }
    return true;
}

bool NetAssistant::reconnects(const morvik_Protocol* protocol) const {
    return net && net->sock_type == NetMode::TcpClient && protocol == morvik_protcol;
}

QString NetAssistant::deviceText(const LinkSettings& settings) const {
    if (settings.mode == NetMode::TcpClient)
        return tcpClientText();
    return netModeText(settings.mode) + QStringLiteral(": ") + settings.ip + QLatin1Char(':') +
           settings.portText;
}

QString NetAssistant::tcpClientText() const {
    // The console's end of the connection, as the system assigned it.
    return netModeText(NetMode::TcpClient) + QStringLiteral(": ") + net->localAddress() +
           QLatin1Char(':') + QString::number(net->localPort());
}

void NetAssistant::takeReconnection(const QDateTime& at) {
    // NetHelper stores the new local address and port before it signals, so this text already
    // shows them.
    emit redescribed(tcpClientText());
    emit reconnected(at);
}

QString NetAssistant::radarEndpoint() const {
    if (!net)
        return QString();
    if (net->sock_type == NetMode::TcpClient)
        return net->ip + QLatin1Char(':') + QString::number(net->port);
    return net->selectedEndpoint();
}

bool NetAssistant::net_disconnect() {
    if (!net)
        return true;
    // Must come before the delete: the client objects are children of the link and die with it.
    if (net->sock_type != NetMode::TcpClient)
        forgetClients();
    // Deleting the link at once also drops what its socket delivered after the close.
    delete net;
    net = nullptr;
    morvik_protcol->setLink(nullptr);
    releaseUnusedProtocols();
    return true;
}

void NetAssistant::forgetClients() {
    for (NetClient* client : qAsConst(client_list))
        retireProtocol(clientProtocolDict.value(client));
    client_list.clear();
    clientProtocolDict.clear();
}

// The client must still be in clientProtocolDict, since its protocol object is used unchecked.
// Choosing A, then B, then C leaves C chosen and B former, so A's protocol object can go once
// retired.
morvik_Protocol* NetAssistant::selectClient(NetClient* client) {
    // Stops the previous client's parser; chosenClient turns null by itself if that client has
    // been deleted.
    if (chosenClient && chosenProtocol)
        disconnect(chosenClient, &ReceiveBuffer::readyRead, chosenProtocol,
                   &morvik_Protocol::on_ready);
    morvik_Protocol* protocol = clientProtocolDict.value(client);
    protocol->setLink(net);
    connect(client, &ReceiveBuffer::readyRead, protocol, &morvik_Protocol::on_ready,
            Qt::UniqueConnection);
    net->selectClient(client);
    chosenClient = client;
    formerProtocol = chosenProtocol;
    chosenProtocol = protocol;
    return protocol;
}

void NetAssistant::selectPeer(const QString& peer) {
    net->selectPeer(peer);
}

// Both selections are cleared whatever the mode. The chosen client stays wired to its parser, but
// NetHelper hands it no more bytes.
void NetAssistant::endSelection() {
    if (!net)
        return;
    net->selectClient(nullptr);
    net->selectPeer(QString());
}

void NetAssistant::releaseDepartedClients() {
    if (net)
        net->releaseDepartedClients();
}

morvik_Protocol* NetAssistant::clientProtocol(NetClient* client) const {
    return clientProtocolDict.value(client);
}

// Entries are texts for UDP and object pointers for a TCP server; a TCP client link gives an empty
// list.
QVariantList NetAssistant::clientEntries() const {
    QVariantList entries;
    if (net && net->sock_type == NetMode::Udp) {
        for (const QString& peer : net->peers())
            entries.append(peer);
        return entries;
    }
    for (NetClient* client : qAsConst(client_list))
        entries.append(client->toVariant());
    return entries;
}

SendFunction NetAssistant::sendFunction() const {
    // Captured by value, so the function stays bound to this link and does not follow net to a
    // later one.
    NetHelper* const link = net;
    return {link, [link](const QByteArray& frame) {
                link->send(frame);
            }};
}

void NetAssistant::tcpServer_onConnection(NetClient* client) {
    // Stored before the signal, so a listener can select the client at once.
    clientProtocolDict.insert(client, new morvik_Protocol(this));
    client_list.append(client);
    emit client_con_or_discon({QStringLiteral("add"), client->ipAndPort});
}

void NetAssistant::tcpServer_clientExit(NetClient* client) {
    // A client already forgotten is ignored, so its protocol object is not retired twice.
    if (!client_list.removeOne(client))
        return;
    retireProtocol(clientProtocolDict.take(client));
    emit client_con_or_discon({QStringLiteral("del"), client->ipAndPort});
    // Runs after the signal: if a listener has just chosen another client, the departed one's
    // protocol object is now the former one and is kept.
    releaseUnusedProtocols();
}

void NetAssistant::udp_client_conn(const ClientEvent& event) {
    emit client_con_or_discon(event);
}

void NetAssistant::retireProtocol(morvik_Protocol* protocol) {
    protocol->setLink(nullptr); // its client is gone, and the link follows soon
    retiredProtocols.append(protocol);
}

void NetAssistant::releaseUnusedProtocols() {
    for (auto it = retiredProtocols.begin(); it != retiredProtocols.end();) {
        if (*it == chosenProtocol || *it == formerProtocol) {
            ++it;
            continue;
        }
        (*it)->deleteLater();
        it = retiredProtocols.erase(it);
    }
}
