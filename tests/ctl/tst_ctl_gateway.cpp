// morvik-ctl gateway run as a process: a site of simulated radars on several links published
// into a real mosquitto broker, read back with mosquitto_sub; radars, the broker and a second
// gateway coming and going; TLS and a login against a broker configured for them.

#include "mqttPeers.h"
#include "netTestSupport.h"
#include "simProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kArrivalTimeoutMs = 30000;
constexpr int kProcessTimeoutMs = 60000;
// A radar's availability turns offline within this long of its link failing.
constexpr int kOfflineWithinMs = 10000;
const QString kDiscovery = QStringLiteral("homeassistant");
const QString kSiteSlug = QStringLiteral("hall_b_floor_2");

struct SiteRadarEntry {
    QString name;
    QString link;
    int address;
};

QString ctlExecutable() {
    return QStringLiteral(MORVIK_CTL_EXECUTABLE);
}

QString tcpLink(const SimProcess& sim) {
    return QStringLiteral("tcp://") + loopbackText(sim.port());
}

QJsonObject json(const QByteArray& payload) {
    return QJsonDocument::fromJson(payload).object();
}

QString configTopic(const QString& component, const QString& radar, const QString& entity) {
    return QStringLiteral("%1/%2/morvik_%3_%4_%5/config")
        .arg(kDiscovery, component, kSiteSlug, radar, entity);
}

// The key of PREFIX/<name>/counts that a value template reads.
QString templateKey(const QJsonObject& config) {
    static const QRegularExpression key(QStringLiteral("value_json\\.(\\w+)"));
    return key.match(config.value("value_template").toString()).captured(1);
}

// The gateway as a child process; its standard error as lines.
class Gateway : public PeerProcess {
public:
    QStringList errorLines() {
        errors += readAllStandardError();
        QStringList lines = QString::fromUtf8(errors).split('\n', Qt::SkipEmptyParts);
        return lines;
    }
    bool endedWith(int code) {
        return waitForFinished(kProcessTimeoutMs) && exitStatus() == QProcess::NormalExit &&
               exitCode() == code;
    }

private:
    QByteArray errors;
};

} // namespace

class tst_ctl_gateway : public QObject {
    Q_OBJECT

private slots:
    void badCommandLines_data();
    void badCommandLines();
    void publishesEachRadarAsAHomeAssistantDevice();
    void aRadarGoneGoesOfflineAloneAndComesBack();
    void brokerRestartIsSurvivedAndItsGapCounted();
    void twoGatewaysShareOneBroker();
    void tlsAndALogin_data();
    void tlsAndALogin();

private:
    QString writeSite(const QString& name, const QList<SiteRadarEntry>& radars);
    void startGateway(Gateway& gateway, const QString& site, const QStringList& options);
    QString startSim(SimProcess& sim, const QStringList& options, quint16 port = 0);

    QTemporaryDir directory;
    int sites = 0;
};

QString tst_ctl_gateway::writeSite(const QString& name, const QList<SiteRadarEntry>& radars) {
    QJsonArray entries;
    for (const SiteRadarEntry& radar : radars)
        entries.append(QJsonObject{
            {"name", radar.name},
            {"link", radar.link},
            {"address", radar.address},
            {"pose", QJsonObject{{"x", 0}, {"y", 0}, {"heading_deg", 0}, {"mirror", false}}}});
    const QJsonObject site{
        {"format", "morvik-site"}, {"version", 1}, {"name", name}, {"radars", entries}};
    const QString path = directory.filePath(QStringLiteral("site%1.json").arg(++sites));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QJsonDocument(site).toJson());
    return path;
}

void tst_ctl_gateway::startGateway(Gateway& gateway, const QString& site,
                                   const QStringList& options) {
    gateway.start(ctlExecutable(), QStringList{"--site", site, "gateway"} + options);
}

QString tst_ctl_gateway::startSim(SimProcess& sim, const QStringList& options, quint16 port) {
    if (!sim.start(QStringList{"--tcp-listen", loopbackText(port)} + options))
        return QString();
    return tcpLink(sim);
}

