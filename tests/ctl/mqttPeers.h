#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A child process, killed with the object.
class PeerProcess : public QProcess {
public:
    ~PeerProcess() override;
    // The lines of standard output so far.
    QList<QByteArray> outputLines();

private:
    QByteArray pending;
};

// A mosquitto broker on a free loopback port; anyone may use it unless a user and password are
// asked for; with TLS on a certificate for 127.0.0.1 that the test makes with openssl.
class MqttBroker {
public:
    struct Security {
        QString user;
        QString password;
        bool tls = false;
    };

    MqttBroker() = default;
    explicit MqttBroker(const Security& security);
    // Starts it (again, on the same port after stop) and waits until it listens.
    bool start();
    void stop();

    // The options mosquitto_sub and mosquitto_pub need to reach it.
    QStringList clientOptions() const;
    // The certificate that a client must trust; empty without TLS.
    QString certificateFile() const;
    // mqtt[s]://[USER@]127.0.0.1:PORT/PREFIX
    QString url(const QString& prefix) const;

    quint16 port = 0;

private:
    bool writeConfig();
    bool makeCertificate();

    Security security;
    QTemporaryDir directory;
    std::unique_ptr<PeerProcess> process;
};

// mosquitto_sub on a topic filter, with the topic before each message.
class MqttSubscriber {
public:
    MqttSubscriber(const MqttBroker& broker, const QString& filter);
    // The messages so far, as "topic payload" ("topic (null)" for an empty one).
    QList<QByteArray> messages() { return process.outputLines(); }
    // The payloads of one topic so far, in order; an empty payload as an empty array.
    QList<QByteArray> payloadsOf(const QString& topic);
    // The last payload of a topic, or a null array.
    QByteArray last(const QString& topic);

private:
    PeerProcess process;
};

// mosquitto_pub of one message; false when it could not be handed over.
bool mqttPublish(const MqttBroker& broker, const QString& topic, const QByteArray& payload);
