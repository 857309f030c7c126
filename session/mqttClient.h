#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

struct mosquitto;

// One libmosquitto client handle with its network thread, owned for its whole life: the library
// is set up before the first client and cleaned up at exit, the handle is destroyed and the
// thread joined with the object. libmosquitto reconnects by itself after a lost connection,
// trying again every second.
//
// The signals come from libmosquitto's thread: connect to them queued.
class MqttClient : public QObject {
    Q_OBJECT
public:
    explicit MqttClient(QObject* parent = nullptr);
    ~MqttClient() override;
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // The id the broker knows the client by, instead of one of libmosquitto's making; before
    // anything else is set.
    bool setClientId(const QByteArray& id);
    // The user name and password of the login; before open.
    bool setLogin(const QString& user, const QString& password);
    // TLS with the broker's certificate checked against `caFile`, or the system's certificates
    // when it is empty, and its host name against the certificate; before open. The error text,
    // else empty.
    QString useTls(const QString& caFile);
    // The message the broker publishes when the connection ends without a goodbye; before open.
    bool setWill(const QByteArray& topic, const QByteArray& payload, bool retain);
    // Starts connecting and the network thread; the error text when the broker cannot be asked,
    // else empty (connected tells when the broker has accepted).
    QString open(const QString& host, quint16 port);
    // Hands a QoS 1 message to libmosquitto, which sends it and, should the connection be lost
    // before the broker has acknowledged it, sends it again after reconnecting; false when it
    // did not take the message.
    bool publish(const QByteArray& topic, const QByteArray& payload, bool retain = false);
    // Asks for the messages of one topic; to be asked again after each connection, which
    // starts a clean session.
    bool subscribe(const QByteArray& topic);
    // Says goodbye to the broker (no last will) and stops the network thread.
    void close();

    // Whether the broker has accepted the connection and it has not ended since.
    bool isConnected() const;

signals:
    // The broker has answered a connection attempt: accepted when `accepted`, else `reason`.
    void connectAnswered(bool accepted, QString reason);
    void disconnected();
    // The broker has acknowledged one message.
    void acknowledged();
    // A message of a subscribed topic.
    void messageReceived(QByteArray topic, QByteArray payload);

private:
    static void onConnect(mosquitto* handle, void* self, int code);
    static void onDisconnect(mosquitto* handle, void* self, int code);
    static void onPublish(mosquitto* handle, void* self, int messageId);
    static void onMessage(mosquitto* handle, void* self, const struct mosquitto_message* message);
    void setCallbacks();

    mosquitto* handle = nullptr;
    bool looping = false;
    QAtomicInt connected = 0;
};
