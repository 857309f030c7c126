// What a run records besides its reports, without a radar: each radar's configuration put
// together from the answers the decoder reports, and the link health summed over the run's links.

#include "anlyMorvikData.h"
#include "configTracker.h"
#include "fake_link.h"
#include "frame_maker.h"
#include "morvik_protocol.h"
#include "runHealth.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kSampleTimeoutMs = 10000;

QByteArray u16Payload(quint16 value) {
    QByteArray payload;
    appendLittleEndian(payload, value);
    return payload;
}

QByteArray widthAnswer(quint16 address, quint8 number, quint16 widthDm) {
    QByteArray payload(1, char(number));
    appendLittleEndian(payload, widthDm);
    return makeFrame(address, 0x1602, payload);
}

// An area or line answer: its number, its type, and four points in decimetres.
QByteArray shapeAnswer(quint16 address, quint8 number, quint8 type,
                       const QVector<QPoint>& pointsDm = {}) {
    QByteArray payload;
    payload.append(char(number)).append(char(type));
    for (int i = 0; i < 4; ++i) {
        const QPoint point = i < pointsDm.size() ? pointsDm[i] : QPoint();
        appendLittleEndian(payload, qint16(point.x()));
        appendLittleEndian(payload, qint16(point.y()));
    }
    return makeFrame(address, 0x3001, payload);
}

QByteArray targetReport(quint16 address) {
    QByteArray payload = u16Payload(1);
    payload.append(char(0)).append(char(0));
    return makeFrame(address, 0x9200, payload);
}

const QVector<QPoint> kArea{{-15, 20}, {15, 20}, {15, 40}, {-15, 40}};
const QVector<QPoint> kLine{{-20, 30}, {20, 30}};

// What the console's burst at link open learns: the target report period and the six numbers.
QList<QByteArray> burstAnswers(quint16 address) {
    QList<QByteArray> answers{makeFrame(address, 0x8000, u16Payload(100)),
                              shapeAnswer(address, 0, 2, kArea), shapeAnswer(address, 1, 1, kLine)};
    for (quint8 number = 2; number < 6; ++number)
        answers.append(shapeAnswer(address, number, 0));
    return answers;
}

// The rest of a full read.
QList<QByteArray> remainingAnswers(quint16 address) {
    QList<QByteArray> answers{
        makeFrame(address, 0x0B00, "fw 3.2"), makeFrame(address, 0x8200, u16Payload(1001)),
        makeFrame(address, 0x8400, u16Payload(1005)), makeFrame(address, 0x1402, u16Payload(2))};
    for (quint8 number = 0; number < 6; ++number)
        answers.append(widthAnswer(address, number, quint16(number + 4)));
    return answers;
}

RadarConfig fullConfig(int address) {
    RadarConfig config;
    config.address = address;
    config.firmware = QStringLiteral("fw 3.2");
    config.targets.code = 100;
    config.statistics.code = 1001;
    config.heartbeat.code = 1005;
    config.sensitivity = 2;
    config.shapes[0] = {ConfigShape::Kind::Area, kArea, 4};
    config.shapes[1] = {ConfigShape::Kind::Line, kLine, 5};
    for (int number = 2; number < 6; ++number)
        config.shapes[size_t(number)].widthDm = number + 4;
    return config;
}

RadarConfig rowConfig(const QVariant& signalArgument) {
    const RadarConfigRow row = signalArgument.value<RadarConfigRow>();
    const ConfigLoad load = parseConfig(row.config);
    if (!load.error.isEmpty())
        qWarning("%s", qPrintable(load.error));
    return load.config;
}

// The decoder on the test's thread, and the tracker following it as the session wires it.
struct TrackedDecoder {
    processMorvikData decoder;
    ConfigTracker tracker;

    TrackedDecoder() {
        QObject::connect(&decoder, &processMorvikData::factorRcv, &tracker,
                         &ConfigTracker::takeFactor);
        QObject::connect(&decoder, &processMorvikData::areaOrLineRcv, &tracker,
                         &ConfigTracker::takeShape);
    }
    void receive(const QList<QByteArray>& frames) {
        for (const QByteArray& frame : frames) {
            tracker.takeFrame(frame);
            decoder.data_anly(frame);
        }
    }
};

// A frame with a good header whose CRC fails, and one found after noise.
QByteArray badCrcFrame() {
    QByteArray frame = targetReport(1);
    frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 0x55);
    return frame;
}

QByteArray frameAfterNoise() {
    return QByteArray("noise") + targetReport(1);
}

} // namespace

class tst_run_facts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerMorvikMetaTypes(); }
    void trackerAssemblesWhatTheAnswersTell();
    void trackerKeepsEachRadarApart();
    void healthSumsEveryLinkOfTheRun();
    void healthOfARunWithoutALinkIsNeverAnnounced();
};

