/*
 * Checks how processMorvikData turns raw frames into signals, stored rows and counters, with the
 * worker decoding on its own thread. Helpers build payloads and hand them to makeFrame; Feeder
 * emits the frames to the worker, whose signals come back queued to Recorder, where they become
 * short text lines. TestReportDecoder::decode ties this together: it sends the frames plus one
 * sentinel heartbeat, waits until that heartbeat returns, and hands back the text lines in arrival
 * order. Tests compare those lines first and then read the worker's state, which relies on decode
 * having waited for the last frame.
 */
#include "anlyMorvikData.h"
#include "crc16.h"
#include "frame_maker.h"

#include <QtTest>

#include <memory>

namespace {

struct Target {
    quint8 id;
    float x;
    float y;
};

// The payload is a 4-byte header (stream number, target count, announced row count) followed by 20
// bytes per target: id, three filler bytes, then vx, vy, x and y as floats. Two targets therefore
// take 4 + 2 * 20 = 44 bytes. A negative announcedRows means the announced count matches the rows
// really present.
QByteArray targetReport(quint16 address, quint16 streamNum, const QVector<Target>& targets,
                        int announcedRows = -1) {
    QByteArray payload;
    appendLittleEndian(payload, streamNum);
    // Both counts are single bytes, so a list of more than 255 targets would wrap around.
    payload.append(char(targets.size()));
    payload.append(char(announcedRows < 0 ? targets.size() : announcedRows));
    for (const Target& target : targets) {
        payload.append(char(target.id));
        // Nonzero filler: a decoder that read the id wider than one byte, or started the floats
        // too early, would produce visibly wrong values instead of plausible zeros.
        payload.append(3, char(0xEE));
        // The velocity is the same for every target, so tests tell rows apart by id and position
        // only.
        appendFloat(payload, 0.5f);
        appendFloat(payload, -1.25f);
        appendFloat(payload, target.x);
        appendFloat(payload, target.y);
    }
    return makeFrame(address, 0x9200, payload);
}

struct Count {
    quint8 type;
    quint8 id;
    quint32 in;
    quint32 out;
};

// Same 4-byte header as a target report, but 12 bytes per row: type, id, two filler bytes and the
// two 32-bit counts. Passing an announcedRows larger than the list builds a report that ends
// before its promised rows.
QByteArray staticsReport(quint16 address, quint16 streamNum, const QVector<Count>& counts,
                         int announcedRows = -1) {
    QByteArray payload;
    appendLittleEndian(payload, streamNum);
    payload.append(char(counts.size()));
    payload.append(char(announcedRows < 0 ? counts.size() : announcedRows));
    for (const Count& count : counts) {
        payload.append(char(count.type));
        payload.append(char(count.id));
        payload.append(2, char(0xEE));
        appendLittleEndian(payload, count.in);
        appendLittleEndian(payload, count.out);
    }
    return makeFrame(address, 0x9300, payload);
}

// Coordinates are written exactly as given, x and y alternating, with no check on how many there
// are. Eight values make the four points of a full reply; seven make one that is too short.
QByteArray areaLineReply(quint16 address, quint8 number, quint8 type, const QVector<qint16>& xy) {
    QByteArray payload;
    payload.append(char(number));
    payload.append(char(type));
    for (const qint16 coordinate : xy)
        appendLittleEndian(payload, coordinate);
    return makeFrame(address, 0x3001, payload);
}

QByteArray u16Payload(quint16 value) {
    QByteArray payload;
    appendLittleEndian(payload, value);
    return payload;
}

// Yields 0, 0.5, 1, 1.5 and so on. Multiples of one half are exact in a float, so their printed
// text is predictable, and since all values differ, a shifted or swapped entry shows up.
QByteArray floatPayload(int count) {
    QByteArray payload;
    for (int i = 0; i < count; ++i)
        appendFloat(payload, 0.5f * float(i));
    return payload;
}

// The last frame of every check: its heartbeat marks that everything before it was decoded.
constexpr quint16 kSentinelAddress = 0xFFFF;
// Recorder swallows a heartbeat only if both address and number match, so a test may use either
// value alone but not the two together.
constexpr quint32 kSentinelNumber = 0xFFFFFFFF;

// Prints stream number and id per row, as in "7/5 7/2". Positions, velocities and time are left
// out and have to be checked on the stored record.
QString describeRows(const QVector<TargetRow>& rows) {
    QStringList parts;
    for (const TargetRow& row : rows)
        parts.append(QStringLiteral("%1/%2").arg(row.streamNum).arg(row.id));
    return parts.join(' ');
}

QString describeRows(const QVector<StaticsRow>& rows) {
    QStringList parts;
    for (const StaticsRow& row : rows)
        parts.append(QStringLiteral("%1/%2/%3/%4/%5")
                         .arg(row.streamNum)
                         .arg(row.type)
                         .arg(row.id)
                         .arg(row.cntIn)
                         .arg(row.cntOut));
    return parts.join(' ');
}

// Also pins down the type held by the variant: a number stored as anything but an unsigned int
// comes out as "unexpected <type>" and fails the comparison, even if its value is right.
QString describeValue(const QVariant& value) {
    if (value.userType() == QMetaType::UInt)
        return QString::number(value.toUInt());
    if (value.userType() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex(' '));
    // The id of a template type is only known at run time, hence the call to qMetaTypeId instead
    // of a built-in constant.
    if (value.userType() == qMetaTypeId<QVector<float>>()) {
        QStringList numbers;
        for (const float number : value.value<QVector<float>>())
            numbers.append(QString::number(double(number)));
        return QLatin1Char('[') + numbers.join(' ') + QLatin1Char(']');
    }
    return QStringLiteral("unexpected %1").arg(QString::fromLatin1(value.typeName()));
}

QString describePoint(const QPointF& point) {
    return QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
}

} // namespace

