/*
 * Gives connectionless UDP senders channel numbers so that answers can find their way back. A
 * datagram's address and port are looked up in channels_, and senders_ holds the reverse mapping
 * that send() uses. Broadcasts ignore both maps and go to the configured peer alone.
 */
#include "udp_link.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace sim {

UdpLink::UdpLink(const Endpoint& local, const Endpoint& peer, QObject* parent)
    : SimLink(parent)
    , local_(local)
    , peer_(peer)
    , socket_(new QUdpSocket(this)) {
    connect(socket_, &QUdpSocket::readyRead, this, &UdpLink::readDatagrams);
}

bool UdpLink::open(QString& error) {
    if (socket_->bind(local_.host, local_.port))
        return true;
    error = QStringLiteral("cannot bind UDP %1: %2").arg(local_.text(), socket_->errorString());
    return false;
}

QString UdpLink::description() const {
    return QStringLiteral("UDP on %1, reporting to %2")
        .arg(Endpoint{socket_->localAddress(), socket_->localPort()}.text(), peer_.text());
}

void UdpLink::readDatagrams() {
    // Drains the socket, as one readyRead may stand for several datagrams.
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        const Endpoint sender{datagram.senderAddress(), quint16(datagram.senderPort())};
        emit received(channelOf(sender), datagram.data());
    }
}

int UdpLink::channelOf(const Endpoint& sender) {
    const QString key = sender.text();
    if (const auto known = channels_.constFind(key); known != channels_.constEnd())
        return *known;
    // Entries are never removed, so size + 1 is always unused: the first sender gets 1, the second
    // 2. The same host on another port counts as a new sender.
    const int channel = channels_.size() + 1;
    channels_.insert(key, channel);
    senders_.insert(channel, sender);
    emit event(QStringLiteral("requests from %1").arg(key));
    return channel;
}

void UdpLink::send(int channel, const QByteArray& bytes) {
    const auto sender = senders_.constFind(channel);
    // An unknown channel is ignored without an error.
    if (sender != senders_.constEnd())
        socket_->writeDatagram(bytes, sender->host, sender->port);
}

void UdpLink::broadcast(const QByteArray& bytes) {
    socket_->writeDatagram(bytes, peer_.host, peer_.port);
}

} // namespace sim
