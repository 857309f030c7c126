/*
 * Turns stored rows into a recorded run and plays that run through the radar bus on a simulated
 * clock. The first test looks only at assembly: rows become reports, which are compared as short
 * texts. The other two send requests with ask() and move time with run(), then compare the
 * collected frames with the recorded ones. Requests matter for the order of calls, since playback
 * waits for the first one and the output commands pause and resume it.
 */
#include "radar_bus.h"
#include "recorded_run.h"
#include "sim_test_support.h"

#include <QSignalSpy>
#include <QtTest>

using namespace sim;
using simtest::hex;
using simtest::requestFrame;

Q_DECLARE_METATYPE(StoredRun)

namespace {

constexpr qint64 kTickMs = 10;

// Only time, stream, identifier and address matter to the assembly tests, so the coordinates stay
// zero.
StoredRow<TargetRow> target(qint64 atMs, quint16 stream, quint8 id, quint16 address = 1) {
    return {atMs, address, stream, TargetRow{id, 0, 0, 0, 0}};
}

StoredRow<CountRow> area(qint64 atMs, quint16 stream, quint8 number, quint32 count) {
    return {atMs, 1, stream, CountRow{ZoneType::Area, number, count, 0}};
}

StoredRow<CountRow> line(qint64 atMs, quint16 stream, quint8 number, quint32 in, quint32 out) {
    return {atMs, 1, stream, CountRow{ZoneType::TriggerLine, number, in, out}};
}

// "targets 1/7 @0: 3 4", "statistics 1/9 @500: area0=5 line1=2/3", "heartbeat 1/42 @1000".
QString describe(const RecordedReport& report) {
    // Indexed by the value of the report's kind, so the order must match that enum.
    static const char* const kKinds[] = {"targets", "statistics", "heartbeat"};
    QString text = QStringLiteral("%1 %2/%3 @%4")
                       .arg(QLatin1String(kKinds[int(report.kind)]))
                       .arg(report.address)
                       .arg(report.number)
                       .arg(report.atMs);
    if (report.kind == RecordedReport::Kind::Heartbeat)
        return text;
    QStringList rows;
    for (const TargetRow& row : report.targets)
        rows << QString::number(row.id);
    for (const CountRow& row : report.counts) {
        // An area prints only its first count; a trigger line prints in and out.
        rows << (row.type == ZoneType::Area
                     ? QStringLiteral("area%1=%2").arg(row.number).arg(row.countIn)
                     : QStringLiteral("line%1=%2/%3")
                           .arg(row.number)
                           .arg(row.countIn)
                           .arg(row.countOut));
    }
    return text + QStringLiteral(": ") + rows.join(QLatin1Char(' '));
}

QStringList describe(const RecordedRun& run) {
    QStringList reports;
    for (const RecordedReport& report : run.reports())
        reports << describe(report);
    return reports;
}

// The radars of a replay on a simulated clock; every frame they send is kept with the time it
// left.
class ReplayingRadars {
public:
    // The stored records are assembled once, here; the clock starts at zero.
    ReplayingRadars(const StoredRun& stored, double speed)
        : bus_(BusConfig{}, ReplayConfig{RecordedRun::fromStored(stored), speed}) {}

    // Hands the requests to the bus at the current time and joins the answers. The clock does not
    // move, so several questions in a row happen at the same instant.
    QByteArray ask(const QByteArray& requests) {
        QByteArray answer;
        for (const Transmission& transmission : bus_.receive(1, requests, nowMs_))
            answer += transmission.bytes;
        return answer;
    }

    void run(qint64 ms) {
        // The end is fixed before the loop, and the clock moves before the bus is advanced, so a
        // frame is stamped with the tick on which it left. A duration that is no multiple of 10 is
        // rounded up: run(15) moves 20 ms.
        for (const qint64 end = nowMs_ + ms; nowMs_ < end;) {
            nowMs_ += kTickMs;
            for (const Transmission& transmission : bus_.advance(nowMs_))
                sent_.append({nowMs_, transmission.bytes});
        }
    }

    qint64 now() const { return nowMs_; }
    const QVector<QPair<qint64, QByteArray>>& sent() const { return sent_; }
    const RadarBus& bus() const { return bus_; }

private:
    RadarBus bus_;
    qint64 nowMs_ = 0;
    QVector<QPair<qint64, QByteArray>> sent_;
};

// Bytes 10 and 11 follow header, address, length and command, and hold the stream number of target
// and statistics reports.
QByteArray streamOf(const QByteArray& reportFrame) {
    return reportFrame.mid(10, 2);
}

} // namespace

class TestSimReplay : public QObject {
    Q_OBJECT

private slots:
    void assemblesTheRunFromStoredRecords_data();
    void assemblesTheRunFromStoredRecords();
    void playsTheRunBackAtItsPace_data();
    void playsTheRunBackAtItsPace();
    void pausesWhileTheOutputIsOff();
};

