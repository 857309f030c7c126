#pragma once

#include "ClientEvent.h"
#include "NetMode.h"
#include "morvik_link.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class NetClient;
class NetHelper;
class morvik_Protocol;

// Opens and closes the network link, keeps the TCP server's clients, each with a protocol object
// of its own, and routes the link to the client or peer chosen in the dialog. It reports what
// happens through signals; what the user sees of it, and what the rest of the program learns
// through the registry, is for the dialog and the main window to decide. It works on the GUI
// thread, beside the dialog and the parsers it serves; its sockets live on the network thread.
class NetAssistant : public QObject {
    Q_OBJECT
public:
    // What the dialog's fields ask for, once they have passed the checks.
    struct LinkSettings {
        NetMode mode;
        QString ip;
        quint16 port;
        QString portText; // as typed, for the description
    };

    // socketHost: the object on the network thread that the link's sockets are made under.
    explicit NetAssistant(QObject* socketHost, QObject* parent = nullptr);

    // The dialog's connect button, once the fields have passed the checks: opens the link with
    // these settings if it is closed, else closes it.
    void openNetPort(const LinkSettings& settings);
    // net_connect always leaves a NetHelper, a failed one after a failed attempt, and
    // net_disconnect none; both return true.
    bool net_connect(const LinkSettings& settings);
    bool net_disconnect();

    // TCP server: the link reads from and writes to this client only; returns its protocol
    // object, which now reads the client.
    morvik_Protocol* selectClient(NetClient* client);
    // UDP: the link reads from and writes to this peer only.
    void selectPeer(const QString& peer);
    // Nobody is chosen: nothing is read or sent until the next choice.
    void endSelection();
    // Releases the TCP server's stand-ins of departed clients that nothing names any more.
    void releaseDepartedClients();

    bool isConnected() const { return connected; }
    NetHelper* helper() const { return net; }
    // Used in TCP Client and UDP mode, for every opening.
    morvik_Protocol* protocol() const { return morvik_protcol; }
    morvik_Protocol* clientProtocol(NetClient* client) const;
    QList<NetClient*> clients() const { return client_list; }
    // The connected TCP-server clients, or the learnt UDP peers as "ip:port" texts.
    QVariantList clientEntries() const;
    // Whether this protocol object reads a TCP client's connection, which the keep-alive makes
    // again when it is lost.
    bool reconnects(const morvik_Protocol* protocol) const;
    // The open link's send function.
    SendFunction sendFunction() const;
    // Where the radar talked to is: for a TCP client the radar's address and port, for a TCP
    // server the chosen client, for UDP the chosen peer, each as "ip:port"; empty when closed or
    // when nobody is chosen.
    QString radarEndpoint() const;

public slots:
    void tcpServer_onConnection(NetClient* client);
    void tcpServer_clientExit(NetClient* client);
    void udp_client_conn(const ClientEvent& event);

signals:
    // The link has opened; the description names the mode and the local address and port.
    void opened(NetMode mode, const QString& description);
    // Then, right after `opened`, for a TCP Client or UDP link: it is ready to become the
    // current link. A TCP server's link waits for the dialog's choice of a client.
    void net_open();
    void openFailed(const QString& reason);
    // The link is about to close: what is sent now still leaves on it.
    void aboutToClose();
    void closed(NetMode mode);
    void client_con_or_discon(const ClientEvent& event);
    // The TCP client's connection is gone; the keep-alive makes it again.
    void connectionLost();
    // The TCP client's connection, lost, has been made again.
    void reconnected(const QDateTime& at);
    // The open link's description has changed: a TCP client connected again, from another local
    // port.
    void redescribed(const QString& description);

private:
    QString deviceText(const LinkSettings& settings) const;
    QString tcpClientText() const;
    void takeReconnection(const QDateTime& at);
    void forgetClients();
    // A protocol object whose client has gone is kept while it may still be the current or the
    // last one: that of the chosen client and that of the one chosen before.
    void retireProtocol(morvik_Protocol* protocol);
    void releaseUnusedProtocols();

    QObject* socketHost;
    bool connected = false;
    NetHelper* net = nullptr;
    morvik_Protocol* morvik_protcol;
    QList<NetClient*> client_list;
    QHash<NetClient*, morvik_Protocol*> clientProtocolDict;
    QList<morvik_Protocol*> retiredProtocols;
    QPointer<NetClient> chosenClient;
    morvik_Protocol* chosenProtocol = nullptr;
    morvik_Protocol* formerProtocol = nullptr;
};
