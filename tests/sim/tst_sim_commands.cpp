/*
 * Drives a simulated radar bus with raw request bytes and compares what comes back, byte for byte
 * or as decoded frames, on a clock that moves only when a test says so. Requests go in through
 * ask(), which leaves the time alone, and periodic traffic comes out of run() or framesDuring(),
 * which advance it tick by tick. Each test builds its own Radars, so settings written in one test
 * or data row cannot reach another. Within a test the order of calls matters, because settings,
 * report numbers and boot time carry over from one call to the next.
 */
#include "radar_bus.h"
#include "sim_test_support.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace sim;
using simtest::hex;
using simtest::kAck;
using simtest::kReadTargetPeriod;
using simtest::kStartOutput;
using simtest::kStopOutput;
using simtest::kTargetPeriodIs100;
using simtest::requestFrame;
using simtest::SeenFrame;
using simtest::u16;

namespace {

// Step of the simulated clock. It also bounds how often a report can be sent: a period of 1 ms
// still gives one report a tick, 6000 a minute, and the "shorter than a tick" row derives its
// count from this constant.
constexpr qint64 kTickMs = 10;

// The radars of one link on a simulated clock.
class Radars {
public:
    explicit Radars(BusConfig config = {})
        : bus_(config) {}

    // The bytes answered to `requests`.
    QByteArray ask(const QByteArray& requests) {
        // The requests go in as one chunk at the present time, so several frames joined with +
        // also check that they are split and answered in order. The clock stands still here, and
        // periodic reports show up only in run().
        QByteArray answer;
        for (const Transmission& transmission : bus_.receive(1, requests, now_))
            answer += transmission.bytes;
        return answer;
    }

    // Everything sent while the clock moves on by `ms`, tick by tick.
    QByteArray run(qint64 ms) {
        QByteArray sent;
        // `end` is fixed before the loop while now_ moves, and the time at which the call starts
        // is not advanced to again. From 0, run(30) advances to 10, 20 and 30, so a report due
        // exactly at the end is included. A span that is no multiple of the tick is rounded up:
        // run(25) also ends at 30.
        for (const qint64 end = now_ + ms; now_ < end;) {
            now_ += kTickMs;
            for (const Transmission& transmission : bus_.advance(now_))
                sent += transmission.bytes;
        }
        return sent;
    }

    // Only complete frames with a good CRC survive here, and leftover bytes are dropped with the
    // local buffer. Tests that expect silence, or bytes outside frames such as the upgrade's "C",
    // must therefore look at run() instead.
    QVector<SeenFrame> framesDuring(qint64 ms) {
        QByteArray sent = run(ms);
        return simtest::takeFrames(sent);
    }

private:
    RadarBus bus_;
    qint64 now_ = 0;
};

// `code` is hex in wire order, the two command bytes as they stand in the frame: "9200" matches 92
// then 00. The order of the frames is kept, so the last one found is the latest.
QVector<SeenFrame> withCode(const QVector<SeenFrame>& frames, const char* code) {
    QVector<SeenFrame> found;
    for (const SeenFrame& frame : frames) {
        if (frame.code == hex(code))
            found.append(frame);
    }
    return found;
}

// The report's number is the first two payload bytes, low byte first. The length is not checked,
// so pass only reports that carry at least these two bytes.
quint16 streamOf(const SeenFrame& report) {
    return qFromLittleEndian<quint16>(report.payload.constData());
}

// Counts reports, not frames: the frames of a split report share one number and go into the set
// once. For example, 32 people sent as four frames count as a single report.
int reportCount(const QVector<SeenFrame>& frames, const char* code) {
    QSet<quint16> streams;
    for (const SeenFrame& frame : withCode(frames, code))
        streams.insert(streamOf(frame));
    return streams.size();
}

// Refusal from radar 1, with command bytes 02 00 where an acceptance has 00 00. Like the other
// fixed frames it holds for address 1 only.
const QByteArray kNak = hex("FF FF 5A A5 01 00 02 00 02 00 00 D0");
// The value is sent low byte first: ED 03 is 0x03ED, which is 1005, the code for 5 s. It differs
// from the default of 100, so a later read shows whether the write took effect.
const QByteArray kWriteTargetPeriod1005 = hex("FF FF 5A A5 01 00 04 00 81 00 ED 03 25 49");

} // namespace

