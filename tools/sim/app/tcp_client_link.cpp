/*
 * Keeps one outgoing TCP connection alive by reusing a single socket and a single-shot retry
 * timer. Connecting raises the channel number, and losing the connection or failing to get one
 * leads to onLost, which starts the timer for the next attempt.
 */
#include "tcp_client_link.h"

#include <QTcpSocket>

namespace sim {

TcpClientLink::TcpClientLink(const Endpoint& server, QObject* parent)
    : SimLink(parent)
    , server_(server)
    , socket_(new QTcpSocket(this)) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &TcpClientLink::connectNow);
    connect(socket_, &QTcpSocket::connected, this, &TcpClientLink::onConnected);
    connect(socket_, &QTcpSocket::disconnected, this, &TcpClientLink::onLost);
    // One failure can raise both signals. In onLost, connected_ lets the loss be reported once,
    // and the isActive() check keeps a second call from restarting the wait.
    connect(socket_, &QTcpSocket::errorOccurred, this, &TcpClientLink::onLost);
    connect(socket_, &QTcpSocket::readyRead, this,
            [this] { emit received(channel_, socket_->readAll()); });
}

// Succeeds even if nobody listens yet, since a failed attempt is simply retried.
bool TcpClientLink::open(QString&) {
    connectNow();
    return true;
}

QString TcpClientLink::description() const {
    return QStringLiteral("TCP client of %1").arg(server_.text());
}

void TcpClientLink::connectNow() {
    // Returns the socket to the unconnected state, which connectToHost() needs.
    socket_->abort();
    socket_->connectToHost(server_.host, server_.port);
}

void TcpClientLink::onConnected() {
    connected_ = true;
    ++channel_;
    emit event(QStringLiteral("connected to the console at %1").arg(server_.text()));
}

void TcpClientLink::onLost() {
    if (connected_) {
        connected_ = false;
        emit channelClosed(channel_);
        emit event(QStringLiteral("connection to the console lost"));
    }
    if (!retry_.isActive())
        retry_.start();
}

void TcpClientLink::send(int channel, const QByteArray& bytes) {
    // A delayed answer to channel 1 is discarded once a reconnect has made the channel 2.
    if (connected_ && channel == channel_)
        socket_->write(bytes);
}

void TcpClientLink::broadcast(const QByteArray& bytes) {
    if (connected_)
        socket_->write(bytes);
}

void TcpClientLink::dropConnections() {
    if (connected_)
        socket_->abort();
    onLost();
}

} // namespace sim
