/*
 * Publishes the records, counts, diagnostics and availability of several radars through one
 * MqttPublisher and, when a discovery prefix is set, announces them to Home Assistant. start
 * prepares the client and lets the publisher connect; each accepted connection then arrives in
 * onConnected, which sends again what the broker should hold. Callers name a radar by its index in
 * radarNames, since the constructor fills radars in that order, so an index must lie within that
 * list. Each radar keeps its last state and description, so a change made while the broker is away
 * goes out with the next connection.
 */
#include "mqttGateway.h"

#include "mqttClient.h"
#include "mqttPublisher.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSysInfo>

namespace {

// Unique on the broker: two gateways, on one machine or on two, never take each other's place.
QByteArray clientIdFor(const MqttGateway::Settings& settings) {
    // The line break keeps name and prefix apart: "ab" with "c" hashes differently from "a" with
    // "bc". Eight hex digits of the hash are kept.
    const QByteArray site =
        QCryptographicHash::hash(settings.siteName.toUtf8() + '\n' + settings.url.prefix.toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(8);
    // A broker drops the older of two clients with the same id. Host name and process id keep
    // apart gateways that share a site name and prefix.
    return "morvik-gw-" + site + '-' + QSysInfo::machineHostName().toUtf8() + '-' +
           QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

MqttGateway::MqttGateway(const Settings& settings, QObject* parent)
    : QObject(parent)
    , settings(settings)
    , site{settings.discoveryPrefix, settings.url.prefix, settings.siteName, settings.version}
    , publisher(new MqttPublisher(settings.url, this))
    , discoveryStatusTopic((settings.discoveryPrefix + QStringLiteral("/status")).toUtf8()) {
    for (const QString& name : settings.radarNames) {
        Radar radar;
        radar.name = name;
        radar.topicStart =
            (settings.url.prefix + QLatin1Char('/') + name + QLatin1Char('/')).toUtf8();
        radar.description.name = name;
        radars.append(radar);
    }
    // These connections are direct, so onConnected runs inside the publisher's handling of the
    // answer: at the first connection, availability and discovery are handed over before ready is
    // emitted.
    connect(publisher, &MqttPublisher::ready, this, &MqttGateway::ready);
    connect(publisher, &MqttPublisher::failed, this, &MqttGateway::failed);
    connect(publisher, &MqttPublisher::finished, this, &MqttGateway::finished);
    connect(publisher, &MqttPublisher::connected, this, &MqttGateway::onConnected);
    // The client signals from libmosquitto's thread.
    connect(publisher->mqttClient(), &MqttClient::messageReceived, this, &MqttGateway::onMessage,
            Qt::QueuedConnection);
}

void MqttGateway::start(int timeoutMs) {
    MqttClient* client = publisher->mqttClient();
    // The id comes first because setting it reinitialises the handle, which would forget a login
    // or TLS set earlier.
    client->setClientId(clientIdFor(settings));
    if (!settings.url.user.isEmpty())
        client->setLogin(settings.url.user, settings.password);
    if (settings.url.tls) {
        // On an error, failed is emitted before start returns and no connection is attempted.
        if (const QString error = client->useTls(settings.caFile); !error.isEmpty()) {
            emit failed(QStringLiteral("TLS cannot be set up: ") + error);
            return;
        }
    }
    publisher->start(timeoutMs);
}

void MqttGateway::onConnected() {
    // A broker restarted may have lost what was retained; the clean session its subscriptions.
    for (const Radar& radar : qAsConst(radars))
        publishAvailability(radar);
    if (!settings.discoveryPrefix.isEmpty()) {
        publisher->mqttClient()->subscribe(discoveryStatusTopic);
        publishDiscovery();
    }
    reportMissed();
}

void MqttGateway::reportMissed() {
    for (Radar& radar : radars) {
        if (radar.missed == 0)
            continue;
        // The number takes in records, counts and diagnostics, while missedTotal takes in records
        // only: 3 records and 2 diagnostics missed are reported as 5, but recordsUnpublished grows
        // by 3.
        emit logged(
            QStringLiteral("%1: %2 messages were not published while the broker was unreachable")
                .arg(radar.name)
                .arg(radar.missed));
        // Starting again from zero makes each line tell of one gap only; missedTotal runs on.
        radar.missed = 0;
    }
}

void MqttGateway::onMessage(const QByteArray& topic, const QByteArray& payload) {
    // Home Assistant has started again and asks for its devices.
    if (topic == discoveryStatusTopic && payload == "online")
        publishDiscovery();
}

void MqttGateway::publishDiscovery() {
    const haDiscovery::Message gateway = haDiscovery::gatewayMessage(site);
    publisher->publishTo(gateway.topic, gateway.payload, true);
    for (const Radar& radar : qAsConst(radars)) {
        // A radar not yet described has only its name to announce; describe announces it later.
        if (radar.described)
            publishDescription(radar);
    }
}

void MqttGateway::publishDescription(const Radar& radar) {
    const QList<haDiscovery::Message> messages =
        haDiscovery::radarMessages(site, radar.description);
    // The results can be ignored: what is not taken while the broker is away is sent again by
    // onConnected through publishDiscovery.
    for (const haDiscovery::Message& message : messages)
        publisher->publishTo(message.topic, message.payload, true);
}

void MqttGateway::describe(int radar, const haDiscovery::RadarDescription& description) {
    Radar& described = radars[radar];
    described.description = description;
    // The configured name wins over the one passed in, because the radar's topics are built from
    // it.
    described.description.name = described.name;
    described.described = true;
    if (!settings.discoveryPrefix.isEmpty())
        publishDescription(described);
}

bool MqttGateway::publishFor(Radar& radar, const char* kind, const QByteArray& payload,
                             bool retain) {
    // topicStart already ends with a slash: prefix "site", radar "gate" and kind "counts" give
    // "site/gate/counts".
    if (publisher->publishTo(radar.topicStart + kind, payload, retain))
        return true;
    ++radar.missed;
    return false;
}

void MqttGateway::publishRecord(int radar, const char* kind, const QByteArray& json) {
    Radar& publishing = radars[radar];
    // Counted as published once libmosquitto has taken it, which is before the broker acknowledges
    // it.
    if (publishFor(publishing, kind, json, false))
        ++published;
    else
        ++publishing.missedTotal;
}

void MqttGateway::publishCounts(int radar, const QByteArray& json) {
    publishFor(radars[radar], "counts", json, true);
}

void MqttGateway::publishDiagnostics(int radar, const QByteArray& json) {
    publishFor(radars[radar], "diagnostics", json, false);
}

void MqttGateway::setAvailable(int radar, bool online) {
    Radar& changed = radars[radar];
    // A radar starts as offline, so a first call with false sends nothing here; onConnected
    // publishes that state anyway.
    if (changed.online == online)
        return;
    changed.online = online;
    publishAvailability(changed);
}

void MqttGateway::publishAvailability(const Radar& radar) {
    publisher->publishTo(radar.topicStart + "availability",
                         radar.online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"),
                         true);
}

qint64 MqttGateway::recordsUnpublished() const {
    qint64 total = 0;
    for (const Radar& radar : radars)
        total += radar.missedTotal;
    return total;
}

void MqttGateway::finish(int timeoutMs) {
    // The radars go offline before the publisher finishes, so that these messages are among those
    // whose acknowledgement it waits for.
    for (int radar = 0; radar < radars.size(); ++radar)
        setAvailable(radar, false);
    publisher->finish(timeoutMs);
}