class TestSimCommands : public QObject {
    Q_OBJECT

private slots:
    void answersCommands_data();
    void answersCommands();
    void stopOutputSilencesEveryReport();
    void periodsPaceTheReports_data();
    void periodsPaceTheReports();
    void restartPausesAndKeepsOnlySavedSettings();
    void clearingZeroesTheLineCounts_data();
    void clearingZeroesTheLineCounts();
    void refusedCommandsChangeNothing();
    void severalRadarsKeepApart();
    void largeReportsAreSplit();
    void upgradeWritesTheImageAndRestarts();
    void upgradeIsCalledOffByARequest();
};

// Each row gives request bytes and the complete expected answer. Most rows that write a value read
// it back in the same request, since an acknowledgement alone would not show that it was stored.
// CRCs are written out as literals, so a changed payload byte needs a new CRC, and a changed
// payload size a new length field.
void TestSimCommands::answersCommands_data() {
    QTest::addColumn<QByteArray>("requests");
    QTest::addColumn<QByteArray>("answers");

    // Number 2, type 1, then four points as signed 16-bit x and y, low byte first: (10, 25), (-15,
    // 30) and two zero points. F1 FF is -15, which covers a negative coordinate. The same 18 bytes
    // serve in the write and in the expected read.
    const QByteArray line2 = hex("02 01 0A 00 19 00 F1 FF 1E 00 00 00 00 00 00 00 00 00");
    const QByteArray writeFrameTable =
        hex("FF FF 5A A5 01 00 1E 00 05 04 00 00 00 00 00 00 80 3F 00 00 00 42 00 00 00 00"
            "00 00 48 42 00 00 80 3F 00 00 00 3F CA 80");
    const QByteArray factoryFrameTable =
        hex("FF FF 5A A5 01 00 1E 00 04 04 00 00 00 00 00 00 00 40 00 00 80 41 00 00 00 00"
            "00 00 C8 42 00 00 80 3F 00 00 00 00 59 90");
    const QByteArray readFrameTable = hex("FF FF 5A A5 01 00 02 00 04 04 02 B3");

    QTest::newRow("target period") << kReadTargetPeriod << kTargetPeriodIs100;
    QTest::newRow("target period written")
        << kWriteTargetPeriod1005 + kReadTargetPeriod
        << kAck + hex("FF FF 5A A5 01 00 04 00 80 00 ED 03 24 B5");
    QTest::newRow("statistics period written")
        << hex("FF FF 5A A5 01 00 04 00 83 00 EA 03 26 C1 FF FF 5A A5 01 00 02 00 82 00 61 10")
        << kAck + hex("FF FF 5A A5 01 00 04 00 82 00 EA 03 27 3D");
    QTest::newRow("heartbeat period written")
        << hex("FF FF 5A A5 01 00 04 00 85 00 D1 07 34 BA FF FF 5A A5 01 00 02 00 84 00 62 B0")
        << kAck + hex("FF FF 5A A5 01 00 04 00 84 00 D1 07 35 46");
    // 89 13 is 5001, the first value past the limit. The read that follows shows that the refused
    // write left the period at 100.
    QTest::newRow("period code above 5000")
        << hex("FF FF 5A A5 01 00 04 00 81 00 89 13 0E 45") + kReadTargetPeriod
        << kNak + kTargetPeriodIs100;
    QTest::newRow("sensitivity written")
        << hex("FF FF 5A A5 01 00 04 00 15 02 03 00 A5 18 FF FF 5A A5 01 00 02 00 14 02 8F 71")
        << kAck + hex("FF FF 5A A5 01 00 04 00 14 02 03 00 A4 E4");
    QTest::newRow("sensitivity above 4")
        << hex("FF FF 5A A5 01 00 04 00 15 02 05 00 A6 B8") << kNak;
    QTest::newRow("line width written")
        << hex("FF FF 5A A5 01 00 05 00 17 02 02 0A 00 F6 DB FF FF 5A A5 01 00 03 00 16 02 02 10 "
               "A5")
        << kAck + hex("FF FF 5A A5 01 00 05 00 16 02 02 0A 00 CB 1B");
    // 1F is 31, one past the highest width accepted.
    QTest::newRow("line width above 30")
        << hex("FF FF 5A A5 01 00 05 00 17 02 02 1F 00 F8 4B") << kNak;
    QTest::newRow("trigger line written")
        << hex("FF FF 5A A5 01 00 14 00 31 01") + line2 + hex("E2 21") +
               hex("FF FF 5A A5 01 00 03 00 30 01 02 F1 9E")
        << kAck + hex("FF FF 5A A5 01 00 14 00 30 01") + line2 + hex("DF F0");
    QTest::newRow("empty number") << hex("FF FF 5A A5 01 00 03 00 30 01 03 30 5E")
                                  << hex("FF FF 5A A5 01 00 14 00 30 01 03 00 00 00 00 00 00 00"
                                         "00 00 00 00 00 00 00 00 00 00 AC 57");
    QTest::newRow("geometry of unknown type")
        << hex("FF FF 5A A5 01 00 14 00 31 01 02 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
               "00 00 30 8A")
        << kNak;
    QTest::newRow("number 6") << hex("FF FF 5A A5 01 00 03 00 30 01 06 F0 5D") << kNak;
    QTest::newRow("frame table") << readFrameTable << factoryFrameTable;
    QTest::newRow("frame table written")
        << writeFrameTable + readFrameTable
        << kAck + hex("FF FF 5A A5 01 00 1E 00 04 04 00 00 00 00 00 00 80 3F 00 00 00 42 00 00"
                      "00 00 00 00 48 42 00 00 80 3F 00 00 00 3F CB D0");
    // The length field agrees with the bytes sent, 26 instead of 30, so this is a whole frame
    // whose table is four bytes short. It has to be refused as a command, not waited for as an
    // incomplete frame.
    QTest::newRow("frame table cut short")
        << hex("FF FF 5A A5 01 00 1A 00 05 04 00 00 00 00 00 00 80 3F 00 00 00 42 00 00 00 00"
               "00 00 48 42 00 00 80 3F 8D C2")
        << kNak;
    // The table is changed first, because otherwise the read would return the factory values
    // whether or not the reset did anything. The period row below it uses the same order for the
    // same reason.
    QTest::newRow("RF tables reset")
        << writeFrameTable + hex("FF FF 5A A5 01 00 03 00 02 88 FD 77 81") + readFrameTable
        << kAck + kAck + factoryFrameTable;
    QTest::newRow("factory values restored")
        << kWriteTargetPeriod1005 + hex("FF FF 5A A5 01 00 03 00 02 88 FC B6 41") +
               kReadTargetPeriod
        << kAck + kAck + kTargetPeriodIs100;
    QTest::newRow("WiFi restored") << hex("FF FF 5A A5 01 00 03 00 02 88 F0 B6 44") << kAck;
    QTest::newRow("unknown system value") << hex("FF FF 5A A5 01 00 03 00 02 88 77 F6 26") << kNak;
    QTest::newRow("unknown output value") << hex("FF FF 5A A5 01 00 03 00 01 88 05 86 03") << kNak;
    QTest::newRow("unknown command") << hex("FF FF 5A A5 01 00 02 00 77 77 66 66") << kNak;
    QTest::newRow("value cut short") << hex("FF FF 5A A5 01 00 03 00 81 00 ED E1 A5") << kNak;
    QTest::newRow("read with a value") << hex("FF FF 5A A5 01 00 03 00 80 00 00 70 28") << kNak;
    QTest::newRow("counts cleared")
        << hex("FF FF 5A A5 01 00 03 00 11 80 01 81 C5 FF FF 5A A5 01 00 02 00 12 80 0C B0")
        << kAck + kAck;
    QTest::newRow("counts of number 6") << hex("FF FF 5A A5 01 00 03 00 11 80 06 C0 07") << kNak;
    // The length field 30 hex is 48: two command bytes and the 46 characters of the text, with no
    // terminator. A different version text changes both the length and the CRC.
    QTest::newRow("version") << hex("FF FF 5A A5 01 00 02 00 0B 00 06 80")
                             << hex("FF FF 5A A5 01 00 30 00 0B 00") +
                                    QByteArray("Morvik people radar firmware 3.2.7 (simulated)") +
                                    hex("46 E1");
    QTest::newRow("stop and start output") << kStopOutput + kStartOutput << kAck + kAck;
    // Only the address differs from kReadTargetPeriod; the CRC is the same because it covers the
    // command and payload but not the address. The expected answer is nothing at all, since a
    // refusal would talk over the radar that was addressed.
    QTest::newRow("another radar's frame")
        << hex("FF FF 5A A5 02 00 02 00 80 00 60 70") << QByteArray();
    // The stray bytes before and after the frame must be skipped without a refusal and without
    // spoiling the frame between them.
    QTest::newRow("keep-alive bytes")
        << QByteArray("a") + kReadTargetPeriod + "aa" << kTargetPeriodIs100;
}