void TestSimReplay::assemblesTheRunFromStoredRecords_data() {
    QTest::addColumn<StoredRun>("stored");
    QTest::addColumn<QStringList>("reports");

    // The first report, at 1000, becomes time zero, so 1500 turns into 500 and 2000 into 1000.
    // Area and line rows that share stream 9 join in one statistics report.
    StoredRun plain;
    plain.targets = {target(1000, 7, 3), target(1000, 7, 4), target(1100, 8, 3)};
    plain.areaCounts = {area(1500, 9, 0, 5)};
    plain.lineCounts = {line(1500, 9, 1, 2, 3)};
    plain.heartbeats = {{2000, 1, 42}};
    QTest::newRow("one record per report, times from the first report")
        << plain
        << QStringList{"targets 1/7 @0: 3 4", "targets 1/8 @100: 3",
                       "statistics 1/9 @500: area0=5 line1=2/3", "heartbeat 1/42 @1000"};

    // The second record repeats targets 1 and 2 and adds 3. The repeats must not appear twice, and
    // the report keeps the time of its first record.
    StoredRun cumulative;
    cumulative.targets = {target(0, 7, 1), target(0, 7, 2), target(5, 7, 1),
                          target(5, 7, 2), target(5, 7, 3), target(100, 8, 4)};
    QTest::newRow("a split report stored with the rows so far")
        << cumulative << QStringList{"targets 1/7 @0: 1 2 3", "targets 1/8 @100: 4"};

    // Here the later record holds only the new row, so rows have to be added to the report and not
    // replace it.
    StoredRun frameByFrame;
    frameByFrame.targets = {target(0, 7, 1), target(0, 7, 2), target(5, 7, 3)};
    QTest::newRow("a split report stored frame by frame")
        << frameByFrame << QStringList{"targets 1/7 @0: 1 2 3"};

    // At 1000 the rows of stream 1 are stored again beside those of stream 2. They belong to the
    // report at 0 and must not create another one.
    StoredRun repeating;
    repeating.areaCounts = {area(0, 1, 0, 1), area(1000, 1, 0, 1), area(1000, 2, 0, 2)};
    repeating.lineCounts = {line(0, 1, 1, 0, 0), line(1000, 1, 1, 0, 0), line(1000, 2, 1, 1, 0)};
    QTest::newRow("statistics records that repeat the earlier reports")
        << repeating
        << QStringList{"statistics 1/1 @0: area0=1 line1=0/0",
                       "statistics 1/2 @1000: area0=2 line1=1/0"};

    // A statistics report needs no counterpart: areas and lines from different streams stay apart.
    StoredRun lineOnly;
    lineOnly.areaCounts = {area(0, 1, 0, 4)};
    lineOnly.lineCounts = {line(1000, 2, 1, 3, 1)};
    QTest::newRow("statistics with only areas or only lines")
        << lineOnly << QStringList{"statistics 1/1 @0: area0=4", "statistics 1/2 @1000: line1=3/1"};

    // Stream 5 returns after stream 6, so the stream number alone does not identify a report.
    StoredRun streamAgain;
    streamAgain.targets = {target(0, 5, 1), target(100, 6, 1), target(200, 5, 2)};
    QTest::newRow("a stream number that comes back later is a new report")
        << streamAgain
        << QStringList{"targets 1/5 @0: 1", "targets 1/6 @100: 1", "targets 1/5 @200: 2"};

    // The radar address separates reports as well. Target 3 joins radar 1's report although a row
    // from radar 2 was stored in between.
    StoredRun twoRadars;
    twoRadars.targets = {target(0, 7, 1, 1), target(0, 7, 2, 2), target(5, 7, 3, 1)};
    QTest::newRow("two radars with the same stream numbers")
        << twoRadars << QStringList{"targets 1/7 @0: 1 3", "targets 2/7 @0: 2"};

    // The second and third reports lie 600 and 500 ms before the first. They are held at 0 so that
    // time never runs backwards, while the heartbeat at 1200 still comes out at 200.
    StoredRun clockSetBack;
    clockSetBack.targets = {target(1000, 1, 1), target(400, 2, 1), target(500, 3, 1)};
    clockSetBack.heartbeats = {{1200, 1, 1}};
    QTest::newRow("a clock set back keeps the order")
        << clockSetBack
        << QStringList{"targets 1/1 @0: 1", "targets 1/2 @0: 1", "targets 1/3 @0: 1",
                       "heartbeat 1/1 @200"};
}

void TestSimReplay::assemblesTheRunFromStoredRecords() {
    QFETCH(StoredRun, stored);
    QFETCH(QStringList, reports);
    QCOMPARE(describe(RecordedRun::fromStored(stored)), reports);
}

void TestSimReplay::playsTheRunBackAtItsPace_data() {
    QTest::addColumn<double>("speed");
    QTest::newRow("as recorded") << 1.0;
    QTest::newRow("four times faster") << 4.0;
}