void tst_ctl_gateway::badCommandLines_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    const QString site = writeSite("Hall B, floor 2", {{"entrance", "tcp://127.0.0.1:9", 1}});
    const QString password = directory.filePath("password");
    QFile file(password);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret\n");
    file.close();
    const QString mqtt = QStringLiteral("mqtt://127.0.0.1:1883/b2");
    QTest::newRow("no site") << QStringList{"gateway", "--mqtt", mqtt}
                             << "morvik-ctl: gateway needs --site SITE.json";
    QTest::newRow("a site with a bad radar")
        << QStringList{"--site", writeSite("x", {{"a b", "tcp://127.0.0.1:9", 1}}), "gateway",
                       "--mqtt", mqtt}
        << "radars[0].name";
    QTest::newRow("no broker") << QStringList{"--site", site, "gateway"}
                               << "morvik-ctl: gateway: needs --mqtt "
                                  "mqtt[s]://[USER@]HOST[:PORT]/PREFIX";
    QTest::newRow("a password in the URL")
        << QStringList{"--site", site, "gateway", "--mqtt", "mqtt://gw:secret@127.0.0.1/b2"}
        << "morvik-ctl: gateway: --mqtt: the URL holds a password: give it in a file or the "
           "environment";
    QTest::newRow("a user without a password")
        << QStringList{"--site", site, "gateway", "--mqtt", "mqtt://gw@127.0.0.1/b2"}
        << "morvik-ctl: gateway: the user gw needs a password: --password-file F or "
           "MORVIK_MQTT_PASSWORD";
    QTest::newRow("a password without a user")
        << QStringList{"--site", site, "gateway", "--mqtt", mqtt, "--password-file", password}
        << "morvik-ctl: gateway: a password needs a user: mqtt://USER@HOST/PREFIX";
    QTest::newRow("a CA file without TLS")
        << QStringList{"--site", site, "gateway", "--mqtt", mqtt, "--cafile", password}
        << "morvik-ctl: gateway: --cafile goes with an mqtts:// URL";
    QTest::newRow("a discovery prefix with a wildcard")
        << QStringList{"--site", site, "gateway", "--mqtt", mqtt, "--ha-discovery=ha/#"}
        << "morvik-ctl: gateway: --ha-discovery=PREFIX needs a prefix without + or #";
    QTest::newRow("TLS for watch")
        << QStringList{"--connect", "tcp://127.0.0.1:9", "watch", "--mqtt", "mqtts://127.0.0.1/b2"}
        << "morvik-ctl: watch: --mqtt: watch publishes to mqtt://HOST:PORT/PREFIX, without TLS or "
           "a user";
    QTest::newRow("a radar the site lacks")
        << QStringList{"--site", site, "--only", "entrance,nobody", "gateway", "--mqtt", mqtt}
        << "morvik-ctl: --only: the site has no radar \"nobody\"";
}

void tst_ctl_gateway::badCommandLines() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    Gateway gateway;
    gateway.start(ctlExecutable(), arguments);
    QVERIFY(gateway.endedWith(2));
    const QStringList lines = gateway.errorLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(error), qPrintable(lines.first()));
    QVERIFY(!lines.first().contains("secret"));
}

