#pragma once

#include "appTestSupport.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QTcpSocket;
class QUdpSocket;

// The frames of these tests, for radar address 1, written out byte by byte.
namespace frames {
extern const QByteArray stopOutput;
extern const QByteArray startOutput;
// What the console sends when a link becomes current: stop output, read the target report
// period, read areas and lines 0 to 5; then, once answered, start output.
QList<QByteArray> radarInfoBurst();
// A radar's acknowledgement (code 0000).
QByteArray acknowledgement();
// Whether what a radar received ends with the radar-information burst. A command the console
// sent before this radar was chosen may be tried once more ahead of it.
bool endWithRadarInfoBurst(const QList<QByteArray>& received);
} // namespace frames

// Takes the next whole frame off the front of a byte stream, dropping what comes before its
// header (keep-alive bytes); empty while no whole frame is there.
QByteArray takeFrame(QByteArray& stream);

// A port on 127.0.0.1 that nothing listens on or is bound to right now.
quint16 unusedTcpPort();
quint16 unusedUdpPort();
QString loopbackText(quint16 port);

// A radar's end of a TCP connection: records every byte and every frame the console sends and,
// if asked to, acknowledges each frame as a radar does.
class StreamRadar : public QObject {
    Q_OBJECT
public:
    StreamRadar(QTcpSocket* socket, bool acknowledges);

    QTcpSocket* const socket;
    QByteArray received;
    QList<QByteArray> frames;

private:
    void read();

    const bool acknowledges;
    QByteArray pending;
};

// A radar that talks UDP from its own loopback port, records the datagrams it receives and, if
// asked to, acknowledges each frame as a radar does.
class DatagramRadar : public QObject {
    Q_OBJECT
public:
    explicit DatagramRadar(bool acknowledges = false);

    void sendTo(quint16 consolePort, const QByteArray& datagram);
    QString ipAndPort() const;

    QUdpSocket* const socket;
    QList<QByteArray> datagrams;
};
