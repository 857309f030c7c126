#pragma once

#include "ClientEvent.h"
#include "NetMode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class NetClient;
class NetHelper;
class QAction;
class QLabel;
class QmyNetPortDialog;
class morvik_Protocol;

namespace Ui {
class Dialog;
}

// Opens and closes the network link from the network dialog's fields, shows the link's state in
// the dialog, the status bar and the main window's actions, publishes the open link in the
// registry and keeps the TCP server's clients, each with a protocol object of its own. It works
// on the GUI thread, beside the dialog and the registry; the sockets it opens live on the
// network thread.
class NetAssistant : public QObject {
    Q_OBJECT
public:
    // What the dialog's fields ask for, once they have passed the checks.
    struct LinkSettings {
        NetMode mode;
        QString ip;
        quint16 port;
    };

    // socketHost: the object on the network thread that the link's sockets are made under.
    explicit NetAssistant(QObject* socketHost, QObject* parent = nullptr);

    // The dialog's connect button: opens the link if it is closed, else closes it. Fields that
    // fail the checks make the click do nothing.
    void openNetPort();
    // The mode and the address pair of that mode, if they pass the checks.
    std::optional<LinkSettings> checkedSettings() const;
    // net_connect always leaves a NetHelper, a failed one after a failed attempt, and
    // net_disconnect none; both return true.
    bool net_connect(const LinkSettings& settings);
    bool net_disconnect();

    void setLinkActionsEnabled(bool enabled);

    bool isConnected() const { return connected; }
    NetHelper* helper() const { return net; }
    // Used in TCP Client and UDP mode, for every opening.
    morvik_Protocol* protocol() const { return morvik_protcol; }
    morvik_Protocol* clientProtocol(NetClient* client) const;
    QList<NetClient*> clients() const { return client_list; }

    // Set by the main window when it creates the network dialog.
    Ui::Dialog* ui = nullptr;
    QmyNetPortDialog* Dialog = nullptr;
    QLabel* infoLabel = nullptr;
    QAction* actPlot = nullptr;
    QAction* actUpgrade = nullptr;
    QAction* actParm = nullptr;
    QAction* actSerial = nullptr;

public slots:
    void tcpServer_onConnection(NetClient* client);
    void tcpServer_clientExit(NetClient* client);
    void udp_client_conn(const ClientEvent& event);

signals:
    // A TCP Client or UDP link has opened and is the current link.
    void net_open();
    void client_con_or_discon(const ClientEvent& event);

private:
    void publishLink();
    void forgetClients();
    void withdrawLink();
    void showLinkState(NetMode mode);
    QString deviceText(NetMode mode) const;
    void publishClients();
    // A protocol object whose client has gone is kept while the registry still names it.
    void retireProtocol(morvik_Protocol* protocol);
    void releaseUnusedProtocols();

    QObject* socketHost;
    bool connected = false;
    NetHelper* net = nullptr;
    morvik_Protocol* morvik_protcol;
    QList<NetClient*> client_list;
    QHash<NetClient*, morvik_Protocol*> clientProtocolDict;
    QList<morvik_Protocol*> retiredProtocols;
};
