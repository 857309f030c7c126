#pragma once

#include "ClientEvent.h"
#include "NetAssistant.h"
#include "NetMode.h"

#include <QDialog>
#include <QString>

#include <optional>

class NetClient;
class QSpinBox;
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
    // The mode and the address pair of that mode, if they pass the checks.
    std::optional<NetAssistant::LinkSettings> checkedSettings() const;
    // Fills in the fields of the mode as the user would type them.
    void fillIn(NetMode mode, const QString& ip, const QString& port);
    QSpinBox* radarAddressBox() const;
    // Presses the open (or close) button, as the user does.
    void pressConnect();

    NetAssistant* NetPort = nullptr;

public slots:
    void do_updata_remoteIP_List(const ClientEvent& event);
    void enOrDisUI(bool enabled);

signals:
    void client_change();
    void udp_client_change();
    // The windows that work on the open link can be used (a client or peer is chosen, or a
    // TCP client is open) or not.
    void linkUsable(bool usable);

private slots:
    void on_cmb_net_type_currentTextChanged(const QString& mode);
    void on_Btn_connect_clicked();
    void on_cmb_remote_IP_currentTextChanged(const QString& text);
    void showOpened(NetMode mode);
    void showOpenFailure(const QString& reason);
    void showClosed(NetMode mode);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The texts set in code, in the current language: at construction and on every change of
    // language, after the form's own texts.
    void setCodeTexts();
    void showLinkState(NetMode mode, bool open);
    // After a TCP server or UDP link, whose list of clients or peers could not be edited.
    void makeRemoteAddressEditable();
    void endSelection();
    void selectUdpPeer(const QString& peer);
    void selectServerClient(const QString& ipAndPort);
    static NetClient* connectedClient(const QString& ipAndPort);
    void switchToClient(NetClient* client);

    Ui::Dialog* ui;
    QValidator* addressValidator = nullptr;
    bool linkOpen = false; // as the button shows it
};
