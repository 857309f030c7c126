#pragma once

#include "mqttUrl.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class MqttClient;

// Publishes the radars' records to an MQTT broker: PREFIX/<address>/targets, .../statistics and
// .../heartbeat with QoS 1, and PREFIX/status, retained, "online" while connected and "offline"
// after the end, which the broker publishes itself as the last will when the process dies.
// While the broker cannot be reached, records are not queued (a gap of hours would fill the
// memory) but counted; so are those the broker has not acknowledged at the end.
class MqttPublisher : public QObject {
    Q_OBJECT
public:
    explicit MqttPublisher(const MqttUrl& url, QObject* parent = nullptr);
    ~MqttPublisher() override;

    // Connects; ready or failed follows, failed if the broker has not accepted within the time.
    void start(int timeoutMs);
    // One record to PREFIX/<address>/<kind>.
    void publish(quint16 address, const char* kind, const QByteArray& json);
    // One message to any topic; false, and counted as not published, when the broker is not
    // connected or libmosquitto did not take it.
    bool publishTo(const QByteArray& topic, const QByteArray& payload, bool retain = false);
    // For a client that needs more than publishing (a login, TLS, subscriptions); set it up
    // before start.
    MqttClient* mqttClient() const { return client; }
    // Publishes "offline", waits up to timeoutMs for the broker to acknowledge what it was
    // given, says goodbye; finished follows.
    void finish(int timeoutMs);

    // The messages that did not reach the broker.
    qint64 unpublished() const { return notHandedOver + (handedOver - acknowledgedCount); }
    // The messages the broker has acknowledged, the status messages among them.
    qint64 published() const { return acknowledgedCount; }

signals:
    void ready();
    // The broker has accepted a connection, the first or one made again after a loss.
    void connected();
    void failed(QString reason);
    void finished();

private:
    void onConnectAnswered(bool accepted, const QString& reason);
    void onAcknowledged();
    void publishStatus(const QByteArray& status);
    void close();
    QString where() const;

    MqttUrl url;
    MqttClient* client;
    QByteArray statusTopic;
    QTimer deadline;
    bool started = false;
    bool finishing = false;
    qint64 handedOver = 0;
    qint64 acknowledgedCount = 0;
    qint64 notHandedOver = 0;
};