void TestSimCommands::answersCommands() {
    QFETCH(QByteArray, requests);
    QFETCH(QByteArray, answers);
    Radars radars;
    // Compared as spaced hex so that a failure prints readable bytes.
    QCOMPARE(radars.ask(requests).toHex(' '), answers.toHex(' '));
}

void TestSimCommands::stopOutputSilencesEveryReport() {
    Radars radars;
    // Six seconds is longer than the slowest default period, the 5 s heartbeat, so each of the
    // three kinds must appear at least once. This makes the silence checked later meaningful.
    const QVector<SeenFrame> before = radars.framesDuring(6000);
    QVERIFY(reportCount(before, "9200") > 0);
    QVERIFY(reportCount(before, "9300") > 0);
    QVERIFY(!withCode(before, "1080").isEmpty());

    QCOMPARE(radars.ask(kStopOutput), kAck);
    // Checked on the raw bytes, so that anything sent counts, even what is not a valid frame. A
    // minute spans twelve default heartbeat periods.
    QCOMPARE(radars.run(60000), QByteArray());

    QCOMPARE(radars.ask(kStartOutput), kAck);
    const QVector<SeenFrame> after = radars.framesDuring(6000);
    QVERIFY(reportCount(after, "9200") > 0);
    QVERIFY(!withCode(after, "1080").isEmpty());
}

