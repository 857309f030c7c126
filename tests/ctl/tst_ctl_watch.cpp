// morvik-ctl watch run as a process against morvik-sim: its lines against the simulated room,
// and its MQTT publishing read back from a real mosquitto broker through mosquitto_sub, with the
// tool killed and the broker restarted under it.

#include "mqttPeers.h"
#include "netTestSupport.h"
#include "simProcess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Longest wait for the tool to exit. The timed runs last four seconds at most, so reaching this
// bound means the tool hangs.
constexpr int kProcessTimeoutMs = 60000;
// Longest wait for MQTT messages. The QTRY macros poll and go on as soon as their condition holds,
// so a generous bound costs time only when a test fails.
constexpr int kArrivalTimeoutMs = 30000;
// The simulated room, x −5…5 m and y 0.5…10 m, and its target identifiers.
constexpr double kRoomLeft = -5.0;
constexpr double kRoomRight = 5.0;
constexpr double kRoomNear = 0.5;
constexpr double kRoomFar = 10.0;
// Identifiers run from 0 to 31. Anything below 0 marks a row that holds no target.
constexpr int kHighestId = 31;
const QString kPrefix = QStringLiteral("site/hall");

// One row of a line, whatever the format.
struct WatchedRow {
    // Type, address and time belong to the whole record and are repeated in each of its rows.
    QString type;
    int address = -1;
    QString time;
    // Stays -1 unless the line names a target; the room checks skip such rows.
    int id = -1;
    double x = 0;
    double y = 0;
};

// The rows of one JSON line; none when it is no JSON object.
QVector<WatchedRow> jsonRows(const QByteArray& line) {
    // Text that does not parse gives a null document and from it an empty object, so bad JSON and
    // a bare {} both end in the empty result that the caller reports as a failure.
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    if (object.isEmpty())
        return {};
    WatchedRow common{object.value("type").toString(), object.value("address").toInt(-1),
                      object.value("time").toString()};
    const QJsonArray rows = object.value("rows").toArray();
    // A record without rows still yields one row with id -1, so its type, address and time are
    // checked like those of the others.
    if (rows.isEmpty())
        return {common};
    QVector<WatchedRow> result;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        WatchedRow watched = common;
        // A row without an id keeps -1 and is not taken for target 0.
        watched.id = row.value("id").toInt(-1);
        watched.x = row.value("x").toDouble();
        watched.y = row.value("y").toDouble();
        result.append(watched);
    }
    return result;
}

// The row of one CSV line under the header; none when its columns do not fit the header's.
QVector<WatchedRow> csvRows(const QByteArray& line, const QList<QByteArray>& header) {
    // The split knows no quoting: a comma inside a field would add a column, and the line would be
    // refused for its size.
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() != header.size())
        return {};
    // Looks a column up by its header name, so the order of the columns does not matter. The
    // header must hold the name: indexOf gives -1 for a missing one, which is no valid index for
    // at().
    const auto field = [&](const char* name) {
        return fields.at(header.indexOf(name));
    };
    WatchedRow row{QString::fromUtf8(field("type")), field("address").toInt(),
                   QString::fromUtf8(field("time"))};
    // The other record types keep id -1 and so take no part in the room checks.
    if (row.type == QLatin1String("targets")) {
        row.id = field("id").toInt();
        row.x = field("x").toDouble();
        row.y = field("y").toDouble();
    }
    return {row};
}

using Child = PeerProcess;

// The broker and a subscriber to every topic under the prefix, topics named from it.
class Broker : public MqttBroker {
public:
    QString url() const { return MqttBroker::url(kPrefix); }
};

class Subscriber : public MqttSubscriber {
public:
    // The # wildcard matches all levels below the prefix, so status and 1/targets both arrive
    // through one subscription.
    explicit Subscriber(const Broker& broker)
        : MqttSubscriber(broker, kPrefix + "/#") {}
    // Takes the topic without its prefix: "1/targets" reads what came in on site/hall/1/targets.
    QList<QByteArray> payloadsOf(const QString& subtopic) {
        return MqttSubscriber::payloadsOf(kPrefix + '/' + subtopic);
    }
};