void tst_ctl_gateway::publishesEachRadarAsAHomeAssistantDevice() {
    // Two links, one with two addresses; reports of 20 people split over frames of 8 rows.
    SimProcess twoRadars;
    SimProcess oneRadar;
    const QString twoLink =
        startSim(twoRadars, {"--address", "1-2", "--people", "20", "--max-rows-per-frame", "8"});
    const QString oneLink = startSim(oneRadar, {"--people", "3"});
    QVERIFY(!twoLink.isEmpty() && !oneLink.isEmpty());
    const QString site =
        writeSite("Hall B, floor 2",
                  {{"entrance", twoLink, 1}, {"stairs", twoLink, 2}, {"hall", oneLink, 1}});
    MqttBroker broker;
    QVERIFY(broker.start());
    MqttSubscriber subscriber(broker, "#");
    Gateway gateway;
    startGateway(gateway, site, {"--mqtt", broker.url("b2"), "--ha-discovery"});

    const QStringList names{"entrance", "stairs", "hall"};
    for (const QString& name : names) {
        QTRY_VERIFY2_WITH_TIMEOUT(subscriber.last("b2/" + name + "/availability") == "online",
                                  qPrintable(gateway.errorLines().join('\n')), kArrivalTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!subscriber.last(configTopic("sensor", name, "people")).isEmpty(),
                                 kArrivalTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(subscriber.payloadsOf("b2/" + name + "/statistics").size() >= 2,
                                 kArrivalTimeoutMs);
    }
    QCOMPARE(subscriber.last("b2/status"), QByteArray("online"));
    for (const QByteArray& payload : subscriber.payloadsOf("b2/stairs/targets"))
        QCOMPARE(json(payload).value("address").toInt(), 2);

    // The gateway's own device, which each radar's device is reached through.
    const QJsonObject gatewayConfig = json(subscriber.last(
        QStringLiteral("%1/binary_sensor/morvik_%2_gateway/config").arg(kDiscovery, kSiteSlug)));
    QCOMPARE(gatewayConfig.value("state_topic").toString(), QString("b2/status"));
    const QString gatewayId =
        gatewayConfig.value("device").toObject().value("identifiers").toArray().first().toString();
    QVERIFY(!gatewayId.isEmpty());

    // The entities the simulator's zones give: area 0 and line 1; the other zones' removed.
    struct Expected {
        QString component;
        QString entity;
        QString stateClass;
    };
    const QList<Expected> entities{{"sensor", "people", "measurement"},
                                   {"sensor", "reports_per_second", "measurement"},
                                   {"sensor", "area_0_count", "measurement"},
                                   {"binary_sensor", "area_0_occupancy", ""},
                                   {"sensor", "line_1_anticlockwise", "total_increasing"},
                                   {"sensor", "line_1_clockwise", "total_increasing"}};
    const QSet<QString> requiredKeys{"unique_id",        "name",   "state_topic",
                                     "value_template",   "device", "availability",
                                     "availability_mode"};
    QSet<QString> uniqueIds;
    for (const QString& name : names) {
        for (const Expected& expected : entities) {
            const QString topic = configTopic(expected.component, name, expected.entity);
            const QJsonObject config = json(subscriber.last(topic));
            const QStringList keys = config.keys();
            QVERIFY2(requiredKeys - QSet<QString>(keys.begin(), keys.end()) == QSet<QString>(),
                     qPrintable(topic));
            uniqueIds.insert(config.value("unique_id").toString());
            QCOMPARE(config.value("state_class").toString(), expected.stateClass);
            const QJsonObject device = config.value("device").toObject();
            QCOMPARE(device.value("name").toString(), name);
            QCOMPARE(device.value("via_device").toString(), gatewayId);
            QVERIFY(!device.value("identifiers").toArray().isEmpty());
            QVERIFY(!device.value("manufacturer").toString().isEmpty());
            QVERIFY(!device.value("model").toString().isEmpty());
            QVERIFY2(!device.value("sw_version").toString().isEmpty(), qPrintable(topic));
            QCOMPARE(config.value("availability").toArray(),
                     (QJsonArray{QJsonObject{{"topic", "b2/status"}},
                                 QJsonObject{{"topic", "b2/" + name + "/availability"}}}));
            QCOMPARE(config.value("availability_mode").toString(), QString("all"));
            // The state topic carries what the template reads.
            const QString stateTopic = config.value("state_topic").toString();
            QTRY_VERIFY_WITH_TIMEOUT(
                json(subscriber.last(stateTopic)).contains(templateKey(config)), kArrivalTimeoutMs);
        }
        QCOMPARE(subscriber.payloadsOf(configTopic("sensor", name, "area_1_count")),
                 QList<QByteArray>{""});
        QCOMPARE(subscriber.payloadsOf(configTopic("sensor", name, "line_0_clockwise")),
                 QList<QByteArray>{""});
    }
    QCOMPARE(uniqueIds.size(), names.size() * entities.size());
    QCOMPARE(json(subscriber.last(configTopic("binary_sensor", "hall", "area_0_occupancy")))
                 .value("device_class")
                 .toString(),
             QString("occupancy"));

    // The people of whole reports of about 20, gathered over their frames of 8 rows: never the
    // rows of one frame.
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.payloadsOf("b2/entrance/counts").size() >= 3,
                             kArrivalTimeoutMs);
    QList<int> people;
    for (const QByteArray& counts : subscriber.payloadsOf("b2/entrance/counts"))
        people.append(json(counts).value("people").toInt());
    QVERIFY2(std::all_of(people.begin(), people.end(), [](int n) { return n > 8 && n <= 20; }),
             qPrintable(QString::fromUtf8(subscriber.payloadsOf("b2/entrance/counts").join(' '))));

    // Home Assistant started again asks for its devices.
    const QString peopleTopic = configTopic("sensor", "hall", "people");
    QCOMPARE(subscriber.payloadsOf(peopleTopic).size(), 1);
    QVERIFY(mqttPublish(broker, kDiscovery + "/status", "online"));
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.payloadsOf(peopleTopic).size(), 2, kArrivalTimeoutMs);

    // SIGTERM: every radar and the gateway offline, and every record it counted has arrived.
    gateway.terminate();
    QVERIFY(gateway.endedWith(0));
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.last("b2/status"), QByteArray("offline"),
                              kArrivalTimeoutMs);
    for (const QString& name : names)
        QCOMPARE(subscriber.last("b2/" + name + "/availability"), QByteArray("offline"));
    const QRegularExpression summary(QStringLiteral("gateway: (\\d+) records published, 0 not"));
    const QRegularExpressionMatch match = summary.match(gateway.errorLines().join('\n'));
    QVERIFY2(match.hasMatch(), qPrintable(gateway.errorLines().join('\n')));
    const auto records = [&] {
        int count = 0;
        for (const QString& name : names) {
            for (const char* kind : {"targets", "statistics", "heartbeat"})
                count += subscriber.payloadsOf("b2/" + name + '/' + kind).size();
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(records(), match.captured(1).toInt(), kArrivalTimeoutMs);
}

void tst_ctl_gateway::aRadarGoneGoesOfflineAloneAndComesBack() {
    SimProcess leaving;
    SimProcess staying;
    const QString leavingLink = startSim(leaving, {"--people", "3"});
    const QString stayingLink = startSim(staying, {"--people", "3"});
    QVERIFY(!leavingLink.isEmpty() && !stayingLink.isEmpty());
    const quint16 leavingPort = leaving.port();
    const QString site =
        writeSite("Hall B, floor 2", {{"leaving", leavingLink, 1}, {"staying", stayingLink, 1}});
    MqttBroker broker;
    QVERIFY(broker.start());
    MqttSubscriber subscriber(broker, "b2/#");
    Gateway gateway;
    startGateway(gateway, site, {"--mqtt", broker.url("b2")});
    for (const QString name : {"leaving", "staying"})
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.last("b2/" + name + "/availability"),
                                  QByteArray("online"), kArrivalTimeoutMs);

    QVERIFY(leaving.kill());
    const int stayingBefore = subscriber.payloadsOf("b2/staying/targets").size();
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.last("b2/leaving/availability"), QByteArray("offline"),
                              kOfflineWithinMs);
    SimProcess back;
    QVERIFY(!startSim(back, {"--people", "3"}, leavingPort).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.last("b2/leaving/availability"), QByteArray("online"),
                              kArrivalTimeoutMs);
    const int leavingTargets = subscriber.payloadsOf("b2/leaving/targets").size();
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.payloadsOf("b2/leaving/targets").size() > leavingTargets,
                             kArrivalTimeoutMs);
    // The other radar reported all along: online since it first reported.
    const QList<QByteArray> stayingOnline = subscriber.payloadsOf("b2/staying/availability");
    QCOMPARE(stayingOnline.mid(stayingOnline.indexOf("online")), QList<QByteArray>{"online"});
    QVERIFY(subscriber.payloadsOf("b2/staying/targets").size() > stayingBefore + 10);
    gateway.terminate();
    QVERIFY(gateway.endedWith(0));
}

