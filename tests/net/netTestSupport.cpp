/*
 * Plays the radar's side of a link for the network tests and supplies the byte frames they compare
 * with. Bytes from a TCP stream pile up in a buffer from which whole frames are cut, while over
 * UDP each datagram is recorded as it came. Both radars can answer with the same fixed
 * acknowledgement, and the port helpers find free loopback ports for either protocol.
 */
#include "netTestSupport.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace frames {

const QByteArray stopOutput = QByteArray::fromHex("FFFF5AA5010003000188004600");
const QByteArray startOutput = QByteArray::fromHex("FFFF5AA50100030001880187C0");

QList<QByteArray> radarInfoBurst() {
    return {stopOutput,
            QByteArray::fromHex("FFFF5AA50100020080006070"),
            QByteArray::fromHex("FFFF5AA501000300300100705F"),
            QByteArray::fromHex("FFFF5AA501000300300101B19F"),
            QByteArray::fromHex("FFFF5AA501000300300102F19E"),
            QByteArray::fromHex("FFFF5AA501000300300103305E"),
            QByteArray::fromHex("FFFF5AA501000300300104719C"),
            QByteArray::fromHex("FFFF5AA501000300300105B05C"),
            startOutput};
}

QByteArray acknowledgement() {
    return QByteArray::fromHex("FFFF5AA501000200000001B0");
}

// If fewer frames came than the burst has, mid() cannot return enough of them and the comparison
// is false.
bool endWithRadarInfoBurst(const QList<QByteArray>& received) {
    const QList<QByteArray> burst = radarInfoBurst();
    return received.mid(received.size() - burst.size()) == burst;
}

} // namespace frames

// While a frame is incomplete the stream is left untouched, so the caller can append more bytes
// and ask again; a header split between two reads is found that way.
QByteArray takeFrame(QByteArray& stream) {
    static const QByteArray header = QByteArray::fromHex("FFFF5AA5");
    const int start = stream.indexOf(header);
    if (start < 0)
        return {};
    constexpr int kHeaderAddressLength = 8;
    constexpr int kCrcLength = 2;
    if (stream.size() < start + kHeaderAddressLength)
        return {};
    // The length is little-endian and counts the payload alone. In stopOutput the bytes 03 00 give
    // 3, so the frame takes 8 + 3 + 2 = 13 bytes. The quint8 casts keep bytes from 0x80 up from
    // turning negative.
    const int length = quint8(stream[start + 6]) | quint8(stream[start + 7]) << 8;
    const int frameSize = kHeaderAddressLength + length + kCrcLength;
    if (stream.size() < start + frameSize)
        return {};
    const QByteArray frame = stream.mid(start, frameSize);
    stream.remove(0, start + frameSize);
    return frame;
}

namespace {

// A port the system chooses, for this socket alone: with the platform's default of reusing
// addresses, two sockets bound to port 0 at the same moment can be given the same port.
void bindToSomePort(QUdpSocket& socket) {
    socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
}

} // namespace

// Listening without a port number lets the system pick one. The probe closes on return, which
// frees the port for the caller to bind.
quint16 unusedTcpPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

quint16 unusedUdpPort() {
    QUdpSocket probe;
    bindToSomePort(probe);
    return probe.localPort();
}

QString loopbackText(quint16 port) {
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// The socket is not taken over: its owner stays responsible for deleting it.
StreamRadar::StreamRadar(QTcpSocket* socket, bool acknowledges)
    : socket(socket)
    , acknowledges(acknowledges) {
    connect(socket, &QTcpSocket::readyRead, this, &StreamRadar::read);
}

// One read may bring several frames or only part of one, so the loop runs until pending holds no
// whole frame. The received bytes stay complete, keep-alives included.
void StreamRadar::read() {
    const QByteArray bytes = socket->readAll();
    received += bytes;
    pending += bytes;
    for (QByteArray frame = takeFrame(pending); !frame.isEmpty(); frame = takeFrame(pending)) {
        frames << frame;
        // Before "::" only namespaces and types are looked up, so the member called frames does
        // not get in the way here.
        if (acknowledges)
            socket->write(frames::acknowledgement());
    }
}

DatagramRadar::DatagramRadar(bool acknowledges)
    : socket(new QUdpSocket(this)) {
    bindToSomePort(*socket);
    connect(socket, &QUdpSocket::readyRead, this, [this, acknowledges] {
        // Qt does not signal readyRead again for datagrams left unread, so all of them are taken
        // in one go.
        while (socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket->receiveDatagram();
            datagrams << datagram.data();
            if (acknowledges)
                socket->writeDatagram(datagram.makeReply(frames::acknowledgement()));
        }
    });
}

void DatagramRadar::sendTo(quint16 consolePort, const QByteArray& datagram) {
    socket->writeDatagram(datagram, QHostAddress::LocalHost, consolePort);
}

QString DatagramRadar::ipAndPort() const {
    return loopbackText(socket->localPort());
}
