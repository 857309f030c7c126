/*
 * Runs the mosquitto programs and openssl as child processes, so that tests talk to a real broker.
 * The broker's port, password file, certificate and configuration are made once, on the first
 * start, and are kept in its temporary directory for later starts. Subscribers and publishers take
 * their connection options from the broker, so it has to be started before they are made.
 * Short-lived tools are waited for and judged by their exit code, while the broker and subscribers
 * run on until their objects go.
 */
#include "mqttPeers.h"

#include "netTestSupport.h"

#include <QFile>
#include <QTcpSocket>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kToolTimeoutMs = 30000;

// Blocks until the tool ends. A program that cannot be started, runs out of time, crashes or exits
// with a code other than 0 counts as failed.
bool runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    // What it says goes into the failure message only.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    const bool done = tool.waitForFinished(kToolTimeoutMs) &&
                      tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (!done)
        qWarning("%s failed: %s", qPrintable(program), tool.readAll().constData());
    return done;
}

} // namespace

// Waiting after the kill means that the process has ended, and its port is no longer held, before
// the object is gone.
PeerProcess::~PeerProcess() {
    kill();
    waitForFinished();
}

// Nothing is taken out of `pending`, so each call returns all lines from the beginning. With "a
// 1\na 2" received, only "a 1" is returned until the second newline comes. New output arrives
// while the event loop runs.
QList<QByteArray> PeerProcess::outputLines() {
    pending += readAllStandardOutput();
    QList<QByteArray> lines = pending.split('\n');
    lines.removeLast(); // the part after the last newline
    return lines;
}

MqttBroker::MqttBroker(const Security& security)
    : security(security) {}

bool MqttBroker::writeConfig() {
    port = unusedTcpPort();
    QByteArray config = QStringLiteral("listener %1 127.0.0.1\n").arg(port).toUtf8();
    // Started by root, mosquitto would become the user mosquitto, who cannot read the test's
    // files; as anyone else it stays who it is.
    if (const passwd* user = getpwuid(getuid()))
        config += "user " + QByteArray(user->pw_name) + '\n';
    if (security.user.isEmpty()) {
        config += "allow_anonymous true\n";
    } else {
        const QString passwords = directory.filePath("passwords");
        if (!runTool("mosquitto_passwd", {"-b", "-c", passwords, security.user, security.password}))
            return false;
        config += "allow_anonymous false\npassword_file " + passwords.toUtf8() + '\n';
    }
    if (security.tls) {
        if (!makeCertificate())
            return false;
        config += "certfile " + certificateFile().toUtf8() + "\nkeyfile " +
                  directory.filePath("broker.key").toUtf8() + '\n';
    }
    QFile file(directory.filePath("mosquitto.conf"));
    return file.open(QIODevice::WriteOnly) && file.write(config) == config.size();
}

// A self-signed certificate for 127.0.0.1, its own authority.
bool MqttBroker::makeCertificate() {
    return runTool("openssl",
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                    directory.filePath("broker.key"), "-out", certificateFile()});
}

bool MqttBroker::start() {
    // Port 0 means that no configuration exists yet. A restart skips this step, so options and
    // URLs handed out earlier stay valid.
    if (port == 0 && !writeConfig())
        return false;
    process = std::make_unique<PeerProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start("mosquitto", {"-c", directory.filePath("mosquitto.conf")});
    // Listening once a connection is taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(100))
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Returns after the broker has ended; the port number and the files stay for the next start.
void MqttBroker::stop() {
    process.reset();
}

QString MqttBroker::certificateFile() const {
    return security.tls ? directory.filePath("broker.crt") : QString();
}

QStringList MqttBroker::clientOptions() const {
    QStringList options{"-h", "127.0.0.1", "-p", QString::number(port)};
    if (!security.user.isEmpty())
        options << "-u" << security.user << "-P" << security.password;
    if (security.tls)
        options << "--cafile" << certificateFile();
    return options;
}

QString MqttBroker::url(const QString& prefix) const {
    const QString user = security.user.isEmpty() ? QString() : security.user + '@';
    return QLatin1String(security.tls ? "mqtts://" : "mqtt://") + user +
           QStringLiteral("127.0.0.1:%1/").arg(port) + prefix;
}

// Does not wait for the subscription to be in place. The option -v puts the topic before each
// payload, which payloadsOf() relies on.
MqttSubscriber::MqttSubscriber(const MqttBroker& broker, const QString& filter) {
    process.start("mosquitto_sub",
                  broker.clientOptions() + QStringList{"-q", "1", "-v", "-t", filter});
}

// The space after the topic keeps "a/b" from matching "a/bc 1".
QList<QByteArray> MqttSubscriber::payloadsOf(const QString& topic) {
    const QByteArray start = topic.toUtf8() + ' ';
    QList<QByteArray> payloads;
    for (const QByteArray& message : messages()) {
        if (message == topic.toUtf8() + " (null)")
            payloads.append(QByteArray(""));
        else if (message.startsWith(start))
            payloads.append(message.mid(start.size()));
    }
    return payloads;
}

// A null array means no message yet, whereas an empty payload gives an empty array that is not
// null.
QByteArray MqttSubscriber::last(const QString& topic) {
    const QList<QByteArray> payloads = payloadsOf(topic);
    return payloads.isEmpty() ? QByteArray() : payloads.last();
}

// With QoS 1 the tool waits for the broker's acknowledgement before it exits.
bool mqttPublish(const MqttBroker& broker, const QString& topic, const QByteArray& payload) {
    return runTool("mosquitto_pub",
                   broker.clientOptions() + QStringList{"-q", "1", "-t", topic, "-m", payload});
}