void tst_ctl_gateway::brokerRestartIsSurvivedAndItsGapCounted() {
    SimProcess sim;
    const QString link = startSim(sim, {"--address", "1-2", "--people", "3"});
    QVERIFY(!link.isEmpty());
    const QString site = writeSite("Hall B, floor 2", {{"entrance", link, 1}, {"stairs", link, 2}});
    MqttBroker broker;
    QVERIFY(broker.start());
    auto before = std::make_unique<MqttSubscriber>(broker, "b2/#");
    Gateway gateway;
    startGateway(gateway, site, {"--mqtt", broker.url("b2")});
    QTRY_VERIFY_WITH_TIMEOUT(before->payloadsOf("b2/stairs/targets").size() >= 5,
                             kArrivalTimeoutMs);
    before.reset();
    broker.stop();
    // Reports keep coming while the broker is away.
    QTest::qWait(2000);
    QVERIFY(broker.start());
    // The broker kept nothing: the gateway's status and availability are retained afresh.
    MqttSubscriber after(broker, "b2/#");
    QTRY_VERIFY_WITH_TIMEOUT(after.payloadsOf("b2/stairs/targets").size() >= 5, kArrivalTimeoutMs);
    MqttSubscriber later(broker, "b2/+/availability");
    QTRY_COMPARE_WITH_TIMEOUT(later.last("b2/entrance/availability"), QByteArray("online"),
                              kArrivalTimeoutMs);
    QCOMPARE(later.last("b2/stairs/availability"), QByteArray("online"));
    QCOMPARE(after.last("b2/status"), QByteArray("online"));
    // The gap, per radar.
    const QRegularExpression gap(
        QStringLiteral("^(entrance|stairs): (\\d+) messages were not published while "
                       "the broker was unreachable$"));
    QSet<QString> counted;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString& line : gateway.errorLines()) {
                const QRegularExpressionMatch match = gap.match(line);
                if (match.hasMatch() && match.captured(2).toInt() > 0)
                    counted.insert(match.captured(1));
            }
            return counted.size() == 2;
        }(),
        kArrivalTimeoutMs);
    gateway.terminate();
    QVERIFY(gateway.endedWith(0));
}