void TestSimReplay::playsTheRunBackAtItsPace() {
    QFETCH(double, speed);
    StoredRun stored;
    // The run comes from radar 5 and begins at 5000, which would reveal a fixed address or a start
    // time that was not subtracted.
    stored.targets = {{5000, 5, 7, TargetRow{3, 0.5f, -0.25f, 1.5f, 2.25f}}};
    stored.areaCounts = {{5400, 5, 9, CountRow{ZoneType::Area, 0, 5, 0}}};
    stored.lineCounts = {{5400, 5, 9, CountRow{ZoneType::TriggerLine, 1, 2, 3}}};
    stored.heartbeats = {{6000, 5, 42}};
    ReplayingRadars radars(stored, speed);

    // Nothing until the console asks something: it would miss the start of the run.
    radars.run(2000);
    QVERIFY(radars.sent().isEmpty());
    // The recorded radar answers as usual; no other radar is there.
    QCOMPARE(radars.ask(requestFrame(5, 0x8000)).toHex(' '),
             requestFrame(5, 0x8000, hex("64 00")).toHex(' '));
    QCOMPARE(radars.ask(requestFrame(1, 0x8000)), QByteArray());
    // The clock has stood still since the first question, so this is also the moment playback
    // began.
    const qint64 startMs = radars.now();
    radars.run(3000);

    // Times count from the first record: 5000, 5400 and 6000 become 0, 400 and 1000. At four times
    // the speed they are due at 0, 100 and 250.
    const QVector<QPair<qint64, QByteArray>> expected{
        {0, requestFrame(5, 0x9200,
                         hex("07 00 01 01 03 00 00 00 00 00 00 3F 00 00 80 BE 00 00 C0 3F 00 00 "
                             "10 40"))},
        {400, requestFrame(5, 0x9300,
                           hex("09 00 02 02 02 00 00 00 05 00 00 00 00 00 00 00 01 01 00 00 02 "
                               "00 00 00 03 00 00 00"))},
        {1000, requestFrame(5, 0x1080, hex("2A 00 00 00"))},
    };
    QCOMPARE(radars.sent().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(radars.sent()[i].second.toHex(' '), expected[i].second.toHex(' '));
        // Due at its recorded time divided by the speed, sent on the next tick.
        const double dueMs = double(expected[i].first) / speed;
        const qint64 sentMs = radars.sent()[i].first - startMs;
        // The extra millisecond admits a frame sent one full tick late, such as the first report,
        // due at 0 and sent at 10.
        QVERIFY2(sentMs >= dueMs && sentMs < dueMs + kTickMs + 1,
                 qPrintable(QStringLiteral("report %1 sent at %2 ms").arg(i).arg(sentMs)));
    }
}

void TestSimReplay::pausesWhileTheOutputIsOff() {
    constexpr int kReports = 20;
    StoredRun stored;
    // The stream number equals the report's index, which lets the final check name each report and
    // notice a gap, repeat or swap.
    for (int report = 0; report < kReports; ++report)
        stored.targets.append(target(report * 100, quint16(report), 1));
    ReplayingRadars radars(stored, 1.0);
    // The spy has to exist before the first request, or it could miss the line about the start.
    QSignalSpy log(&radars.bus(), &RadarBus::logLine);

    // The very first request switches the output off, so playback may not send anything yet.
    QCOMPARE(radars.ask(simtest::kStopOutput), simtest::kAck);
    radars.run(1000);
    QVERIFY(radars.sent().isEmpty());
    QCOMPARE(radars.ask(simtest::kStartOutput), simtest::kAck);
    radars.run(1000);
    QCOMPARE(radars.ask(simtest::kStopOutput), simtest::kAck);
    const int sentBeforePause = radars.sent().size();
    // Reports are 100 ms apart, so about ten have left after a second. The limits make sure the
    // pause falls in the middle of the run.
    QVERIFY(sentBeforePause > 5 && sentBeforePause < kReports);
    radars.run(1000);
    QCOMPARE(radars.sent().size(), sentBeforePause);
    QCOMPARE(radars.ask(simtest::kStartOutput), simtest::kAck);
    // Long enough for the remaining reports, provided playback continues from where it paused.
    radars.run(3000);

    // Every report once, in order.
    QCOMPARE(radars.sent().size(), kReports);
    for (int report = 0; report < kReports; ++report)
        QCOMPARE(streamOf(radars.sent()[report].second), simtest::u16(quint16(report)));
    QStringList lines;
    for (const QList<QVariant>& arguments : log)
        lines << arguments.constFirst().toString();
    // One start and one finish: the pause is neither an end nor a restart.
    QCOMPARE(lines.filter(QStringLiteral("replay")),
             (QStringList{"replay started", "replay finished"}));
}

QTEST_APPLESS_MAIN(TestSimReplay)
#include "tst_sim_replay.moc"
