#pragma once

#include "ClientEvent.h"
#include "NetMode.h"
#include "morvik_link.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class NetClient;
class NetSocket;
class QTimer;
class ReceiveBuffer;
class morvik_Protocol;

// The network link of one opening, as the GUI thread sees it, in one of the three modes. Its
// socket lives on the network thread; what the socket receives comes back here by queued calls
// and is read by the receive parser through this object, whatever the mode: a TCP client's
// stream, the datagrams of the selected UDP peer, or the stream of the selected TCP-server
// client. Writes go to the network thread as queued calls, in the order they were made.
class NetHelper : public QObject, public MorvikLink {
    Q_OBJECT
public:
    // Opens the socket as a child of socketHost, whose thread must be running; state() tells
    // whether it opened.
    NetHelper(NetMode sock_type, const QString& ip, quint16 port, QObject* socketHost,
              QObject* parent = nullptr);
    ~NetHelper() override;

    qint64 bytesAvailable() const override;
    QByteArray read(qint64 maxBytes) override;
    // TCP client: to the radar; TCP server: to the selected client; UDP: one datagram to the
    // selected peer. Without a selected client or peer nothing is sent.
    void send(const QByteArray& bytes);
    // Lets the parser know when there is something to read (TCP client and UDP; a TCP-server
    // client is wired to its parser when it is selected).
    void readyReadConnect(morvik_Protocol* parser);
    // TCP server: the client read and written from now on, or none.
    void selectClient(NetClient* client);
    // UDP: the peer "ip:port" read and written from now on, or none (empty).
    void selectPeer(const QString& peer);
    // UDP: every peer heard so far, in order.
    QStringList peers() const { return peerList; }
    // The selected TCP-server client or UDP peer as "ip:port", or empty.
    QString selectedEndpoint() const;
    void close();
    // Releases the stand-ins of departed TCP-server clients that nothing names any more.
    void releaseDepartedClients();

    bool state() const { return opened; }
    QString localAddress() const { return localAddressText; }
    quint16 localPort() const { return localPortNumber; }
    // TCP client only, once connected: the one-second keep-alive.
    const QTimer* keepAliveTimer() const { return timer; }

    const NetMode sock_type;
    const QString ip;
    const quint16 port;

signals:
    // A UDP peer was heard for the first time.
    void udpClientCon(const ClientEvent& event);
    // The TCP server accepted a connection, or one of its connections left.
    void newConnection(NetClient* client);
    void clientExit(NetClient* client);
    // TCP client: the connection is gone (the keep-alive makes it again).
    void connectionLost();
    // TCP client: the keep-alive has connected again after the connection was lost; the local
    // address and port are those of the new connection.
    void reconnected(const QDateTime& at);

private:
    void keepAlive();
    void takeReconnection(const QDateTime& at, const QString& address, quint16 localPort);
    void takeDatagram(const QByteArray& datagram, const QString& sender);
    void acceptClient(int clientId, const QString& ipAndPort);
    void takeClientBytes(int clientId, const QByteArray& bytes);
    void dropClient(int clientId);
    void sendToSelectedPeer(const QByteArray& datagram);
    // Lets the socket hand over more in place of bytes that no parser reads.
    void releaseDropped(qint64 bytes);
    // The bytes the parser reads: the link's own, or those of the selected TCP-server client.
    ReceiveBuffer* readSource() const;
    void openSocket(QObject* socketHost);
    void wireSocket(NetSocket* socket);
    template <typename Call> void onSocketThread(Call call);
    void releaseSocket();

    QPointer<NetSocket> sock;
    ReceiveBuffer* received;
    QTimer* timer = nullptr;
    QHash<int, NetClient*> clients;    // the server's connections that have not left, by id
    QList<NetClient*> departedClients; // left, but perhaps still the selected client
    QPointer<NetClient> selectedClient;
    QString selectedPeer;
    QStringList peerList;
    // The parser of a TCP client's stream, whose queue the keep-alive waits for.
    QPointer<morvik_Protocol> servedParser;
    bool opened = false;
    bool closeOrNot = false; // after close the keep-alive does nothing
    QString localAddressText;
    quint16 localPortNumber = 0;
};