// Lives on the test thread, so the decoder's signals reach it through queued connections, as
// they reach the window and the recorder. Keeps every event in arrival order.
class Recorder : public QObject {
    Q_OBJECT
public:
    // One line of text per signal. This single list is what lets a test check the order between
    // different kinds of signal, for example a factor arriving before its reply.
    QStringList events;
    // The full records, for fields the text lines omit. decode does not clear these lists, so
    // within one test they grow over all its calls.
    QList<TargetRecord> targetRecords;
    QList<StaticsRecord> staticsRecords;
    QList<AreaLineRecord> areaLineRecords;
    QList<BreathRecord> breathRecords;

public slots:
    void onTargets(const TargetRecord& record) {
        targetRecords.append(record);
        events.append(
            QStringLiteral("targets %1: %2").arg(record.address).arg(describeRows(record.rows)));
    }
    void onStatics(const StaticsRecord& record) {
        staticsRecords.append(record);
        events.append(
            QStringLiteral("statics %1: %2").arg(record.address).arg(describeRows(record.rows)));
    }
    void onBreath(const BreathRecord& record) {
        // Return before anything is stored, so the sentinel appears neither in events nor in
        // breathRecords.
        if (record.address == kSentinelAddress && record.number == kSentinelNumber) {
            sentinelSeen = true;
            return;
        }
        breathRecords.append(record);
        events.append(QStringLiteral("breath %1 %2").arg(record.address).arg(record.number));
    }
    void onAreaLine(const AreaLineRecord& record) {
        areaLineRecords.append(record);
        QStringList points;
        for (const QPointF& point : record.points)
            points.append(describePoint(point));
        events.append(QStringLiteral("area %1 number %2 type %3 %4")
                          .arg(record.address)
                          .arg(record.number)
                          .arg(record.type)
                          .arg(points.join(' ')));
    }
    void onFactor(const FactorRecord& record) {
        events.append(QStringLiteral("factor %1 %2 from %3")
                          .arg(record.command, describeValue(record.value))
                          .arg(record.address));
    }
    void onTime(const ReportTimeRecord& record) {
        events.append(
            QStringLiteral("time %1 %2 %3").arg(record.address).arg(record.type).arg(record.code));
    }
    void onReply(bool success) {
        events.append(success ? QStringLiteral("reply true") : QStringLiteral("reply false"));
    }

public:
    // Set by onBreath and polled by decode; both run on the test thread, so a plain bool is
    // enough.
    bool sentinelSeen = false;
};