// The codes are not plain milliseconds throughout: 100 and 500 are, while 1001, 1002 and 1010
// stand for 1, 2 and 10 s, and 0 turns the report off. The expected counts are the window divided
// by the period, so 60 s at code 1002 gives 30. Code 2001 gives one report in the window, and 3001
// and 4001 none.
void TestSimCommands::periodsPaceTheReports_data() {
    QTest::addColumn<quint16>("targetCode");
    QTest::addColumn<quint16>("statisticsCode");
    QTest::addColumn<quint16>("heartbeatCode");
    QTest::addColumn<int>("targets");
    QTest::addColumn<int>("statistics");
    QTest::addColumn<int>("heartbeats");

    // Reports counted over 60 s of simulated time.
    QTest::newRow("defaults: 100 ms, 1 s, 5 s")
        << quint16(100) << quint16(1001) << quint16(1005) << 600 << 60 << 12;
    QTest::newRow("500 ms, 2 s, 1 s")
        << quint16(500) << quint16(1002) << quint16(1001) << 120 << 30 << 60;
    QTest::newRow("target report off")
        << quint16(0) << quint16(1010) << quint16(2001) << 0 << 6 << 1;
    QTest::newRow("shorter than a tick")
        << quint16(1) << quint16(3001) << quint16(4001) << 60000 / int(kTickMs) << 0 << 0;
}

