/*
 * Keeps one broker connection with a retained status topic, and counts messages handed over,
 * acknowledged and not handed over. The client's signals are queued to this object's thread, so
 * the counters and flags are changed there only. One single-shot timer serves twice, first
 * limiting the wait for the first accepted connection and later the wait for the last
 * acknowledgements.
 */
#include "mqttPublisher.h"

#include "mqttClient.h"

MqttPublisher::MqttPublisher(const MqttUrl& url, QObject* parent)
    : QObject(parent)
    , url(url)
    , client(new MqttClient(this))
    , statusTopic((url.prefix + QStringLiteral("/status")).toUtf8()) {
    deadline.setSingleShot(true);
    // The client signals from libmosquitto's thread.
    connect(client, &MqttClient::connectAnswered, this, &MqttPublisher::onConnectAnswered,
            Qt::QueuedConnection);
    connect(client, &MqttClient::acknowledged, this, &MqttPublisher::onAcknowledged,
            Qt::QueuedConnection);
}

MqttPublisher::~MqttPublisher() {
    close();
}

QString MqttPublisher::where() const {
    return QStringLiteral("the MQTT broker at %1:%2").arg(url.host).arg(url.port);
}

void MqttPublisher::start(int timeoutMs) {
    // MQTT carries the will in the connect request, so it has to be set before open.
    client->setWill(statusTopic, QByteArrayLiteral("offline"), true);
    const QString error = client->open(url.host, url.port);
    if (!error.isEmpty()) {
        emit failed(QStringLiteral("%1 cannot be reached: %2").arg(where(), error));
        return;
    }
    connect(&deadline, &QTimer::timeout, this, [this, timeoutMs] {
        close();
        emit failed(QStringLiteral("%1 did not accept a connection within %2 s")
                        .arg(where())
                        .arg(timeoutMs / 1000.0));
    });
    deadline.start(timeoutMs);
}

void MqttPublisher::onConnectAnswered(bool accepted, const QString& reason) {
    if (!accepted) {
        if (!started) {
            deadline.stop();
            // Without closing, libmosquitto would go on trying every second after failed was
            // emitted. Refusals after the first acceptance are passed over for that very reason:
            // the next attempt may succeed.
            close();
            emit failed(QStringLiteral("%1 refused the connection: %2").arg(where(), reason));
        }
        return;
    }
    // After a broker restart too: it may have lost the retained status with the last will.
    publishStatus(QByteArrayLiteral("online"));
    emit connected();
    if (!started) {
        started = true;
        deadline.stop();
        deadline.disconnect();
        emit ready();
    }
}

void MqttPublisher::publish(quint16 address, const char* kind, const QByteArray& json) {
    if (!client->isConnected()) {
        ++notHandedOver;
        return;
    }
    publishTo(url.prefix.toUtf8() + '/' + QByteArray::number(address) + '/' + kind, json);
}

bool MqttPublisher::publishTo(const QByteArray& topic, const QByteArray& payload, bool retain) {
    // The connection is checked first because the client also takes messages while there is none,
    // and they would then pile up in libmosquitto's queue.
    if (client->isConnected() && client->publish(topic, payload, retain)) {
        ++handedOver;
        return true;
    }
    ++notHandedOver;
    return false;
}

void MqttPublisher::publishStatus(const QByteArray& status) {
    if (client->publish(statusTopic, status, true))
        ++handedOver;
}

void MqttPublisher::onAcknowledged() {
    ++acknowledgedCount;
    // While finish waits; not once its time is up.
    if (finishing && deadline.isActive() && acknowledgedCount == handedOver) {
        deadline.stop();
        close();
        emit finished();
    }
}

void MqttPublisher::finish(int timeoutMs) {
    finishing = true;
    if (client->isConnected())
        publishStatus(QByteArrayLiteral("offline"));
    if (acknowledgedCount == handedOver) {
        close();
        emit finished();
        return;
    }
    // Removes the handler set by start, if no connection was accepted yet; otherwise the timeout
    // would emit failed as well as finished.
    deadline.disconnect();
    connect(&deadline, &QTimer::timeout, this, [this] {
        close();
        emit finished();
    });
    deadline.start(timeoutMs);
}

void MqttPublisher::close() {
    client->close();
}