void tst_ctl_gateway::twoGatewaysShareOneBroker() {
    SimProcess sim;
    const QString link = startSim(sim, {"--people", "3"});
    QVERIFY(!link.isEmpty());
    // One radar, and one name, in both sites: their prefixes and site names keep them apart.
    const QString first = writeSite("Hall A", {{"entrance", link, 1}});
    const QString second = writeSite("Hall B", {{"entrance", link, 1}});
    MqttBroker broker;
    QVERIFY(broker.start());
    MqttSubscriber subscriber(broker, "#");
    Gateway a;
    Gateway b;
    startGateway(a, first, {"--mqtt", broker.url("a"), "--ha-discovery"});
    startGateway(b, second, {"--mqtt", broker.url("b"), "--ha-discovery"});
    for (const QString prefix : {"a", "b"})
        QTRY_VERIFY_WITH_TIMEOUT(subscriber.payloadsOf(prefix + "/entrance/targets").size() >= 30,
                                 kArrivalTimeoutMs);
    // A gateway that another with its client id had pushed off would have connected again and
    // said "online" once more.
    QCOMPARE(subscriber.payloadsOf("a/status"), QList<QByteArray>{"online"});
    QCOMPARE(subscriber.payloadsOf("b/status"), QList<QByteArray>{"online"});
    QVERIFY(
        !subscriber.last(kDiscovery + "/sensor/morvik_hall_a_entrance_people/config").isEmpty());
    QVERIFY(
        !subscriber.last(kDiscovery + "/sensor/morvik_hall_b_entrance_people/config").isEmpty());
    a.terminate();
    b.terminate();
    QVERIFY(a.endedWith(0) && b.endedWith(0));
}

void tst_ctl_gateway::tlsAndALogin_data() {
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QString>("refusal"); // a pattern of the one error line; empty: it publishes
    QTest::newRow("trusted, password from a file") << true << "s3cret" << true << "";
    QTest::newRow("trusted, password from the environment") << true << "s3cret" << false << "";
    QTest::newRow("a wrong password") << true << "wrong" << true << "refused the connection";
    // libmosquitto tells the TLS failure at once or lets the connection time out.
    QTest::newRow("an untrusted broker")
        << false << "s3cret" << true << "did not accept|cannot be reached: A TLS error occurred";
}

void tst_ctl_gateway::tlsAndALogin() {
    QFETCH(bool, trusted);
    QFETCH(QString, password);
    QFETCH(bool, fromFile);
    QFETCH(QString, refusal);
    SimProcess sim;
    const QString link = startSim(sim, {"--people", "3"});
    QVERIFY(!link.isEmpty());
    const QString site = writeSite("Hall B, floor 2", {{"entrance", link, 1}});
    MqttBroker broker({"gw", "s3cret", true});
    QVERIFY(broker.start());
    MqttSubscriber subscriber(broker, "b2/#");
    QStringList options{"--mqtt", broker.url("b2")};
    if (trusted)
        options << "--cafile" << broker.certificateFile();
    Gateway gateway;
    if (fromFile) {
        const QString file = directory.filePath("password");
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(password.toUtf8() + '\n');
        written.close();
        options << "--password-file" << file;
    } else {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MORVIK_MQTT_PASSWORD", password);
        gateway.setProcessEnvironment(environment);
    }
    startGateway(gateway, site, options);
    if (refusal.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.last("b2/entrance/availability"), QByteArray("online"),
                                  kArrivalTimeoutMs);
        QCOMPARE(subscriber.last("b2/status"), QByteArray("online"));
        gateway.terminate();
        QVERIFY(gateway.endedWith(0));
    } else {
        QVERIFY(gateway.endedWith(3));
        const QStringList lines = gateway.errorLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(QRegularExpression(refusal).match(lines.first()).hasMatch(),
                 qPrintable(lines.first()));
    }
    QVERIFY(!gateway.errorLines().join('\n').contains(password));
}

QTEST_GUILESS_MAIN(tst_ctl_gateway)
#include "tst_ctl_gateway.moc"
