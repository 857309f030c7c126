#pragma once

#include "receive_buffer.h"

#include <QObject>
#include <QString>
#include <QVariant>

// The GUI thread's stand-in for one connection that the TCP server accepted (the connection
// itself lives on the network thread). It holds what the connection delivers while it is the
// selected client, for the parser of its protocol object, and it names the connection in the
// registry. After the connection has left it stays as long as the registry names it as the
// selected client, so that entry stays valid, and is released once nothing names it.
class NetClient : public ReceiveBuffer {
    Q_OBJECT
public:
    NetClient(int id, const QString& ipAndPort, QObject* parent = nullptr)
        : ReceiveBuffer(parent)
        , id(id)
        , ipAndPort(ipAndPort) {}

    // The client a registry value names, or null.
    static NetClient* fromVariant(const QVariant& value) {
        return qobject_cast<NetClient*>(value.value<QObject*>());
    }
    QVariant toVariant() { return QVariant::fromValue<QObject*>(this); }

    const int id;            // the connection's number on the network thread
    const QString ipAndPort; // peer address, colon, peer port
};