// The macro must expand to a string literal, since QStringLiteral takes nothing else.
QString ctlExecutable() {
    return QStringLiteral(MORVIK_CTL_EXECUTABLE);
}

// Whether each record's stream number follows the one before (allowing the 16-bit wrap).
bool streamNumbersAscend(const QList<QByteArray>& payloads) {
    // -1 means that no number has been seen yet, so the first record with rows is compared with
    // nothing.
    int previous = -1;
    for (const QByteArray& payload : payloads) {
        const QJsonArray rows = QJsonDocument::fromJson(payload).object().value("rows").toArray();
        // A record without rows carries no number to read; the next one is compared with the last
        // number that was seen.
        if (rows.isEmpty())
            continue;
        const int stream = rows.first().toObject().value("stream").toInt();
        // The difference modulo 65536 tells forward from backward. From 65535 to 0 it is 1, which
        // passes; from 7 back to 5 it is 65534, which fails. A jump ahead of up to 32767 passes
        // too, so this checks the order and does not demand that every record arrived.
        if (previous >= 0 && ((stream - previous) & 0xFFFF) >= 0x8000)
            return false;
        previous = stream;
    }
    return true;
}

} // namespace

class tst_ctl_watch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linesShowTheSimulatedRoom_data();
    void linesShowTheSimulatedRoom();
    void anEmptyRoomGivesTargetRecordsWithoutRows();
    void publishesInOrderAndIsOfflineOnceKilled();
    void brokerRestartIsSurvivedAndItsGapCounted();
    void aWatchWithoutGapSaysAllWasPublished();
    void badOptionsAndAnUnreachableBroker_data();
    void badOptionsAndAnUnreachableBroker();

private:
    QString startRadars(const QStringList& options);

    std::unique_ptr<SimProcess> radar;
};

void tst_ctl_watch::initTestCase() {
    // QSignalSpy can record an argument only when its type is known to the meta-object system, and
    // QProcess::finished carries an ExitStatus.
    qRegisterMetaType<QProcess::ExitStatus>();
}

// Qt Test calls this before each test function and each of its data rows, so every case gets its
// own simulator and no state carries over.
void tst_ctl_watch::init() {
    radar = std::make_unique<SimProcess>();
}

// Runs after a failed case as well. The case's local objects, the tool and the broker among them,
// are gone by then, so the simulator outlives them.
void tst_ctl_watch::cleanup() {
    radar.reset();
}

// Port 0 lets the system pick a free port, which is read back once the simulator has started. A
// failed start is reported as an empty string, and the caller must check it: QVERIFY returns from
// the function it stands in and so cannot end the test from here.
QString tst_ctl_watch::startRadars(const QStringList& options) {
    if (!radar->start(QStringList{"--tcp-listen", "127.0.0.1:0"} + options))
        return QString();
    return QStringLiteral("tcp://") + loopbackText(radar->port());
}

void tst_ctl_watch::linesShowTheSimulatedRoom_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("jsonl") << "jsonl";
    QTest::newRow("csv") << "csv";
}