// Exists only to emit: a signal connected to the worker's data_anly slot carries each frame to the
// worker's thread in the order of emission, where a direct call would decode on the test thread.
class Feeder : public QObject {
    Q_OBJECT
signals:
    void frame(QByteArray frame);
};

class TestReportDecoder : public QObject {
    Q_OBJECT

private:
    // init rebuilds all three objects for each test function and each data row, so stored rows and
    // counters never carry over between them.
    std::unique_ptr<thread_Morvik> owner;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Feeder> feeder;
    qint64 heartbeatsBefore = 0;

    // The pointer belongs to owner and is valid only between init and cleanup.
    processMorvikData* decoder() const { return owner->worker(); }

    // Decodes the frames on the decoder thread and returns the events they caused, in order.
    QStringList decode(const QList<QByteArray>& frames) {
        // Cleared on each call, so a second decode in the same test returns only its own events,
        // while the worker keeps the rows it gathered earlier.
        recorder->events.clear();
        recorder->sentinelSeen = false;
        for (const QByteArray& frame : frames)
            emit feeder->frame(frame);
        // Sent last: frames are decoded in order and the resulting signals arrive in order, so
        // once this heartbeat is back, those of the earlier frames have been delivered too.
        emit feeder->frame(makeFrame(kSentinelAddress, 0x1080, [] {
            QByteArray payload;
            appendLittleEndian(payload, kSentinelNumber);
            return payload;
        }()));
        // qWaitFor runs the event loop, without which the queued signals would never reach the
        // recorder. After ten seconds the caller gets a "timed out" line, which matches no
        // expected list, and the counter correction below is skipped.
        if (!QTest::qWaitFor([this] { return recorder->sentinelSeen; }, 10000))
            return {QStringLiteral("timed out")};
        decoder()->endCnt.fetchAndSubRelaxed(1); // the sentinel is no heartbeat of the test
        return recorder->events;
    }

private slots:
    // Queued connections copy their arguments through Qt's meta-type system, so the record types
    // are registered once, before any test makes a connection.
    void initTestCase() { registerMorvikMetaTypes(); }

    void init() {
        owner = std::make_unique<thread_Morvik>();
        recorder = std::make_unique<Recorder>();
        feeder = std::make_unique<Feeder>();
        processMorvikData* worker = owner->worker();
        // Every connection is made before the thread starts, so no signal can be emitted without a
        // listener.
        connect(feeder.get(), &Feeder::frame, worker, &processMorvikData::data_anly);
        connect(worker, &processMorvikData::targetRcvAll, recorder.get(), &Recorder::onTargets);
        connect(worker, &processMorvikData::staticsRcvAll, recorder.get(), &Recorder::onStatics);
        connect(worker, &processMorvikData::breath, recorder.get(), &Recorder::onBreath);
        connect(worker, &processMorvikData::areaOrLineRcv, recorder.get(), &Recorder::onAreaLine);
        connect(worker, &processMorvikData::factorRcv, recorder.get(), &Recorder::onFactor);
        connect(worker, &processMorvikData::timeGet, recorder.get(), &Recorder::onTime);
        connect(worker, &processMorvikData::replyTorF, recorder.get(), &Recorder::onReply);
        owner->start();
    }

    void cleanup() {
        // The owner goes first, while the recorder and feeder its worker is connected to still
        // exist.
        owner.reset();
        recorder.reset();
        feeder.reset();
    }

