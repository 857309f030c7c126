/*
 * Opens the serial or network link that a URL describes and reports one outcome, opened or failed.
 * open() starts the give-up timer and then one of the two paths, which end in becomeOpen() or
 * fail(); `ended` lets only the first of these take effect. A TCP client retries until the time is
 * up, while a TCP server or UDP socket waits for its first peer. `current` is set only on success,
 * and a later loss is announced by lost().
 */
#include "urlLink.h"

#include "ClientEvent.h"
#include "NetAddressCheck.h"
#include "NetAssistant.h"
#include "NetClient.h"
#include "NetThread.h"
#include "SerialLink.h"
#include "SerialPort.h"
#include "commandScheduler.h"
#include "radarSession.h"

#include <QTimer>

namespace {

// Counted from each failed attempt, so a give-up time of 5000 ms leaves room for about ten
// attempts at most.
constexpr int kTcpRetryMs = 500;
const QString kClientAdded = QStringLiteral("add");
const QString kClientLeft = QStringLiteral("del");

NetMode netModeOf(LinkUrl::Kind kind) {
    switch (kind) {
    case LinkUrl::Kind::TcpServer:
        return NetMode::TcpServer;
    case LinkUrl::Kind::Udp:
        return NetMode::Udp;
    // Serial never gets here, because open() sends it to openSerial(); what remains is the TCP
    // client.
    default:
        return NetMode::TcpClient;
    }
}

} // namespace

UrlLink::UrlLink(const LinkUrl& url, int address, QObject* parent)
    : QObject(parent)
    , url(url)
    , radarAddress(address)
    , retryTimer(new QTimer(this))
    , giveUpTimer(new QTimer(this)) {
    retryTimer->setSingleShot(true);
    giveUpTimer->setSingleShot(true);
    connect(retryTimer, &QTimer::timeout, this, &UrlLink::retryTcpClient);
    connect(giveUpTimer, &QTimer::timeout, this, &UrlLink::giveUp);
}

UrlLink::~UrlLink() {
    // The sockets and the port are closed on their threads while those still run.
    if (netThread)
        netThread->assistant()->net_disconnect();
    if (serialLink && serialLink->isOpen())
        serialLink->open_com({});
}

void UrlLink::open(int giveUpAfterMs) {
    // Started before the opening, because a bad host or port fails within this call and fail()
    // must find the timer running to stop it. For the same reason clients connect to failed()
    // before calling open().
    giveUpTimer->start(giveUpAfterMs);
    if (url.kind == LinkUrl::Kind::Serial)
        openSerial();
    else
        openNetwork();
}

bool UrlLink::isOpen() const {
    // Also guards the dereference of netThread below, which is null until openNetwork() has
    // accepted the host and port.
    if (!current)
        return false;
    if (serialLink)
        return serialLink->isOpen();
    return netThread->assistant()->isConnected();
}

SendFunction UrlLink::sendFunction() const {
    if (serialLink)
        return serialLink->sendFunction();
    if (netThread)
        return netThread->assistant()->sendFunction();
    return {};
}

QString UrlLink::description() const {
    if (url.kind == LinkUrl::Kind::Serial)
        return url.device;
    if (netThread && current)
        return netThread->assistant()->radarEndpoint();
    return url.host + QLatin1Char(':') + url.port;
}

void UrlLink::openSerial() {
    serialThread = new thread_serial(this);
    serialThread->start();
    serialLink = new SerialLink(serialThread->worker(), this);
    // Connected before open_com(), so that an outcome signalled during that call is not missed.
    connect(serialLink, &SerialLink::openFailed, this, &UrlLink::fail);
    connect(serialLink, &SerialLink::serial_open, this,
            [this] { becomeOpen(serialLink->protocol()); });
    connect(serialLink, &SerialLink::connectionLost, this,
            [this] { emit lost(QStringLiteral("the serial device went away")); });
    serialLink->open_com({url.device, url.baudRate, url.parity, url.dataBits, url.stopBits});
}

