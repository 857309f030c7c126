#pragma once

#include <QString>

// Where records are published: mqtt://HOST:PORT/PREFIX. The port is 1883 when left out; the
// prefix, which may hold slashes (building/floor-2), starts every topic and so may hold no
// wildcard.
struct MqttUrl {
    QString host;
    quint16 port = 1883;
    QString prefix;

    // The URL's parts, or the reason it is not one (an error text for the command line).
    static MqttUrl parse(const QString& text, QString* error);
};