    void targetRowsAccumulateUnderOneStreamNumber() {
        const QStringList events =
            decode({targetReport(1, 7, {{5, 1.f, 2.f}, {2, 3.f, 4.f}}),
                    targetReport(1, 7, {{9, 0.f, 0.f}, {1, 0.f, 0.f}, {5, 0.f, 0.f}})});
        // The second event repeats the first two rows because both frames carry stream number 7.
        // Id 5 is sent twice and stays twice: rows are appended, not merged by id.
        QCOMPARE(events, QStringList({"targets 1: 7/5 7/2", "targets 1: 7/5 7/2 7/9 7/1 7/5"}));
        // targetIds returns the ids sorted, unlike the rows, which keep their arrival order 5, 2,
        // 9, 1, 5.
        QCOMPARE(decoder()->targetIds(1), QVector<quint8>({1, 2, 5, 5, 9}));
        QCOMPARE(decoder()->tarCnt.loadRelaxed(), qint64(5));

        const TargetRecord& first = recorder->targetRecords.first();
        const TargetRow& row = first.rows.at(1);
        QCOMPARE(row.vx, 0.5f);
        QCOMPARE(row.vy, -1.25f);
        QCOMPARE(row.x, 3.f);
        QCOMPARE(row.y, 4.f);
        const QRegularExpression timeFormat(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6}$"));
        // The time has six fractional digits; its first 19 characters, up to the seconds, are
        // enough for the check against the current clock.
        QVERIFY2(timeFormat.match(first.time).hasMatch(), qPrintable(first.time));
        const QDateTime decodedAt =
            QDateTime::fromString(first.time.left(19), "yyyy-MM-dd HH:mm:ss");
        QVERIFY(qAbs(decodedAt.secsTo(QDateTime::currentDateTime())) < 60);
    }

    // Each address keeps its own stream number, as radars on one bus send theirs back to back,
    // also the same numbers, and a report split over frames may be interleaved with another's.
    void streamNumberIsKeptPerAddress() {
        const QStringList events = decode({
            targetReport(2, 30, {{3, 0, 0}}),
            targetReport(1, 31, {{1, 0, 0}, {2, 0, 0}}),
            targetReport(2, 31, {{4, 0, 0}}), // same number as address 1's: a new report of 2
            targetReport(1, 31, {{5, 0, 0}}),
            targetReport(2, 31, {{6, 0, 0}}),
            targetReport(1, 32, {{6, 0, 0}}),
            targetReport(2, 33, {}),
        });
        // Address 1's stream 31 survives the frame of address 2 in between, so id 5 joins 1 and 2.
        // A new number drops the old rows, as 32 does for address 1, and the empty report 33
        // leaves address 2 with none yet still raises an event.
        QCOMPARE(events, QStringList({
                             "targets 2: 30/3",
                             "targets 1: 31/1 31/2",
                             "targets 2: 31/4",
                             "targets 1: 31/1 31/2 31/5",
                             "targets 2: 31/4 31/6",
                             "targets 1: 32/6",
                             "targets 2: ",
                         }));
        QCOMPARE(decoder()->targetIds(1), QVector<quint8>({6}));
        QVERIFY(decoder()->targets(2).isEmpty());
        // Counts rows received, not rows still held: 1 + 2 + 1 + 1 + 1 + 1 + 0 = 7.
        QCOMPARE(decoder()->tarCnt.loadRelaxed(), qint64(7));
    }

