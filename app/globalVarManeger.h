#pragma once

#include "morvik_protocol.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QSpinBox>
#include <QVariant>

#include <functional>

// How the open link sends one frame: the object that does the sending and the call itself.
// A signal connected to `send` with `receiver` as context reaches it as a queued call whenever
// the receiver lives on another thread, so a link worker's writes stay on the worker's thread.
struct SendFunction {
    QPointer<QObject> receiver;
    std::function<void(const QByteArray&)> send;

    bool isSet() const { return receiver && send; }
};

// The process-wide values through which the open link makes itself known to the rest of the
// program. It has no lock: every access happens on the GUI thread. Null pointers, invalid
// variants and unset connections mean "none".
class globalVarManeger {
public:
    static globalVarManeger& instance();

    // Restores every value to what it is before any link has opened.
    void _init();

    QPointer<morvik_Protocol> curProtocol;  // protocol object of the open link
    QPointer<morvik_Protocol> lastProtocol; // the one current before the latest close or change
    bool isPortOpen = false;                // a link is open and commands can be sent
    QPointer<QSpinBox> radarAddressUi;      // its value is the address of every frame built
    SendFunction curSendFun;
    // TCP server: the chosen client socket; UDP: the chosen peer as "ip:port".
    QVariant selectedClient;
    // TCP server: the connected client sockets; UDP: the learnt peers as "ip:port" texts.
    QVariantList clients;
    QMetaObject::Connection lastUpgradeModeSlot; // upgrade dialog -> a protocol's setUpgradeFlag
    QMetaObject::Connection lastReadySendSlot;   // main window's readySend -> a send function
    std::function<void()> closeWindows;          // hides the windows that need an open link

private:
    globalVarManeger() = default;
};