void TestSimCommands::periodsPaceTheReports() {
    QFETCH(quint16, targetCode);
    QFETCH(quint16, statisticsCode);
    QFETCH(quint16, heartbeatCode);
    QFETCH(int, targets);
    QFETCH(int, statistics);
    QFETCH(int, heartbeats);

    Radars radars;
    // All three periods are written before the clock first moves, so no report goes out at a
    // default pace and the counts are exact.
    const QByteArray writes = requestFrame(1, 0x8100, u16(targetCode)) +
                              requestFrame(1, 0x8300, u16(statisticsCode)) +
                              requestFrame(1, 0x8500, u16(heartbeatCode));
    QCOMPARE(radars.ask(writes), kAck + kAck + kAck);

    const QVector<SeenFrame> frames = radars.framesDuring(60000);
    QCOMPARE(reportCount(frames, "9200"), targets);
    QCOMPARE(reportCount(frames, "9300"), statistics);
    const QVector<SeenFrame> beats = withCode(frames, "1080");
    QCOMPARE(beats.size(), heartbeats);
    // The heartbeat payload starts with a 32-bit counter. It must begin at 1 and rise by one,
    // which shows a lost or doubled beat that the total alone could hide.
    for (int i = 0; i < beats.size(); ++i)
        QCOMPARE(qFromLittleEndian<quint32>(beats[i].payload.constData()), quint32(i + 1));
}

void TestSimCommands::restartPausesAndKeepsOnlySavedSettings() {
    const QByteArray restart = hex("FF FF 5A A5 01 00 03 00 02 88 EE 36 4C");
    const QByteArray save = hex("FF FF 5A A5 01 00 03 00 02 88 00 B6 00");
    const QByteArray targetPeriodIs1005 = hex("FF FF 5A A5 01 00 04 00 80 00 ED 03 24 B5");
    Radars radars;

    // The write and the restart go in without a save between them. Both are acknowledged at once,
    // before the radar falls silent.
    QCOMPARE(radars.ask(kWriteTargetPeriod1005 + restart), kAck + kAck);
    QCOMPARE(radars.ask(kReadTargetPeriod), QByteArray()); // deaf while it boots
    // Stops one tick before the boot time is over, so the next span takes in the tick at which the
    // radar comes back.
    QCOMPARE(radars.run(RadarUnit::kBootMs - kTickMs), QByteArray());
    QVERIFY(reportCount(radars.framesDuring(1000), "9200") > 0);
    QCOMPARE(radars.ask(kReadTargetPeriod), kTargetPeriodIs100); // the write was not saved

    // Same steps with the save in between. The order is essential: the save must follow the write
    // to include it and come before the restart.
    QCOMPARE(radars.ask(kWriteTargetPeriod1005 + save + restart), kAck + kAck + kAck);
    radars.run(RadarUnit::kBootMs);
    QCOMPARE(radars.ask(kReadTargetPeriod), targetPeriodIs1005);
}

void TestSimCommands::clearingZeroesTheLineCounts_data() {
    QTest::addColumn<QByteArray>("clear");
    QTest::newRow("all counts") << hex("FF FF 5A A5 01 00 02 00 12 80 0C B0");
    QTest::newRow("line 1") << hex("FF FF 5A A5 01 00 03 00 11 80 01 81 C5");
}

void TestSimCommands::clearingZeroesTheLineCounts() {
    QFETCH(QByteArray, clear);
    // The default zones are area 0 and line 1, so the line's row is the second.
    const auto lineCrossings = [](const SeenFrame& statistics) {
        // Skips 4 bytes of report header and one 12-byte row to reach the second row. Within the
        // row the two 32-bit counts at offsets 4 and 8 are added, so a crossing in either
        // direction is enough.
        const QByteArray row = statistics.payload.mid(4 + 12, 12);
        return qFromLittleEndian<quint32>(row.constData() + 4) +
               qFromLittleEndian<quint32>(row.constData() + 8);
    };

    Radars radars;
    // Code 1 makes a statistics report due at each tick. The constLast() calls below rely on this,
    // as they need at least one report even in a window of a single tick.
    QCOMPARE(radars.ask(requestFrame(1, 0x8300, u16(1))), kAck); // statistics at every tick
    quint32 crossings = 0;
    for (int second = 0; second < 600 && crossings == 0; ++second)
        crossings = lineCrossings(withCode(radars.framesDuring(1000), "9300").constLast());
    // Without a count above zero first, the zero after clearing would prove nothing.
    QVERIFY2(crossings > 0, "nobody crossed line 1 in ten minutes");

    QCOMPARE(radars.ask(clear), kAck);
    // Only one tick passes after the clear, which leaves next to no time for somebody to cross the
    // line again and raise the count.
    QCOMPARE(lineCrossings(withCode(radars.framesDuring(kTickMs), "9300").constLast()), 0u);
}