    void reportCutShortKeepsItsCompleteRowsSilently() {
        QByteArray targets = targetReport(1, 9, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        targets.remove(targets.size() - 3, 1); // the third row now ends in the CRC
        // Announces three rows but carries two.
        QByteArray statics = staticsReport(4, 9, {{2, 0, 10, 0}, {1, 1, 3, 4}}, 3);
        const QStringList events = decode({targets, statics});
        // No signal is raised for either report, yet the complete rows are stored and counted, as
        // the checks below show.
        QVERIFY2(events.isEmpty(), qPrintable(events.join('\n')));
        QCOMPARE(decoder()->targetIds(1), QVector<quint8>({1, 2}));
        QCOMPARE(decoder()->tarCnt.loadRelaxed(), qint64(2));
        QCOMPARE(decoder()->staCnt.loadRelaxed(), qint64(2));

        // The two rows kept from stream 9 surface with the next complete report of that address,
        // ahead of its own row.
        QCOMPARE(decode({staticsReport(4, 10, {{2, 5, 1, 0}})}),
                 QStringList({"statics 4: 9/2/0/10/0 9/1/1/3/4 10/2/5/1/0"}));
    }

    // Unlike targets, statistics rows are not dropped when the stream number changes; they pile up
    // per address until takeStatics removes them. Hence stream 5 of address 1 is reported together
    // with the rows of stream 4.
    void statisticsAccumulateUntilTaken() {
        QCOMPARE(
            decode({staticsReport(1, 4, {{2, 0, 10, 0}, {1, 1, 3, 4}}),
                    staticsReport(1, 5, {{2, 0, 11, 0}}), staticsReport(2, 5, {{1, 3, 7, 8}})}),
            QStringList({"statics 1: 4/2/0/10/0 4/1/1/3/4",
                         "statics 1: 4/2/0/10/0 4/1/1/3/4 5/2/0/11/0", "statics 2: 5/1/3/7/8"}));
        QCOMPARE(decoder()->staCnt.loadRelaxed(), qint64(4));

        QCOMPARE(describeRows(decoder()->takeStatics(1)),
                 QStringLiteral("4/2/0/10/0 4/1/1/3/4 5/2/0/11/0"));
        QVERIFY(decoder()->takeStatics(1).isEmpty());
        QCOMPARE(decode({staticsReport(1, 6, {{2, 0, 12, 0}})}),
                 QStringList({"statics 1: 6/2/0/12/0"}));

        decoder()->resetCounters();
        QCOMPARE(decoder()->staCnt.loadRelaxed(), qint64(0));
    }

    void areaAndLineDefinitions() {
        const QStringList events = decode({
            areaLineReply(1, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}),
            areaLineReply(1, 2, 1, {-15, 30, 10, 25, 7, -8, 0, 0}),
            areaLineReply(3, 5, 2, {0, 0, 10, 0, 10, 10, 0, 10}),
        });
        // Raw coordinates are tenths, so -15 and 30 become (-1.5,3). The first reply, with number
        // 0 and type 0, gives only "reply true"; the others raise their area event before the
        // reply.
        QCOMPARE(events, QStringList({
                             "reply true",
                             "area 1 number 2 type 1 (-1.5,3) (1,2.5) (0.7,-0.8) (0,0)",
                             "reply true",
                             "area 3 number 5 type 2 (0,0) (1,0) (1,1) (0,1)",
                             "reply true",
                         }));
        QCOMPARE(recorder->areaLineRecords.first().points[0], QPointF(-1.5, 3.0));
    }

    void heartbeatIsCounted() {
        QByteArray payload;
        appendLittleEndian(payload, quint32(0x12345678));
        // 0x12345678 is 305419896 in decimal; reading the bytes in the wrong order would give
        // another number.
        QCOMPARE(decode({makeFrame(3, 0x1080, payload)}), QStringList({"breath 3 305419896"}));
        // Exactly one, because decode has already taken its sentinel off the counter.
        QCOMPARE(decoder()->endCnt.loadRelaxed(), qint64(1));
        QVERIFY(!recorder->breathRecords.first().time.isEmpty());
    }

