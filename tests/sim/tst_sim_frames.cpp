/*
 * Compares checksums, encoded frames and report splitting with fixed byte vectors, then sends
 * similar bytes through the frame reader in the other direction. The vectors are the specification
 * here: a change to field order, byte order or the range of the checksum shows up as a differing
 * hex string. The reader tests feed whole or partial streams and then call next() until it yields
 * nothing, since one feed can complete several frames.
 */
#include "checksums.h"
#include "frame_reader.h"
#include "radar_frame.h"
#include "report_frames.h"
#include "sim_test_support.h"

#include <QtTest>

using namespace sim;
using simtest::hex;

// Lets QTest carry a RadarFrame in a data column; it has to stand outside any namespace.
Q_DECLARE_METATYPE(sim::RadarFrame)

// The frames the radar sends and the reader of the frames it receives, checked against byte
// vectors written out by hand.
class TestSimFrames : public QObject {
    Q_OBJECT

private slots:
    void checksumsMatchTheirCheckValues();
    void encodesFrames_data();
    void encodesFrames();
    void encodesReports();
    void splitsLargeReportsUnderOneStream();
    void readerFindsGoodFramesOnly_data();
    void readerFindsGoodFramesOnly();
    void readerTakesAFrameByteByByte();
};

void TestSimFrames::checksumsMatchTheirCheckValues() {
    const QByteArray digits("123456789");
    QCOMPARE(modbusCrc16(digits), quint16(0x4B37));
    QCOMPARE(xmodemCrc16(digits), quint16(0x31C3));
    // With no input the CRC is its start value, 0xFFFF.
    QCOMPARE(modbusCrc16({}), quint16(0xFFFF));

    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(255 - i));
    // Each byte value occurs once, from 255 down to 0, so an error tied to particular values that
    // the digits miss can still show up against the reference functions.
    QCOMPARE(modbusCrc16(everyByte), simtest::referenceModbusCrc(everyByte));
    QCOMPARE(xmodemCrc16(everyByte), simtest::referenceXmodemCrc(everyByte));
}

void TestSimFrames::encodesFrames_data() {
    QTest::addColumn<RadarFrame>("frame");
    QTest::addColumn<QByteArray>("bytes");

    // After FF FF 5A A5 come the address and the length, both low byte first, then the command
    // high byte first, the payload and the CRC. The length counts command and payload: 2 + 1 gives
    // 03 00 here.
    QTest::newRow("start output, radar 1")
        << RadarFrame{1, 0x0188, hex("01")} << hex("FF FF 5A A5 01 00 03 00 01 88 01 87 C0");
    // The Modbus CRC covers command and payload only and goes out low byte first: the two zero
    // bytes of this command give 0xB001, sent as 01 B0.
    QTest::newRow("ack, radar 2") << RadarFrame{2, 0x0000, {}}
                                  << hex("FF FF 5A A5 02 00 02 00 00 00 01 B0");
    QTest::newRow("nak") << RadarFrame{1, 0x0200, {}} << hex("FF FF 5A A5 01 00 02 00 02 00 00 D0");
    QTest::newRow("target period 1005")
        << RadarFrame{1, 0x8000, hex("ED 03")} << hex("FF FF 5A A5 01 00 04 00 80 00 ED 03 24 B5");
    // Both address bytes are used, 0x1234 becoming 34 12. The CRC 60 70 is also that of the same
    // command sent to radar 1, because the address is not part of it.
    QTest::newRow("address above 255")
        << RadarFrame{0x1234, 0x8000, {}} << hex("FF FF 5A A5 34 12 02 00 80 00 60 70");
}

void TestSimFrames::encodesFrames() {
    QFETCH(RadarFrame, frame);
    QFETCH(QByteArray, bytes);
    QCOMPARE(encodeFrame(frame).toHex(' '), bytes.toHex(' '));
}

void TestSimFrames::encodesReports() {
    // The values are exact in binary, so the float bytes can be compared without rounding: -0.5 is
    // 00 00 00 BF. The length 1A is 26: 2 for the command, 4 for stream number and counts, 20 for
    // the row.
    const TargetRow target{7, -0.5f, 0.25f, 1.5f, 4.0f};
    QCOMPARE(targetReportFrames(1, 0x0102, {target}, 16),
             QVector<QByteArray>{hex("FF FF 5A A5 01 00 1A 00 92 00 02 01 01 01"
                                     "07 00 00 00 00 00 00 BF 00 00 80 3E 00 00 C0 3F 00 00 80 40"
                                     "7E 04")});
    // An empty target list still produces one frame, with both counts zero.
    QCOMPARE(targetReportFrames(1, 5, {}, 16),
             QVector<QByteArray>{hex("FF FF 5A A5 01 00 06 00 92 00 05 00 00 00 1C 65")});

    // A row takes 12 bytes: type, number, two zero bytes and two 32-bit counts, low byte first.
    // 258 becomes 02 01 00 00, which would expose a count cut to one byte.
    const QVector<CountRow> counts{{ZoneType::Area, 0, 3, 0}, {ZoneType::TriggerLine, 1, 2, 258}};
    QCOMPARE(statisticsReportFrames(1, 0x0A0B, counts, 16),
             QVector<QByteArray>{hex("FF FF 5A A5 01 00 1E 00 93 00 0B 0A 02 02"
                                     "02 00 00 00 03 00 00 00 00 00 00 00"
                                     "01 01 00 00 02 00 00 00 02 01 00 00"
                                     "9D E7")});

    QCOMPARE(heartbeatFrame(1, 70000), hex("FF FF 5A A5 01 00 06 00 10 80 70 11 01 00 48 00"));
}