void TestSimCommands::refusedCommandsChangeNothing() {
    BusConfig config;
    // Makes the bus refuse the write of lines and areas, command bytes 31 01, though the frame
    // itself is valid. Reads use 30 01 and are still answered.
    config.refusedCommands = {0x3101};
    Radars radars(config);
    const QByteArray writeLine2 = hex("FF FF 5A A5 01 00 14 00 31 01 02 01 0A 00 19 00 F1 FF 1E 00"
                                      "00 00 00 00 00 00 00 00 E2 21");
    const QByteArray readLine2 = hex("FF FF 5A A5 01 00 03 00 30 01 02 F1 9E");
    // Asked from a second, untouched set of radars, so the expected answer follows the simulator's
    // defaults instead of repeating them here.
    const QByteArray factoryLine2 = Radars().ask(readLine2);

    QCOMPARE(radars.ask(writeLine2 + readLine2 + kReadTargetPeriod),
             kNak + factoryLine2 + kTargetPeriodIs100);
}

void TestSimCommands::severalRadarsKeepApart() {
    BusConfig config;
    config.addresses = {1, 2};
    Radars radars(config);

    // Only radar 2 gets the 5 s period; radar 1 keeps 100 ms. The acknowledgement must carry
    // address 2, while its CRC equals that of kAck because the address is outside the CRC.
    QCOMPARE(radars.ask(requestFrame(2, 0x8100, u16(1005))),
             hex("FF FF 5A A5 02 00 02 00 00 00 01 B0"));
    QCOMPARE(radars.ask(kReadTargetPeriod + requestFrame(2, 0x8000)),
             kTargetPeriodIs100 + hex("FF FF 5A A5 02 00 04 00 80 00 ED 03 24 B5"));

    const QVector<SeenFrame> targets = withCode(radars.framesDuring(10000), "9200");
    QMap<quint16, QSet<quint16>> streams;
    for (const SeenFrame& report : targets)
        streams[report.address].insert(streamOf(report));
    // QMap returns its keys in ascending order, so the comparison does not depend on which radar
    // reported first.
    QCOMPARE(streams.keys(), (QList<quint16>{1, 2}));
    // Ten seconds at 100 ms give 100 reports, and at 5 s they give 2. The numbers of the two
    // radars must not overlap either, or reportCount() would merge reports of different radars.
    QCOMPARE(streams[1].size(), 100);
    QCOMPARE(streams[2].size(), 2);
    QVERIFY(!streams[1].intersects(streams[2]));
}

void TestSimCommands::largeReportsAreSplit() {
    BusConfig config;
    config.people = 32;
    config.maxRowsPerFrame = 10;
    Radars radars(config);

    // 100 ms is one default target period, so exactly one report is due, and 32 rows at no more
    // than 10 a frame take four frames: 10, 10, 10 and 2.
    const QVector<SeenFrame> targets = withCode(radars.framesDuring(100), "9200");
    QCOMPARE(targets.size(), 4);
    QSet<int> ids;
    for (int i = 0; i < targets.size(); ++i) {
        const QByteArray& payload = targets[i].payload;
        QCOMPARE(streamOf(targets[i]), streamOf(targets[0]));
        // Byte 2 holds the people in the whole report and byte 3 the rows in this frame. Each row
        // is 20 bytes and starts with an id, so a full frame has 204 payload bytes and the last
        // one 44.
        QCOMPARE(int(quint8(payload[2])), 32);
        QCOMPARE(int(quint8(payload[3])), i < 3 ? 10 : 2);
        QCOMPARE(payload.size(), 4 + 20 * int(quint8(payload[3])));
        for (int row = 0; row < quint8(payload[3]); ++row)
            ids.insert(quint8(payload[4 + 20 * row]));
    }
    // 32 different ids over 32 rows mean that the split neither repeats nor loses a person.
    QCOMPARE(ids.size(), 32);
    // The next report takes the next number, not one per frame. The cast keeps the comparison
    // right when the number wraps from 65535 to 0.
    QCOMPARE(streamOf(withCode(radars.framesDuring(100), "9200").constFirst()),
             quint16(streamOf(targets[0]) + 1));
}

