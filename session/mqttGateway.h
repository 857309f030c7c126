#pragma once

#include "haDiscovery.h"
#include "mqttUrl.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class MqttPublisher;

// A site's radars published into one MQTT broker by name: PREFIX/<name>/targets, .../statistics
// and .../heartbeat as they come, PREFIX/<name>/counts and .../diagnostics for Home Assistant's
// entities, retained PREFIX/<name>/availability "online" or "offline", and the gateway's own
// retained PREFIX/status with "offline" as its last will. With a discovery prefix it announces
// each radar as a Home Assistant device, and again whenever <discovery prefix>/status says
// "online". What cannot be published while the broker is away is counted per radar and told
// by `logged` once it is back.
class MqttGateway : public QObject {
    Q_OBJECT
public:
    struct Settings {
        MqttUrl url;
        QString password;        // with url.user
        QString caFile;          // for mqtts; empty: the system's certificates
        QString discoveryPrefix; // empty: no Home Assistant discovery
        QString siteName;
        QStringList radarNames;
        QString version; // the gateway's own
    };

    explicit MqttGateway(const Settings& settings, QObject* parent = nullptr);

    // Connects; ready or failed follows, failed if the broker has not accepted within the time.
    void start(int timeoutMs);
    // Radars by their index in radarNames.
    void publishRecord(int radar, const char* kind, const QByteArray& json);
    void publishCounts(int radar, const QByteArray& json);
    void publishDiagnostics(int radar, const QByteArray& json);
    // Retained; published again after each reconnection.
    void setAvailable(int radar, bool online);
    // What the radar has: its device and entities are announced (again).
    void describe(int radar, const haDiscovery::RadarDescription& description);
    // Every radar offline, the status "offline", waits up to timeoutMs for the broker to
    // acknowledge, says goodbye; finished follows.
    void finish(int timeoutMs);

    // Records (targets, statistics, heartbeats) handed to the broker, and those that were not.
    qint64 recordsPublished() const { return published; }
    qint64 recordsUnpublished() const;

signals:
    void ready();
    void failed(QString reason);
    void finished();
    // One line for the log: what went unpublished while the broker was away.
    void logged(QString line);

private:
    struct Radar {
        QString name;
        QByteArray topicStart; // PREFIX/<name>/
        bool online = false;
        bool described = false;
        haDiscovery::RadarDescription description;
        qint64 missed = 0;      // since the broker was last connected
        qint64 missedTotal = 0; // records only
    };

    void onConnected();
    void onMessage(const QByteArray& topic, const QByteArray& payload);
    void publishAvailability(const Radar& radar);
    void publishDiscovery();
    void publishDescription(const Radar& radar);
    bool publishFor(Radar& radar, const char* kind, const QByteArray& payload, bool retain);
    void reportMissed();

    Settings settings;
    haDiscovery::Site site;
    MqttPublisher* publisher;
    QVector<Radar> radars;
    QByteArray discoveryStatusTopic;
    qint64 published = 0;
};
