#include "mqttClient.h"

#include <mosquitto.h>

#include <QFile>

#include <cerrno>
#include <cstring>

namespace {

// mosquitto_lib_init once before the first handle, mosquitto_lib_cleanup at exit.
class MosquittoLibrary {
public:
    MosquittoLibrary() { mosquitto_lib_init(); }
    ~MosquittoLibrary() { mosquitto_lib_cleanup(); }
    MosquittoLibrary(const MosquittoLibrary&) = delete;
    MosquittoLibrary& operator=(const MosquittoLibrary&) = delete;
};

void useMosquittoLibrary() {
    static const MosquittoLibrary library;
}

constexpr int kQos = 1;
constexpr int kKeepAliveSeconds = 10;
// A broker that went away is tried again every second, never less often: publishing then
// resumes within about a second of its return, and a refused attempt costs the broker little.
constexpr unsigned kReconnectDelaySeconds = 1;

} // namespace

MqttClient::MqttClient(QObject* parent)
    : QObject(parent) {
    useMosquittoLibrary();
    // A clean session with an id of libmosquitto's making: nothing is kept for us at the broker.
    handle = mosquitto_new(nullptr, true, this);
    if (handle)
        setCallbacks();
}

void MqttClient::setCallbacks() {
    mosquitto_connect_callback_set(handle, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(handle, &MqttClient::onDisconnect);
    mosquitto_publish_callback_set(handle, &MqttClient::onPublish);
    mosquitto_message_callback_set(handle, &MqttClient::onMessage);
    mosquitto_reconnect_delay_set(handle, kReconnectDelaySeconds, kReconnectDelaySeconds, false);
}

bool MqttClient::setClientId(const QByteArray& id) {
    // Reinitialising forgets the callbacks and settings.
    if (!handle || mosquitto_reinitialise(handle, id.constData(), true, this) != MOSQ_ERR_SUCCESS)
        return false;
    setCallbacks();
    return true;
}

bool MqttClient::setLogin(const QString& user, const QString& password) {
    return handle && mosquitto_username_pw_set(handle, user.toUtf8().constData(),
                                               password.toUtf8().constData()) == MOSQ_ERR_SUCCESS;
}

QString MqttClient::useTls(const QString& caFile) {
    if (!handle)
        return QStringLiteral("the MQTT client could not be created");
    int result = MOSQ_ERR_SUCCESS;
    if (caFile.isEmpty())
        result = mosquitto_int_option(handle, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
    else
        result = mosquitto_tls_set(handle, QFile::encodeName(caFile).constData(), nullptr, nullptr,
                                   nullptr, nullptr);
    return result == MOSQ_ERR_SUCCESS ? QString() : QString::fromUtf8(mosquitto_strerror(result));
}

bool MqttClient::subscribe(const QByteArray& topic) {
    return handle &&
           mosquitto_subscribe(handle, nullptr, topic.constData(), kQos) == MOSQ_ERR_SUCCESS;
}

MqttClient::~MqttClient() {
    close();
    mosquitto_destroy(handle);
}

bool MqttClient::setWill(const QByteArray& topic, const QByteArray& payload, bool retain) {
    return handle && mosquitto_will_set(handle, topic.constData(), payload.size(),
                                        payload.constData(), kQos, retain) == MOSQ_ERR_SUCCESS;
}

QString MqttClient::open(const QString& host, quint16 port) {
    if (!handle)
        return QStringLiteral("the MQTT client could not be created");
    int result =
        mosquitto_connect_async(handle, host.toUtf8().constData(), port, kKeepAliveSeconds);
    if (result == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(strerror(errno));
    if (result != MOSQ_ERR_SUCCESS)
        return QString::fromUtf8(mosquitto_strerror(result));
    result = mosquitto_loop_start(handle);
    if (result != MOSQ_ERR_SUCCESS)
        return QString::fromUtf8(mosquitto_strerror(result));
    looping = true;
    return {};
}

bool MqttClient::publish(const QByteArray& topic, const QByteArray& payload, bool retain) {
    if (!handle)
        return false;
    const int result = mosquitto_publish(handle, nullptr, topic.constData(), payload.size(),
                                         payload.constData(), kQos, retain);
    // A QoS 1 message that finds the connection just lost is kept all the same and sent after
    // the reconnection: libmosquitto has taken it.
    return result == MOSQ_ERR_SUCCESS || result == MOSQ_ERR_NO_CONN;
}

void MqttClient::close() {
    if (!looping)
        return;
    looping = false;
    // The disconnect ends the network thread's loop, also while it waits to reconnect.
    mosquitto_disconnect(handle);
    mosquitto_loop_stop(handle, false);
    connected.storeRelaxed(0);
}

bool MqttClient::isConnected() const {
    return connected.loadAcquire() != 0;
}

void MqttClient::onConnect(mosquitto*, void* self, int code) {
    auto* client = static_cast<MqttClient*>(self);
    client->connected.storeRelease(code == 0 ? 1 : 0);
    emit client->connectAnswered(code == 0, QString::fromUtf8(mosquitto_connack_string(code)));
}

void MqttClient::onDisconnect(mosquitto*, void* self, int) {
    auto* client = static_cast<MqttClient*>(self);
    client->connected.storeRelease(0);
    emit client->disconnected();
}

void MqttClient::onPublish(mosquitto*, void* self, int) {
    emit static_cast<MqttClient*>(self)->acknowledged();
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    emit static_cast<MqttClient*>(self)->messageReceived(
        QByteArray(message->topic),
        QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
}
