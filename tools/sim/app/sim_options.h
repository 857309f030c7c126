#pragma once

#include "fault_injector.h"

#include <QCommandLineParser>
#include <QHostAddress>
#include <QList>

#include <optional>

namespace sim {

// A loopback address and port. Port 0 lets the system choose (for listening and binding).
struct Endpoint {
    QHostAddress host;
    quint16 port = 0;

    QString text() const;
};

enum class LinkKind { TcpListen, TcpConnect, Udp, Pty };

struct SimOptions {
    LinkKind link = LinkKind::TcpListen;
    Endpoint tcpListen{QHostAddress(QHostAddress::LocalHost), 4080};
    Endpoint tcpConnect;
    Endpoint udpLocal;
    Endpoint udpPeer;
    QString ptyLinkPath;

    QList<quint16> addresses{1};
    int people = 6;
    quint32 seed = 0;
    QString upgradeDir;
    int maxRowsPerFrame = 16;
    bool sameStreamNumbers = false;
    int targetPeriodMs = 100;
    FaultSettings faults;
    QList<quint16> refusedCommands; // answered 0200 whatever they carry

    QString replayFile; // a run database to play back instead of the scene
    double replaySpeed = 1.0;
};

void describeOptions(QCommandLineParser& parser);
// The options given to `parser`, or nothing with the reason in `error`.
std::optional<SimOptions> readOptions(const QCommandLineParser& parser, QString& error);

} // namespace sim