void UrlLink::openNetwork() {
    if (!isDottedAddress(url.host)) {
        fail(QStringLiteral("host \"") + url.host + QStringLiteral("\" is no dotted IPv4 address"));
        return;
    }
    const auto port = netAddressCheck::portNumber(url.port);
    if (!port) {
        fail(QStringLiteral("port \"") + url.port +
             QStringLiteral("\" is no port number from 1 to 65535"));
        return;
    }
    netThread = new NetThread(this);
    netThread->start();
    NetAssistant* assistant = netThread->assistant();
    const NetMode mode = netModeOf(url.kind);
    if (mode == NetMode::TcpClient) {
        connect(assistant, &NetAssistant::net_open, this,
                [this, assistant] { becomeOpen(assistant->protocol()); });
        // A refused client connection is not final, as the radar may still be starting: the reason
        // is kept for giveUp() and another attempt is scheduled. A server or UDP socket that
        // cannot open fails at once.
        connect(assistant, &NetAssistant::openFailed, this, [this](const QString& reason) {
            lastFailure = reason;
            retryTimer->start(kTcpRetryMs);
        });
        connect(assistant, &NetAssistant::reconnected, this, &UrlLink::reconnected);
    } else {
        connect(assistant, &NetAssistant::openFailed, this, &UrlLink::fail);
        connect(assistant, &NetAssistant::client_con_or_discon, this, &UrlLink::takeFirstClient);
    }
    assistant->openNetPort({mode, url.host, *port, url.port});
}

void UrlLink::retryTcpClient() {
    NetAssistant* assistant = netThread->assistant();
    if (ended || assistant->isConnected())
        return;
    // The port can be dereferenced unchecked, since openNetwork() starts no attempt before the
    // same text has parsed.
    assistant->openNetPort(
        {NetMode::TcpClient, url.host, *netAddressCheck::portNumber(url.port), url.port});
}

// The first TCP-server client that connects, or the first UDP peer heard, is the radar.
void UrlLink::takeFirstClient(const ClientEvent& event) {
    // Only the chosen radar's departure is a loss; other clients come and go unnoticed. `current`
    // stays set afterwards, so a client that connects later is not adopted.
    if (event.action == kClientLeft && current && event.ipAndPort == radarEndpoint) {
        emit lost(QStringLiteral("the radar at ") + radarEndpoint + QStringLiteral(" has gone"));
        return;
    }
    if (event.action != kClientAdded || current)
        return;
    NetAssistant* assistant = netThread->assistant();
    radarEndpoint = event.ipAndPort;
    // UDP peers share the assistant's one protocol object, whereas for a TCP server selectClient()
    // supplies the protocol of the client chosen.
    if (url.kind == LinkUrl::Kind::Udp) {
        assistant->selectPeer(event.ipAndPort);
        becomeOpen(assistant->protocol());
        return;
    }
    const auto clients = assistant->clients();
    // If the client is no longer listed, nothing opens and the wait goes on until another client
    // is added or the time runs out.
    for (NetClient* client : clients) {
        if (client->ipAndPort == event.ipAndPort) {
            becomeOpen(assistant->selectClient(client));
            return;
        }
    }
}

void UrlLink::giveUp() {
    // Whole seconds, rounded down: 10000 ms reads as 10 s, 1500 ms as 1 s. The text is used only
    // when no attempt left a reason of its own.
    const int seconds = giveUpTimer->interval() / 1000;
    if (!lastFailure.isEmpty())
        fail(lastFailure);
    else if (url.kind == LinkUrl::Kind::TcpServer)
        fail(QStringLiteral("no radar connected within %1 s").arg(seconds));
    else
        fail(QStringLiteral("no radar heard within %1 s").arg(seconds));
}

void UrlLink::becomeOpen(morvik_Protocol* protocol) {
    if (ended)
        return;
    ended = true;
    giveUpTimer->stop();
    // Set before opened() is emitted, because its receivers already ask for the protocol and the
    // send function.
    current = protocol;
    emit opened();
}

void UrlLink::fail(const QString& reason) {
    if (ended)
        return;
    ended = true;
    giveUpTimer->stop();
    retryTimer->stop();
    emit failed(reason);
}

// Call this before the link opens, as the work hangs on opened(). The send function is fetched
// only then, since it is empty until a serial link or network thread exists. The captured
// references stay valid because Qt drops the connection when either object is destroyed.
void useLinkIn(UrlLink& link, RadarSession& session) {
    QObject::connect(&link, &UrlLink::opened, &session, [&link, &session] {
        session.switchLink(nullptr, link.protocol());
        const SendFunction send = link.sendFunction();
        QObject::connect(session.scheduler(), &CommandScheduler::readySend, send.receiver,
                         send.send);
    });
}
