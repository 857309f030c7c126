/*
 * Keeps the state of the current radar link in one registry for the GUI thread: the protocol
 * object, the send function, the selected client or peer and the open flag. Links are published
 * and withdrawn, and selections change within them. Replacing or withdrawing the protocol first
 * remembers it as the last one.
 */
#include "globalVarManeger.h"

#include <QCoreApplication>
#include <QThread>

globalVarManeger& globalVarManeger::instance() {
    // The members have no lock, so access belongs to the GUI thread; the check exists only in
    // builds with assertions.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static globalVarManeger registry;
    return registry;
}

void globalVarManeger::_init() {
    *this = globalVarManeger();
}

void globalVarManeger::publishLink(const OpenLink& link) {
    radarAddressUi = link.addressUi;
    curSendFun = link.send;
    // Without a protocol only the address and send function change; selectClient can supply the
    // protocol and the open flag later.
    if (!link.protocol)
        return;
    curProtocol = link.protocol;
    isPortOpen = true;
}

void globalVarManeger::withdrawLink() {
    keepCurrentAsLast();
    curProtocol = nullptr;
    isPortOpen = false;
    closeLinkWindows();
}

void globalVarManeger::selectClient(const QVariant& client, morvik_Protocol* protocol) {
    keepCurrentAsLast();
    selectedClient = client;
    curProtocol = protocol;
    isPortOpen = true;
}

// Unlike selectClient, this keeps the protocol object, so what it had queued is dropped when the
// peer changes.
void globalVarManeger::selectPeer(const QString& peer) {
    selectedClient = peer;
    isPortOpen = true;
    if (curProtocol)
        curProtocol->dropQueued();
}

void globalVarManeger::endSelection() {
    selectedClient = QVariant();
    isPortOpen = false;
    // Runs last, so the callback already sees the port as closed; curProtocol stays set here,
    // unlike in withdrawLink.
    closeLinkWindows();
}

void globalVarManeger::setClients(const QVariantList& list) {
    clients = list;
}

void globalVarManeger::replaceReadySendSlot(const QMetaObject::Connection& connection) {
    // On the first call the connection is still empty, and disconnecting it does nothing.
    QObject::disconnect(lastReadySendSlot);
    lastReadySendSlot = connection;
}

void globalVarManeger::setCloseWindows(std::function<void()> close) {
    closeWindows = std::move(close);
}

void globalVarManeger::closeLinkWindows() const {
    if (closeWindows)
        closeWindows();
}

void globalVarManeger::keepCurrentAsLast() {
    // The last protocol object is never overwritten by none.
    if (curProtocol)
        lastProtocol = curProtocol;
}