// The burst at link open tells the report period and the numbers; a full read tells the rest.
// Each change is announced once, as a file text naming what is not known yet.
void tst_run_facts::trackerAssemblesWhatTheAnswersTell() {
    TrackedDecoder radar;
    QSignalSpy changes(&radar.tracker, &ConfigTracker::changed);
    radar.receive({targetReport(1), makeFrame(1, 0x0000, {})});
    QCOMPARE(changes.size(), 0);
    QVERIFY(!radar.tracker.config(1));

    radar.receive(burstAnswers(1));
    QCOMPARE(changes.size(), 7);
    const RadarConfigRow row = changes.last().at(0).value<RadarConfigRow>();
    QCOMPARE(row.address, quint16(1));
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)"))
                 .match(row.time)
                 .hasMatch(),
             qPrintable(row.time));
    const RadarConfig afterBurst = rowConfig(changes.last().at(0));
    QCOMPARE(afterBurst.unknown,
             (QStringList{"firmware", "report_times.statistics", "report_times.heartbeat",
                          "sensitivity", "shapes[0].width_dm", "shapes[1].width_dm"}));
    QCOMPARE(afterBurst.targets.code, quint16(100));
    QCOMPARE(afterBurst.shapes[0].pointsDm, kArea);
    QCOMPARE(afterBurst.shapes[1].kind, ConfigShape::Kind::Line);

    radar.receive(burstAnswers(1)); // the same answers again change nothing
    QCOMPARE(changes.size(), 7);

    radar.receive(remainingAnswers(1));
    const RadarConfig full = rowConfig(changes.last().at(0));
    QCOMPARE(full.unknown, QStringList());
    QCOMPARE(full.firmware, QStringLiteral("fw 3.2"));
    QCOMPARE(full.address, 1);
    QVERIFY(diffConfigs(full, fullConfig(1)).isEmpty());
    QCOMPARE(configJson(full), configJson(fullConfig(1)));
}

// Answers go to the radar that gave them; a number that comes to hold nothing is a change.
void tst_run_facts::trackerKeepsEachRadarApart() {
    TrackedDecoder radars;
    radars.receive(burstAnswers(1) + remainingAnswers(1));
    QSignalSpy changes(&radars.tracker, &ConfigTracker::changed);
    radars.receive({makeFrame(2, 0x8000, u16Payload(2001)), shapeAnswer(2, 3, 1, kLine)});
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().at(0).value<RadarConfigRow>().address, quint16(2));
    const RadarConfig second = *radars.tracker.config(2);
    QCOMPARE(second.targets.code, quint16(2001));
    QCOMPARE(second.shapes[3].kind, ConfigShape::Kind::Line);
    QVERIFY(second.unknown.contains(QStringLiteral("sensitivity")));
    QCOMPARE(configJson(*radars.tracker.config(1)), configJson(fullConfig(1)));

    radars.receive({shapeAnswer(1, 0, 0)});
    QCOMPARE(changes.size(), 3);
    const RadarConfig first = *radars.tracker.config(1);
    QCOMPARE(first.shapes[0].kind, ConfigShape::Kind::None);
    QCOMPARE(first.unknown, QStringList());
}

// The parsers' counts of every link the run used add up, each from the moment it became current
// (a TCP client's protocol object serves every opening, and counts on); reports and
// reconnections count for the whole run. The end of the run gives one more row.
void tst_run_facts::healthSumsEveryLinkOfTheRun() {
    processMorvikData decoder;
    RunHealth health;
    health.countReportsOf(&decoder);
    QSignalSpy changes(&health, &RunHealth::changed);
    morvik_Protocol first;
    morvik_Protocol second;
    FakeLink firstLink(first);
    FakeLink secondLink(second);
    connect(&first, &morvik_Protocol::frame_get, &decoder, &processMorvikData::data_anly);
    connect(&second, &morvik_Protocol::frame_get, &decoder, &processMorvikData::data_anly);

    firstLink.deliver(badCrcFrame()); // before the run used the link
    health.watch(&first);
    firstLink.deliver(badCrcFrame() + badCrcFrame() + targetReport(1));
    health.unwatch();
    health.watch(&second);
    secondLink.deliver(frameAfterNoise());
    health.countReconnection();
    health.watch(&first); // opened again
    firstLink.deliver(badCrcFrame());
    health.countReconnection();

    QTRY_VERIFY_WITH_TIMEOUT(!changes.isEmpty(), kSampleTimeoutMs);
    const LinkHealthRow sampled = changes.last().at(0).value<LinkHealthRow>();
    QCOMPARE(sampled.crcFailures, quint64(3));
    // The report after the two dropped frames was found past bytes of no frame, as the one
    // after the noise.
    QCOMPARE(sampled.resyncs, quint64(2));
    QCOMPARE(sampled.reconnections, quint64(2));
    QCOMPARE(sampled.reports, quint64(2));
    QVERIFY(sampled.sameFigures(health.figures()));

    const int announced = changes.size();
    health.finish();
    QCOMPARE(changes.size(), announced + 1);
    QVERIFY(changes.last().at(0).value<LinkHealthRow>().sameFigures(sampled));
}

void tst_run_facts::healthOfARunWithoutALinkIsNeverAnnounced() {
    RunHealth health;
    QSignalSpy changes(&health, &RunHealth::changed);
    health.countReconnection();
    health.unwatch();
    health.finish();
    QCOMPARE(changes.size(), 0);
}

QTEST_GUILESS_MAIN(tst_run_facts)
#include "tst_run_facts.moc"