void tst_ctl_watch::linesShowTheSimulatedRoom() {
    QFETCH(QString, format);
    const QString url = startRadars({"--address", "1-3", "--people", "12"});
    QVERIFY(!url.isEmpty());
    Child ctl;
    ctl.start(ctlExecutable(), {"--connect", url, "watch", "--seconds", "4", "--format", format});
    QVERIFY(ctl.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(ctl.exitCode(), 0);
    QList<QByteArray> lines = ctl.outputLines();
    QVERIFY(!lines.isEmpty());
    QList<QByteArray> header;
    // Only CSV begins with a header line. It is taken off the list here, and a header that stays
    // empty later selects the JSON reader.
    if (format == QLatin1String("csv"))
        header = lines.takeFirst().split(',');

    QSet<QString> types;
    QSet<int> addresses;
    // Counts rows with a target only. The full rate would give 12 × 3 × 10 × 4 = 1440 of them; the
    // check at the end asks for more than 360, a quarter, which leaves room for a slow start.
    int targetRows = 0;
    for (const QByteArray& line : lines) {
        const QVector<WatchedRow> rows = header.isEmpty() ? jsonRows(line) : csvRows(line, header);
        QVERIFY2(!rows.isEmpty(), line.constData());
        for (const WatchedRow& row : rows) {
            types.insert(row.type);
            addresses.insert(row.address);
            QVERIFY2(QDateTime::fromString(row.time, Qt::ISODateWithMs).isValid(),
                     line.constData());
            if (row.type != QLatin1String("targets") || row.id < 0)
                continue;
            ++targetRows;
            QVERIFY2(row.id <= kHighestId, line.constData());
            QVERIFY2(row.x >= kRoomLeft && row.x <= kRoomRight, line.constData());
            QVERIFY2(row.y >= kRoomNear && row.y <= kRoomFar, line.constData());
        }
    }
    // Equality of the sets demands all three radars and nothing else; a line without an address
    // would add -1 in JSON and fail here.
    QCOMPARE(addresses, (QSet<int>{1, 2, 3}));
    QVERIFY(types.contains("targets") && types.contains("statistics"));
    const QSet<QString> knownTypes{"targets", "statistics", "heartbeat"};
    // Asks only for a subset, because a heartbeat may or may not fall into the four seconds.
    QVERIFY(knownTypes.contains(types));
    // 12 people, three radars, ten reports a second, for four seconds: most rows arrive.
    QVERIFY2(targetRows > 12 * 3 * 10, qPrintable(QString::number(targetRows)));
}

void tst_ctl_watch::anEmptyRoomGivesTargetRecordsWithoutRows() {
    const QString url = startRadars({"--people", "0"});
    QVERIFY(!url.isEmpty());
    Child ctl;
    // No --format is given, so this also relies on JSON lines being the default.
    ctl.start(ctlExecutable(), {"--connect", url, "watch", "--seconds", "2"});
    QVERIFY(ctl.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(ctl.exitCode(), 0);
    int emptyReports = 0;
    for (const QByteArray& line : ctl.outputLines()) {
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        if (record.value("type").toString() != QLatin1String("targets"))
            continue;
        // isArray() is needed beside the emptiness check: toArray() turns a missing "rows" into an
        // empty array as well, and that would pass unnoticed.
        QVERIFY2(record.value("rows").isArray() && record.value("rows").toArray().isEmpty(),
                 line.constData());
        ++emptyReports;
    }
    // Ten reports a second.
    QVERIFY2(emptyReports >= 10, qPrintable(QString::number(emptyReports)));
}

void tst_ctl_watch::publishesInOrderAndIsOfflineOnceKilled() {
    const QString url = startRadars({"--address", "1-2", "--people", "6"});
    QVERIFY(!url.isEmpty());
    Broker broker;
    QVERIFY(broker.start());
    Subscriber subscriber(broker);
    Child ctl;
    ctl.start(ctlExecutable(), {"--connect", url, "watch", "--mqtt", broker.url()});
    // Waits until there is enough to judge the order by, from both radars and for both record
    // types.
    QTRY_VERIFY_WITH_TIMEOUT(subscriber.payloadsOf("2/targets").size() >= 20 &&
                                 subscriber.payloadsOf("1/statistics").size() >= 2,
                             kArrivalTimeoutMs);
    QVERIFY(subscriber.payloadsOf("status").contains("online"));
    for (const QString address : {"1", "2"}) {
        const QList<QByteArray> targets = subscriber.payloadsOf(address + "/targets");
        QVERIFY(streamNumbersAscend(targets));
        QVERIFY(streamNumbersAscend(subscriber.payloadsOf(address + "/statistics")));
        for (const QByteArray& payload : targets)
            QCOMPARE(QJsonDocument::fromJson(payload).object().value("address").toInt(),
                     address.toInt());
    }

    // A killed process cannot say goodbye. The "offline" awaited next has to come from the broker,
    // as the last will that MQTT publishes for a client whose connection breaks.
    ctl.kill();
    // value(1) gives an empty array while only one status has arrived, so polling is harmless. It
    // also fixes the order: "offline" must be the second status, right after "online".
    QTRY_COMPARE_WITH_TIMEOUT(subscriber.payloadsOf("status").value(1), QByteArray("offline"),
                              kArrivalTimeoutMs);
    // Retained: a subscriber that comes later learns it too.
    Subscriber later(broker);
    // The whole list is compared: a broker keeps just the latest retained message of a topic, so
    // "online" must not show up again.
    QTRY_COMPARE_WITH_TIMEOUT(later.payloadsOf("status"), QList<QByteArray>{"offline"},
                              kArrivalTimeoutMs);
}

void tst_ctl_watch::brokerRestartIsSurvivedAndItsGapCounted() {
    const QString url = startRadars({"--address", "1", "--people", "4"});
    QVERIFY(!url.isEmpty());
    Broker broker;
    QVERIFY(broker.start());
    // Held by pointer so that this subscriber can be ended before its broker is stopped.
    auto before = std::make_unique<Subscriber>(broker);
    Child ctl;
    ctl.start(ctlExecutable(), {"--connect", url, "watch", "--mqtt", broker.url()});
    // Makes sure the tool was connected and publishing before the outage; otherwise the test would
    // only show a late first connection.
    QTRY_VERIFY_WITH_TIMEOUT(before->payloadsOf("1/targets").size() >= 5, kArrivalTimeoutMs);
    before.reset();

    broker.stop();
    // An outage of several seconds, as a broker's restart takes: a back-off that had grown
    // meanwhile would keep the tool away for seconds more after the broker is back.
    QTest::qWait(6000);
    // The tool was given its URL once, at its start, so the broker has to come back at the same
    // address for the tool to find it.
    QVERIFY(broker.start());
    QElapsedTimer sinceReturn;
    sinceReturn.start();
    // A new subscriber starts with an empty list, so the targets counted below cannot be left over
    // from before the outage.
    Subscriber after(broker);
    QTRY_VERIFY_WITH_TIMEOUT(!after.payloadsOf("1/targets").isEmpty(), kArrivalTimeoutMs);
    // The tool tries again every second, so it is back within about one; the bound leaves room
    // for a loaded machine.
    QVERIFY2(sinceReturn.elapsed() < 5000, qPrintable(QString::number(sinceReturn.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(after.payloadsOf("1/targets").size() >= 5, kArrivalTimeoutMs);
    QVERIFY(after.payloadsOf("status").contains("online"));

    // Unlike kill(), this lets the tool shut down in order: it must exit with 0 and write its
    // count of missed messages to standard error.
    ctl.terminate();
    QVERIFY(ctl.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(ctl.exitCode(), 0);
    const QString errors = QString::fromUtf8(ctl.readAllStandardError());
    // Not anchored, so other messages about the outage may stand around this one. The number is
    // captured because it must be above 0 after six seconds without a broker.
    const QRegularExpression gap(
        QStringLiteral("morvik-ctl: (\\d+) messages were not published while the broker was "
                       "unreachable"));
    const QRegularExpressionMatch match = gap.match(errors);
    QVERIFY2(match.hasMatch(), qPrintable(errors));
    QVERIFY(match.captured(1).toInt() > 0);
    // The check for "online" above has shown that the list is not empty, which last() requires.
    QTRY_COMPARE_WITH_TIMEOUT(after.payloadsOf("status").last(), QByteArray("offline"),
                              kArrivalTimeoutMs);
}

void tst_ctl_watch::aWatchWithoutGapSaysAllWasPublished() {
    const QString url = startRadars({"--address", "1", "--people", "2"});
    QVERIFY(!url.isEmpty());
    Broker broker;
    QVERIFY(broker.start());
    Child ctl;
    ctl.start(ctlExecutable(),
              {"--connect", url, "watch", "--seconds", "2", "--mqtt", broker.url()});
    QVERIFY(ctl.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(ctl.exitCode(), 0);
    // With --mqtt the records go to the broker alone and standard output stays silent.
    QVERIFY(ctl.readAllStandardOutput().isEmpty());
    const QString errors = QString::fromUtf8(ctl.readAllStandardError());
    // Anchored at both ends: this line must be all that standard error holds, so a message about a
    // gap fails the test. Two seconds at ten reports each give about 20 messages from the targets
    // alone, and more than 10 are required.
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral("^all (\\d+) messages were published to the MQTT broker\n$"))
            .match(errors);
    QVERIFY2(match.hasMatch(), qPrintable(errors));
    // The status messages and at least the reports of the two seconds.
    QVERIFY(match.captured(1).toInt() > 10);
}

void tst_ctl_watch::badOptionsAndAnUnreachableBroker_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Nothing listens on this port, so the connection is refused at once. The option and the
    // expected message are both built from it.
    const QString closedPort = QString::number(unusedTcpPort());
    // Exit code 2 stands for options the tool refuses, 3 for a broker it cannot reach.
    QTest::newRow("unknown format")
        << QStringList{"--format", "xml"} << 2 << "watch: --format is jsonl or csv, not \"xml\"";
    QTest::newRow("not an mqtt URL")
        << QStringList{"--mqtt", "http://127.0.0.1:1883/site"} << 2
        << "watch: --mqtt: http://127.0.0.1:1883/site is no mqtt://HOST:PORT/PREFIX URL";
    QTest::newRow("no prefix") << QStringList{"--mqtt", "mqtt://127.0.0.1:1883"} << 2
                               << "watch: --mqtt: mqtt://127.0.0.1:1883 names no topic prefix "
                                  "after the port";
    QTest::newRow("wildcard in the prefix")
        << QStringList{"--mqtt", "mqtt://127.0.0.1:1883/site/+"} << 2
        << "watch: --mqtt: the topic prefix site/+ holds a wildcard (+ or #)";
    // Each option is valid by itself; only the pair is refused.
    QTest::newRow("csv to a broker")
        << QStringList{"--format", "csv", "--mqtt", "mqtt://127.0.0.1:1883/site"} << 2
        << "watch: --mqtt publishes JSON: --format csv does not go with it";
    QTest::newRow("nothing listening")
        << QStringList{"--mqtt", "mqtt://127.0.0.1:" + closedPort + "/site"} << 3
        << "the MQTT broker at 127.0.0.1:" + closedPort + " cannot be reached: Connection refused";
}

void tst_ctl_watch::badOptionsAndAnUnreachableBroker() {
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The simulator runs and the --connect URL is good, so the error can come only from the
    // options under test.
    const QString url = startRadars({});
    QVERIFY(!url.isEmpty());
    Child ctl;
    ctl.start(ctlExecutable(), QStringList{"--connect", url, "watch"} + options);
    QVERIFY(ctl.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(ctl.exitCode(), exitCode);
    // The text is compared whole, with the tool's name in front and one newline at the end, so a
    // second message would fail as well.
    QCOMPARE(ctl.readAllStandardError(), ("morvik-ctl: " + message + '\n').toUtf8());
    QVERIFY(ctl.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ctl_watch)
#include "tst_ctl_watch.moc"
