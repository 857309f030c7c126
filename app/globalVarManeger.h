#pragma once

#include "morvik_link.h"
#include "morvik_protocol.h"

#include <QMetaObject>
#include <QPointer>
#include <QSpinBox>
#include <QVariant>

#include <functional>

// The process-wide values through which the open link is known to the rest of the program.
// Anybody on the GUI thread reads them; they are written only through the operations below,
// which the dialogs call as the user opens, closes and chooses, and which the main window's
// link switching calls as it rewires. It has no lock: every access happens on the GUI thread.
// Null pointers, invalid variants and unset connections mean "none".
class globalVarManeger {
public:
    static globalVarManeger& instance();

    // Restores every value to what it is before any link has opened.
    void _init();

    // A link that has just opened: its protocol object (none for a TCP server, whose protocol
    // object comes with the client chosen), the address box of its dialog and its sender.
    struct OpenLink {
        morvik_Protocol* protocol = nullptr;
        QSpinBox* addressUi = nullptr;
        SendFunction send;
    };
    // Makes the link the current one; with a protocol object it is usable at once.
    void publishLink(const OpenLink& link);
    // The current link has closed: its protocol object becomes the last one, nothing is open
    // and the windows that need an open link close.
    void withdrawLink();

    // TCP server: the chosen client and its protocol object become current.
    void selectClient(const QVariant& client, morvik_Protocol* protocol);
    // UDP: the chosen peer "ip:port"; the frames waiting for the one before are dropped.
    void selectPeer(const QString& peer);
    // No client or peer is chosen any more: nothing can be sent, and the windows that need an
    // open link close.
    void endSelection();
    // TCP server: the connected clients; UDP: the learnt peers.
    void setClients(const QVariantList& list);

    // Keep the connections that link switching makes, each replacing (and cutting) the one
    // before.
    void replaceReadySendSlot(const QMetaObject::Connection& connection);
    void setCloseWindows(std::function<void()> close);

    QPointer<morvik_Protocol> curProtocol;  // protocol object of the open link
    QPointer<morvik_Protocol> lastProtocol; // the one current before the latest close or change
    bool isPortOpen = false;                // a link is open and commands can be sent
    QPointer<QSpinBox> radarAddressUi;      // its value is the address of every frame built
    SendFunction curSendFun;
    // TCP server: the chosen client socket; UDP: the chosen peer as "ip:port".
    QVariant selectedClient;
    // TCP server: the connected client sockets; UDP: the learnt peers as "ip:port" texts.
    QVariantList clients;
    QMetaObject::Connection lastReadySendSlot; // main window's readySend -> a send function
    std::function<void()> closeWindows;        // hides the windows that need an open link

private:
    globalVarManeger() = default;
    void closeLinkWindows() const;
    void keepCurrentAsLast();
};
