/*
 * Listens for TCP clients and maps a growing channel number to each accepted socket. The signal
 * handlers set up in watch() carry that number, so received bytes, answers and the closing notice
 * refer to the same connection. Numbers are not reused, so a late answer cannot reach a newer
 * client.
 */
#include "tcp_server_link.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace sim {

TcpServerLink::TcpServerLink(const Endpoint& endpoint, QObject* parent)
    : SimLink(parent)
    , endpoint_(endpoint)
    , server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &TcpServerLink::acceptConnections);
}

TcpServerLink::~TcpServerLink() {
    // A radar that stops still delivers what it has already said.
    for (QTcpSocket* client : qAsConst(clients_))
        client->flush();
}

bool TcpServerLink::open(QString& error) {
    if (server_->listen(endpoint_.host, endpoint_.port))
        return true;
    error = QStringLiteral("cannot listen on %1: %2").arg(endpoint_.text(), server_->errorString());
    return false;
}

QString TcpServerLink::description() const {
    // Asks the server instead of endpoint_, so that a requested port 0 shows as the port the
    // system chose.
    return QStringLiteral("TCP server on %1")
        .arg(Endpoint{server_->serverAddress(), server_->serverPort()}.text());
}

void TcpServerLink::acceptConnections() {
    // Several connections may be waiting when the signal arrives, so the queue is emptied.
    while (QTcpSocket* client = server_->nextPendingConnection())
        watch(client, nextChannel_++);
}

void TcpServerLink::watch(QTcpSocket* client, int channel) {
    // Taken now and captured, because the socket no longer knows its peer once disconnected.
    const QString peer = Endpoint{client->peerAddress(), client->peerPort()}.text();
    clients_.insert(channel, client);
    emit event(QStringLiteral("console connected from %1").arg(peer));
    connect(client, &QTcpSocket::readyRead, this,
            [this, client, channel] { emit received(channel, client->readAll()); });
    connect(client, &QTcpSocket::disconnected, this, [this, client, channel, peer] {
        // The channel leaves the map before channelClosed is emitted, so a send from a handler
        // finds no socket. Deletion is deferred because the socket is still emitting its signal.
        clients_.remove(channel);
        client->deleteLater();
        emit channelClosed(channel);
        emit event(QStringLiteral("console at %1 disconnected").arg(peer));
    });
}

void TcpServerLink::send(int channel, const QByteArray& bytes) {
    if (QTcpSocket* client = clients_.value(channel))
        client->write(bytes);
}

void TcpServerLink::broadcast(const QByteArray& bytes) {
    for (QTcpSocket* client : qAsConst(clients_))
        client->write(bytes);
}

void TcpServerLink::dropConnections() {
    // Iterates over a copy, since abort() can emit disconnected, whose handler removes the entry
    // from clients_.
    const QList<QTcpSocket*> clients = clients_.values();
    for (QTcpSocket* client : clients)
        client->abort();
}

} // namespace sim