void TestSimCommands::upgradeWritesTheImageAndRestarts() {
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    BusConfig config;
    config.upgradeDir = directory.path();
    Radars radars(config);

    // EE after 01 88 starts the upgrade, whereas after 02 88 it restarts the radar. The first
    // three "C" bytes come straight with the acknowledgement, before the clock moves.
    const QByteArray upgrade = hex("FF FF 5A A5 01 00 03 00 01 88 EE C6 4C");
    QCOMPARE(radars.ask(kStopOutput + upgrade), kAck + kAck + "CCC");
    QCOMPARE(radars.run(3000), QByteArray("CCC")); // asks once a second, reports nothing

    QByteArray image;
    for (int i = 0; i < 1500; ++i)
        image.append(char(i * 7));
    // The literal is split because C is a hex digit: "\x06C" would be read as one escape, not as
    // ACK followed by "C".
    QCOMPARE(radars.ask(simtest::ymodemHeader("fw.bin", image.size())), QByteArray("\x06"
                                                                                   "C"));
    QCOMPARE(radars.ask(simtest::ymodemBlock(1, image.left(1024))), QByteArray("\x06"));
    // Holds the last 476 bytes, padded to 1024. The padding must not reach the file: the size of
    // 1500 given in the header decides where the image ends.
    QCOMPARE(radars.ask(simtest::ymodemBlock(2, image.mid(1024))), QByteArray("\x06"));
    // The end of the transfer has to be sent twice: the first is refused with 15 hex, and the
    // second is accepted together with a "C" that asks for the next file. The empty block 0 then
    // says that there is none and closes the session.
    QCOMPARE(radars.ask("\x04"), QByteArray("\x15"));
    QCOMPARE(radars.ask("\x04"), QByteArray("\x06"
                                            "C"));
    QCOMPARE(radars.ask(simtest::ymodemBlock(0, {}, 0x01, '\0')), QByteArray("\x06"));

    QFile written(directory.filePath("fw.bin"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), image);

    // The radar boots the new firmware, announces it, and reports again.
    QCOMPARE(radars.run(RadarUnit::kBootMs - kTickMs), QByteArray());
    QByteArray afterBoot = radars.run(1000);
    // The first bytes after the boot are an acknowledgement nobody asked for. Reports follow
    // although output was stopped before the upgrade, so that stop does not outlast the boot.
    QVERIFY(afterBoot.startsWith(kAck));
    QVERIFY(reportCount(simtest::takeFrames(afterBoot), "9200") > 0);
}

void TestSimCommands::upgradeIsCalledOffByARequest() {
    Radars radars;
    const QByteArray upgrade = hex("FF FF 5A A5 01 00 03 00 01 88 EE C6 4C");
    QCOMPARE(radars.ask(upgrade), kAck + "CCC");
    // The radar is still asking for the first block here. The two loose bytes get no answer, while
    // the complete request after them is answered as usual and ends the wait, without a "C" in
    // between. The reports checked next show that normal work has resumed with no restart command.
    QCOMPARE(radars.ask(QByteArray("C\x01") + kReadTargetPeriod), kTargetPeriodIs100);
    QVERIFY(reportCount(radars.framesDuring(1000), "9200") > 0);
}

QTEST_GUILESS_MAIN(TestSimCommands)
#include "tst_sim_commands.moc"
