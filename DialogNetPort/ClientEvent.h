#pragma once

#include <QMetaType>
#include <QString>

// A TCP-server client or a UDP peer that appeared ("add") or left ("del"), named by its
// dotted address, a colon and its decimal port.
struct ClientEvent {
    QString action;
    QString ipAndPort;
};

Q_DECLARE_METATYPE(ClientEvent)
