#pragma once

#include "ClientEvent.h"

#include <QDialog>
#include <QString>

class NetAssistant;
class NetClient;
class QValidator;

namespace Ui {
class Dialog;
}

// The modal dialog in which the user picks the network mode, the addresses, the ports and the
// radar address, opens and closes the network link, and chooses which TCP-server client or UDP
// peer the console talks to.
class QmyNetPortDialog : public QDialog {
    Q_OBJECT
public:
    explicit QmyNetPortDialog(QWidget* parent = nullptr);
    ~QmyNetPortDialog() override;

    // Run once, after the main window has handed over the worker.
    void initUI();
    Ui::Dialog* form() const { return ui; }
    // After a TCP server or UDP link, whose list of clients or peers could not be edited.
    void makeRemoteAddressEditable();

    NetAssistant* NetPort = nullptr;

public slots:
    void do_updata_remoteIP_List(const ClientEvent& event);
    void enOrDisUI(bool enabled);

signals:
    void client_change();
    void udp_client_change();

private slots:
    void on_cmb_net_type_currentTextChanged(const QString& mode);
    void on_Btn_connect_clicked();
    void on_cmb_remote_IP_currentTextChanged(const QString& text);

private:
    void endSelection();
    void selectUdpPeer(const QString& peer);
    void selectServerClient(const QString& ipAndPort);
    static NetClient* connectedClient(const QString& ipAndPort);
    void switchToClient(NetClient* client);

    Ui::Dialog* ui;
    QValidator* addressValidator = nullptr;
};
