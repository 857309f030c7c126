#pragma once

#include "NetMode.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class ThrottledReader;

// What a datagram counts for in the window of bytes handed over and not yet taken: an empty one
// counts too, so that a flood of empty datagrams is held back as well.
inline qint64 datagramCharge(const QByteArray& datagram) {
    return qMax<qint64>(datagram.size(), 1);
}

// One socket of one network mode. It lives on the network thread and is used only there: it
// opens, reads, writes and closes, and reports what arrives through signals, which reach the
// GUI thread as queued calls.
class NetSocket : public QObject {
    Q_OBJECT
public:
    explicit NetSocket(NetMode mode, QObject* parent = nullptr);

    // Connects (waiting up to 100 ms), listens or binds; true if that succeeded.
    bool open(const QString& ip, quint16 port);
    // Where the system placed a TCP client's end of the connection.
    QHostAddress localAddress() const;
    quint16 localPort() const;

    // TCP client: to the radar; lost while the connection is down.
    void write(const QByteArray& bytes);
    // TCP server: to one accepted connection, if it is still there.
    void writeTo(int clientId, const QByteArray& bytes);
    // UDP: one datagram.
    void writeDatagram(const QByteArray& datagram, const QHostAddress& host, quint16 port);
    // TCP client: writes one byte "a"; when that fails the connection is gone, so the same socket
    // connects again, waiting up to 100 ms.
    void keepAlive();
    // Ends the socket and every accepted connection; their departures are not announced.
    void close();

    // The GUI thread has taken, or dropped, bytes handed over by `received` or
    // `datagramReceived` (counted by datagramCharge), or by `clientReceived` of one client.
    void release(qint64 bytes);
    void releaseClient(int clientId, qint64 bytes);

signals:
    void received(const QByteArray& bytes);
    // Every datagram, the empty ones included, with its sender as "address:port".
    void datagramReceived(const QByteArray& datagram, const QString& sender);
    void clientArrived(int clientId, const QString& ipAndPort);
    void clientReceived(int clientId, const QByteArray& bytes);
    void clientLeft(int clientId);
    // TCP client: the connection is gone (the keep-alive makes it again).
    void connectionLost();
    // TCP client: the keep-alive has connected again after the connection was lost, from this
    // local address and port.
    void reconnected(const QDateTime& at, const QString& localAddress, quint16 localPort);

private:
    bool openTcpClient();
    bool openTcpServer();
    bool openUdp();
    bool connectToHost();
    qint64 writeToHost(const QByteArray& bytes);
    void readDatagrams();
    void acceptClients();
    void dropClient(int clientId);

    const NetMode mode;
    QString hostText;
    quint16 hostPort = 0;
    QTcpSocket* tcpSocket = nullptr;
    QTcpServer* server = nullptr;
    QUdpSocket* udpSocket = nullptr;
    ThrottledReader* reader = nullptr; // of the TCP client's stream
    qint64 datagramBytesWaiting = 0;   // handed over, not yet taken by the GUI thread
    QHash<int, QTcpSocket*> clients;   // accepted connections that have not left
    int nextClientId = 0;
};
