#include "NetSocket.h"

#include "throttled_reader.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace {

constexpr int kConnectWaitMs = 100;

// Reads a TCP connection no faster than the GUI thread takes its bytes; Qt's own buffer of the
// connection is bounded as well, so that a flood waits in the system.
ThrottledReader* throttle(QTcpSocket* socket, std::function<void(const QByteArray&)> handOver) {
    socket->setReadBufferSize(ThrottledReader::kPieceBytes);
    return new ThrottledReader(socket, std::move(handOver));
}

// Dotted address, colon, decimal port; an IPv4 peer seen through a dual-stack socket is shown
// as the IPv4 address it is.
QString ipAndPort(const QHostAddress& address, quint16 port) {
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    const QString host = isIpv4 ? QHostAddress(ipv4).toString() : address.toString();
    return host + QLatin1Char(':') + QString::number(port);
}

qint64 writeAtOnce(QTcpSocket& socket, const QByteArray& bytes) {
    const qint64 written = socket.write(bytes);
    // So that a frame sent right before the link closes or its thread ends still leaves.
    socket.flush();
    return written;
}

} // namespace

NetSocket::NetSocket(NetMode mode, QObject* parent)
    : QObject(parent)
    , mode(mode) {}

bool NetSocket::open(const QString& ip, quint16 port) {
    hostText = ip;
    hostPort = port;
    switch (mode) {
    case NetMode::TcpClient:
        return openTcpClient();
    case NetMode::TcpServer:
        return openTcpServer();
    case NetMode::Udp:
        return openUdp();
    }
    return false;
}

QHostAddress NetSocket::localAddress() const {
    return tcpSocket ? tcpSocket->localAddress() : QHostAddress();
}

quint16 NetSocket::localPort() const {
    return tcpSocket ? tcpSocket->localPort() : 0;
}

bool NetSocket::openTcpClient() {
    tcpSocket = new QTcpSocket(this);
    reader = throttle(tcpSocket, [this](const QByteArray& bytes) { emit received(bytes); });
    const bool connected = connectToHost();
    // Every later connection is one that the keep-alive has made again.
    connect(tcpSocket, &QTcpSocket::connected, this, [this] {
        emit reconnected(QDateTime::currentDateTime(), localAddress().toString(), localPort());
    });
    connect(tcpSocket, &QTcpSocket::disconnected, this, &NetSocket::connectionLost);
    return connected;
}

bool NetSocket::openTcpServer() {
    server = new QTcpServer(this);
    connect(server, &QTcpServer::newConnection, this, &NetSocket::acceptClients);
    return server->listen(QHostAddress(hostText), hostPort);
}

bool NetSocket::openUdp() {
    udpSocket = new QUdpSocket(this);
    connect(udpSocket, &QUdpSocket::readyRead, this, &NetSocket::readDatagrams);
    return udpSocket->bind(QHostAddress(hostText), hostPort);
}

bool NetSocket::connectToHost() {
    // An attempt still under way (a slow network) is waited for again rather than restarted.
    if (tcpSocket->state() == QAbstractSocket::UnconnectedState)
        tcpSocket->connectToHost(hostText, hostPort);
    return tcpSocket->waitForConnected(kConnectWaitMs);
}

qint64 NetSocket::writeToHost(const QByteArray& bytes) {
    if (!tcpSocket || tcpSocket->state() != QAbstractSocket::ConnectedState)
        return -1;
    return writeAtOnce(*tcpSocket, bytes);
}

void NetSocket::write(const QByteArray& bytes) {
    writeToHost(bytes);
}

void NetSocket::writeTo(int clientId, const QByteArray& bytes) {
    if (QTcpSocket* client = clients.value(clientId))
        writeAtOnce(*client, bytes);
}

void NetSocket::writeDatagram(const QByteArray& datagram, const QHostAddress& host, quint16 port) {
    if (udpSocket)
        udpSocket->writeDatagram(datagram, host, port);
}

void NetSocket::keepAlive() {
    if (tcpSocket && writeToHost(QByteArrayLiteral("a")) == -1)
        connectToHost();
}

void NetSocket::readDatagrams() {
    // Every pending datagram is taken, an empty one too, so none can block those behind it; and
    // only at its readyRead, when Qt expects it to be. While the GUI thread lags a window of bytes
    // behind, a datagram is dropped here, as the system drops it when its own buffer is full.
    while (udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram();
        if (datagramBytesWaiting >= ThrottledReader::kWindowBytes)
            continue;
        datagramBytesWaiting += datagramCharge(datagram.data());
        emit datagramReceived(datagram.data(),
                              ipAndPort(datagram.senderAddress(), quint16(datagram.senderPort())));
    }
}

void NetSocket::release(qint64 bytes) {
    if (mode == NetMode::Udp)
        datagramBytesWaiting -= bytes;
    else if (reader)
        reader->release(bytes);
}

void NetSocket::releaseClient(int clientId, qint64 bytes) {
    if (QTcpSocket* client = clients.value(clientId))
        client->findChild<ThrottledReader*>()->release(bytes);
}

void NetSocket::acceptClients() {
    while (QTcpSocket* client = server->nextPendingConnection()) {
        const int clientId = nextClientId++;
        clients.insert(clientId, client);
        throttle(client, [this, clientId](const QByteArray& bytes) {
            emit clientReceived(clientId, bytes);
        });
        connect(client, &QTcpSocket::disconnected, this,
                [this, clientId] { dropClient(clientId); });
        connect(client, &QTcpSocket::errorOccurred, this,
                [this, clientId] { dropClient(clientId); });
        emit clientArrived(clientId, ipAndPort(client->peerAddress(), client->peerPort()));
    }
}

void NetSocket::dropClient(int clientId) {
    // An error and the disconnection usually both fire; the first one ends the client.
    QTcpSocket* client = clients.take(clientId);
    if (!client)
        return;
    client->disconnect(this);
    client->close();
    client->deleteLater();
    emit clientLeft(clientId);
}

void NetSocket::close() {
    for (QTcpSocket* client : qAsConst(clients)) {
        client->disconnect(this);
        client->close();
    }
    clients.clear();
    // The sockets end with this object, which is deleted right after it has been closed. A
    // closing is not reported as a lost connection.
    for (QAbstractSocket* socket :
         {static_cast<QAbstractSocket*>(tcpSocket), static_cast<QAbstractSocket*>(udpSocket)}) {
        if (socket) {
            socket->disconnect(this);
            socket->close();
        }
    }
    if (server)
        server->close();
    tcpSocket = nullptr;
    udpSocket = nullptr;
    server = nullptr;
    reader = nullptr;
}
