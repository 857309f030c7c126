#pragma once

#include <QString>

// Where records are published: mqtt[s]://[USER@]HOST:PORT/PREFIX. The port is 1883 when left
// out, 8883 for mqtts (TLS); the prefix, which may hold slashes (building/floor-2), starts every
// topic and so may hold no wildcard. A password is never part of it.
struct MqttUrl {
    QString host;
    quint16 port = 1883;
    QString prefix;
    bool tls = false;
    QString user;

    // The URL's parts, or the reason it is not one (an error text for the command line).
    static MqttUrl parse(const QString& text, QString* error);
};