    // Each row is one frame and the complete, ordered list of events it must cause. Payloads
    // containing a zero byte are built with fromHex, since a plain string literal would be cut at
    // the first zero.
    void replyOutcomes_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("0200 failure only")
            << makeFrame(1, 0x0200, "\x01") << QStringList{"reply false"};
        QTest::newRow("0000 success only") << makeFrame(1, 0x0000, {}) << QStringList{"reply true"};
        QTest::newRow("version reply") << makeFrame(1, 0x0B00, "V1.2") << QStringList{"reply true"};
        // The only command here that also raises a time event, and the order of the three is part
        // of the expectation.
        QTest::newRow("8000: value, period, then outcome")
            << makeFrame(7, 0x8000, u16Payload(1005))
            << QStringList{"factor 8000 1005 from 7", "time 7 tar 1005", "reply true"};
        QTest::newRow("8200 has no period event")
            << makeFrame(7, 0x8200, u16Payload(2001))
            << QStringList{"factor 8200 2001 from 7", "reply true"};
        QTest::newRow("8400 heartbeat period") << makeFrame(7, 0x8400, u16Payload(1))
                                               << QStringList{"factor 8400 1 from 7", "reply true"};
        QTest::newRow("1402 sensitivity") << makeFrame(2, 0x1402, u16Payload(3))
                                          << QStringList{"factor 1402 3 from 2", "reply true"};
        QTest::newRow("a write's code carries no value")
            << makeFrame(2, 0x8100, u16Payload(3)) << QStringList{"reply true"};
        // The largest 16-bit value, which would come out as -1 if it were read as signed.
        QTest::newRow("installation parameter 1601")
            << makeFrame(1, 0x1601, u16Payload(65535))
            << QStringList{"factor 1601 65535 from 1", "reply true"};
        QTest::newRow("line width 1602, three raw bytes")
            << makeFrame(1, 0x1602, QByteArray::fromHex("020500"))
            << QStringList{"factor 1602 02 05 00 from 1", "reply true"};
        QTest::newRow("RF table 0404, 7 floats")
            << makeFrame(1, 0x0404, floatPayload(7))
            << QStringList{"factor 0404 [0 0.5 1 1.5 2 2.5 3] from 1", "reply true"};
        QTest::newRow("RF table 0004, 14 floats")
            << makeFrame(1, 0x0004, floatPayload(14))
            << QStringList{"factor 0004 [0 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5 5.5 6 6.5] from 1",
                           "reply true"};
        QTest::newRow("RF table 0204, 12 floats")
            << makeFrame(1, 0x0204, floatPayload(12))
            << QStringList{"factor 0204 [0 0.5 1 1.5 2 2.5 3 3.5 4 4.5 5 5.5] from 1",
                           "reply true"};

        // Too short for their layout: no invented values, but still an answer to the command.
        QTest::newRow("8000 without its value")
            << makeFrame(1, 0x8000, {}) << QStringList{"reply true"};
        QTest::newRow("8000 with one byte of its value")
            << makeFrame(1, 0x8000, "\x05") << QStringList{"reply true"};
        QTest::newRow("1602 with two of three bytes")
            << makeFrame(1, 0x1602, "\x02\x05") << QStringList{"reply true"};
        QTest::newRow("0004 with 13 floats")
            << makeFrame(1, 0x0004, floatPayload(13)) << QStringList{"reply true"};
        // 47 bytes instead of 48: the whole table is withheld, not just its last float.
        QTest::newRow("0204 one byte short")
            << makeFrame(1, 0x0204, floatPayload(12).chopped(1)) << QStringList{"reply true"};
        QTest::newRow("3001 without the last coordinate")
            << areaLineReply(1, 2, 1, {1, 2, 3, 4, 0, 0, 0}) << QStringList{"reply true"};
        // Heartbeats and the 9200 and 9300 reports raise no reply even when complete, so cut short
        // they cause no event at all.
        QTest::newRow("1080 with three bytes")
            << makeFrame(1, 0x1080, "\x01\x02\x03") << QStringList{};
        QTest::newRow("9200 shorter than its report header")
            << makeFrame(1, 0x9200, QByteArray::fromHex("010001")) << QStringList{};
        QTest::newRow("9300 shorter than its report header")
            << makeFrame(1, 0x9300, QByteArray::fromHex("0100")) << QStringList{};
    }

    void replyOutcomes() {
        QFETCH(QByteArray, frame);
        QFETCH(QStringList, expected);
        QCOMPARE(decode({frame}), expected);
        // The short heartbeat must not be counted, and neither must the 9200 frame whose three
        // bytes fall short of the 4-byte header.
        QCOMPARE(decoder()->endCnt.loadRelaxed(), qint64(0));
        QCOMPARE(decoder()->tarCnt.loadRelaxed(), qint64(0));
    }
};

// Creates a QCoreApplication, which supplies the event loop for queued signals without needing a
// display.
QTEST_GUILESS_MAIN(TestReportDecoder)
#include "tst_report_decoder.moc"
