#include "NetHelper.h"

#include "NetClient.h"
#include "NetSocket.h"
#include "morvik_protocol.h"
#include "receive_buffer.h"

#include <QTimer>

namespace {

constexpr int kKeepAliveMs = 1000;

} // namespace

NetHelper::NetHelper(NetMode sock_type, const QString& ip, quint16 port, QObject* socketHost,
                     QObject* parent)
    : QObject(parent)
    , sock_type(sock_type)
    , ip(ip)
    , port(port)
    , received(new ReceiveBuffer(this)) {
    openSocket(socketHost);
    if (!opened) {
        releaseSocket();
        return;
    }
    if (sock_type == NetMode::TcpClient) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &NetHelper::keepAlive);
        timer->start(kKeepAliveMs);
    }
}

void NetHelper::openSocket(QObject* socketHost) {
    NetSocket* socket = nullptr;
    // The socket is made, wired and opened on the network thread before it can report
    // anything; the GUI waits for the outcome: at most the 100 ms a TCP client waits for its
    // connection.
    QMetaObject::invokeMethod(
        socketHost,
        [this, socketHost, &socket] {
            socket = new NetSocket(sock_type, socketHost);
            wireSocket(socket);
            opened = socket->open(ip, port);
            localAddressText = socket->localAddress().toString();
            localPortNumber = socket->localPort();
        },
        Qt::BlockingQueuedConnection);
    sock = socket;
}

void NetHelper::wireSocket(NetSocket* socket) {
    connect(socket, &NetSocket::received, received, &ReceiveBuffer::append);
    connect(received, &ReceiveBuffer::taken, socket, &NetSocket::release);
    connect(socket, &NetSocket::datagramReceived, this, &NetHelper::takeDatagram);
    connect(socket, &NetSocket::clientArrived, this, &NetHelper::acceptClient);
    connect(socket, &NetSocket::clientReceived, this, &NetHelper::takeClientBytes);
    connect(socket, &NetSocket::clientLeft, this, &NetHelper::dropClient);
    connect(socket, &NetSocket::connectionLost, this, &NetHelper::connectionLost);
    connect(socket, &NetSocket::reconnected, this, &NetHelper::takeReconnection);
}

NetHelper::~NetHelper() {
    close();
}

qint64 NetHelper::bytesAvailable() const {
    const ReceiveBuffer* source = readSource();
    return source ? source->bytesAvailable() : 0;
}

QByteArray NetHelper::read(qint64 maxBytes) {
    ReceiveBuffer* source = readSource();
    return source ? source->read(maxBytes) : QByteArray();
}

ReceiveBuffer* NetHelper::readSource() const {
    if (sock_type == NetMode::TcpServer)
        return selectedClient;
    return received;
}

void NetHelper::readyReadConnect(morvik_Protocol* parser) {
    if (sock_type == NetMode::TcpServer)
        return;
    connect(received, &ReceiveBuffer::readyRead, parser, &morvik_Protocol::on_ready);
    servedParser = parser;
}

void NetHelper::selectClient(NetClient* client) {
    selectedClient = client;
}

void NetHelper::selectPeer(const QString& peer) {
    selectedPeer = peer;
}

QString NetHelper::selectedEndpoint() const {
    if (sock_type == NetMode::TcpServer)
        return selectedClient ? selectedClient->ipAndPort : QString();
    return selectedPeer;
}

template <typename Call> void NetHelper::onSocketThread(Call call) {
    if (sock)
        QMetaObject::invokeMethod(sock, std::move(call), Qt::QueuedConnection);
}

void NetHelper::send(const QByteArray& bytes) {
    NetSocket* socket = sock;
    switch (sock_type) {
    case NetMode::TcpClient:
        onSocketThread([socket, bytes] { socket->write(bytes); });
        return;
    case NetMode::TcpServer:
        if (selectedClient) {
            const int clientId = selectedClient->id;
            onSocketThread([socket, clientId, bytes] { socket->writeTo(clientId, bytes); });
        }
        return;
    case NetMode::Udp:
        sendToSelectedPeer(bytes);
        return;
    }
}

void NetHelper::sendToSelectedPeer(const QByteArray& datagram) {
    const int colon = selectedPeer.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QHostAddress host(selectedPeer.left(colon));
    const quint16 peerPort = selectedPeer.mid(colon + 1).toUShort();
    NetSocket* socket = sock;
    onSocketThread(
        [socket, datagram, host, peerPort] { socket->writeDatagram(datagram, host, peerPort); });
}

void NetHelper::keepAlive() {
    if (closeOrNot)
        return;
    // Nothing while commands wait to be sent or an upgrade is under way.
    if (!servedParser || servedParser->hasQueued() || servedParser->inUpgradeMode())
        return;
    NetSocket* socket = sock;
    onSocketThread([socket] { socket->keepAlive(); });
}

void NetHelper::takeReconnection(const QDateTime& at, const QString& address, quint16 localPort) {
    // The system gives the new connection a local port of its own.
    localAddressText = address;
    localPortNumber = localPort;
    emit reconnected(at);
}

void NetHelper::takeDatagram(const QByteArray& datagram, const QString& sender) {
    if (!peerList.contains(sender)) {
        peerList.append(sender);
        emit udpClientCon({QStringLiteral("add"), sender});
    }
    // An empty datagram still makes its sender known but gives the parser nothing to read.
    if (!datagram.isEmpty() && selectedPeer == sender)
        received->append(datagram);
    else
        releaseDropped(datagramCharge(datagram));
}

void NetHelper::releaseDropped(qint64 bytes) {
    NetSocket* socket = sock;
    onSocketThread([socket, bytes] { socket->release(bytes); });
}

void NetHelper::acceptClient(int clientId, const QString& ipAndPort) {
    releaseDepartedClients();
    auto* client = new NetClient(clientId, ipAndPort, this);
    clients.insert(clientId, client);
    NetSocket* socket = sock;
    connect(client, &ReceiveBuffer::taken, socket,
            [socket, clientId](qint64 bytes) { socket->releaseClient(clientId, bytes); });
    emit newConnection(client);
}

void NetHelper::takeClientBytes(int clientId, const QByteArray& bytes) {
    // Only the selected client's bytes reach a parser; the others' are not kept, so that an old
    // answer cannot pass for the reply to a command sent after the client is chosen again.
    NetClient* client = clients.value(clientId);
    if (client && client == selectedClient) {
        client->append(bytes);
        return;
    }
    NetSocket* socket = sock;
    onSocketThread(
        [socket, clientId, bytes = bytes.size()] { socket->releaseClient(clientId, bytes); });
}

void NetHelper::dropClient(int clientId) {
    NetClient* client = clients.take(clientId);
    if (!client)
        return;
    departedClients.append(client);
    emit clientExit(client);
    releaseDepartedClients();
}

void NetHelper::releaseDepartedClients() {
    // A departed client stays the selected one until the dialog moves the selection; the
    // registry names it until then, so it must stay valid.
    for (auto it = departedClients.begin(); it != departedClients.end();) {
        if (*it == selectedClient) {
            ++it;
            continue;
        }
        (*it)->deleteLater();
        it = departedClients.erase(it);
    }
}

void NetHelper::close() {
    closeOrNot = true;
    if (timer)
        timer->stop();
    releaseSocket();
}

void NetHelper::releaseSocket() {
    if (!sock)
        return;
    NetSocket* socket = sock;
    // Waits for the close, so that the address and port are free again when this returns.
    QMetaObject::invokeMethod(
        socket, [socket] { socket->close(); }, Qt::BlockingQueuedConnection);
    socket->deleteLater();
    sock = nullptr;
}