void TestSimFrames::splitsLargeReportsUnderOneStream() {
    const auto at1m = [](quint8 id) {
        return TargetRow{id, 0, 0, 1.0f, 0};
    };
    // With at most two rows per frame, three targets make frames of two and one. Both carry stream
    // 9 and the total 3, followed by their own row count, so a receiver can tell when the report
    // is complete.
    const QVector<QByteArray> frames = targetReportFrames(3, 9, {at1m(1), at1m(2), at1m(3)}, 2);
    const QVector<QByteArray> expected{
        hex("FF FF 5A A5 03 00 2E 00 92 00 09 00 03 02"
            "01 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F 00 00 00 00"
            "02 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F 00 00 00 00"
            "E0 68"),
        hex("FF FF 5A A5 03 00 1A 00 92 00 09 00 03 01"
            "03 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F 00 00 00 00"
            "39 97"),
    };
    QCOMPARE(frames, expected);
    // A report that exactly fills a frame must not be followed by an empty one.
    QCOMPARE(targetReportFrames(3, 9, {at1m(1), at1m(2)}, 2).size(), 1);
}

void TestSimFrames::readerFindsGoodFramesOnly_data() {
    const QByteArray startOutput = hex("FF FF 5A A5 01 00 03 00 01 88 01 87 C0");
    const QByteArray readPeriod = hex("FF FF 5A A5 01 00 02 00 80 00 60 70");
    QByteArray badCrc = readPeriod;
    badCrc[11] = char(0x71);

    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QStringList>("commands");

    QTest::newRow("two frames back to back")
        << startOutput + readPeriod << QStringList{"0188", "8000"};
    // The noise holds a zero byte, hence the explicit length, and ends in FF 5A, which resembles
    // part of a header.
    QTest::newRow("keep-alive bytes and noise around frames")
        << QByteArray("a") + startOutput + QByteArray("a\x00\xFF\x5A", 4) + readPeriod + "a"
        << QStringList{"0188", "8000"};
    // The reader sees FF FF FF 5A A5 and must still find the header that begins at the second
    // byte.
    QTest::newRow("stray FF right before a header")
        << QByteArray("\xFF") + readPeriod << QStringList{"8000"};
    QTest::newRow("bad CRC, then a good frame") << badCrc + startOutput << QStringList{"0188"};
    // The first nine bytes promise three bytes of command and payload but deliver one. The next
    // frame's header is therefore taken for the rest, and the reader has to search those bytes
    // again once the CRC fails.
    QTest::newRow("frame cut short, then a good frame")
        << startOutput.left(9) + readPeriod << QStringList{"8000"};
    // FF 7F announces 32767 bytes; waiting for them would hold back the good frame behind.
    QTest::newRow("length beyond any request, then a good frame")
        << hex("FF FF 5A A5 01 00 FF 7F 01 88") + startOutput << QStringList{"0188"};
    // A length of 1 cannot hold the two-byte command.
    QTest::newRow("length below the command code")
        << hex("FF FF 5A A5 01 00 01 00") + readPeriod << QStringList{"8000"};
}

void TestSimFrames::readerFindsGoodFramesOnly() {
    QFETCH(QByteArray, stream);
    QFETCH(QStringList, commands);

    FrameReader reader;
    reader.feed(stream);
    QStringList found;
    while (const std::optional<RadarFrame> frame = reader.next())
        found << commandText(frame->command);
    QCOMPARE(found, commands);
}

void TestSimFrames::readerTakesAFrameByteByByte() {
    const QByteArray geometry = hex("FF FF 5A A5 01 00 14 00 31 01 02 01 0A 00 19 00 F1 FF 1E 00"
                                    "00 00 00 00 00 00 00 00 E2 21");
    FrameReader reader;
    for (int i = 0; i < geometry.size() - 1; ++i) {
        reader.feed(geometry.mid(i, 1));
        // No prefix may yield a frame, not even one that lacks only the last CRC byte.
        QVERIFY(!reader.next());
    }
    reader.feed(geometry.right(1));
    const std::optional<RadarFrame> frame = reader.next();
    QVERIFY(frame);
    QCOMPARE(frame->address, quint16(1));
    QCOMPARE(frame->command, quint16(0x3101));
    // The payload starts after 4 header, 2 address, 2 length and 2 command bytes; the length 0x14
    // is 20, less 2 for the command leaves 18.
    QCOMPARE(frame->payload, geometry.mid(10, 18));
    QVERIFY(reader.takeBuffered().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimFrames)
#include "tst_sim_frames.moc"
