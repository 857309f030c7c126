/*
 * Checks the CRC, the command catalogue, the static frame builders and the unit conversions of
 * morvik_Protocol against bytes and values written out in full, so that a mistake in a builder
 * cannot also slip into the expectation. Most tests come in pairs: the slot ending in _data adds
 * rows, and Qt Test runs its twin once for each row, which fetches the columns by name. An
 * expected frame holds FF FF 5A A5, a little-endian address, a little-endian length, two code
 * bytes, the payload and a CRC. Input that does not fit its field must give an empty array.
 */
#include "commandCatalogue.h"
#include "crc16.h"
#include "morvik_protocol.h"

#include <QtTest>

#include <functional>

namespace {

// Frames in the tests are written out byte for byte; fromHex skips the spaces.
QByteArray hex(const char* text) {
    // fromHex skips every character that is not a hex digit, so a mistyped letter in a row
    // shortens the bytes instead of raising an error.
    return QByteArray::fromHex(text);
}

QByteArray command(uchar first, uchar second) {
    // The length 2 is passed on explicitly because either byte may be zero, as in command(0x85,
    // 0x00); a constructor that looks for the terminator would cut the code short.
    const char code[] = {char(first), char(second)};
    return QByteArray(code, 2);
}

// Bit-by-bit CRC-16/MODBUS, to check the table-driven one on arbitrary data.
quint16 bitwiseCrc(const QByteArray& bytes) {
    // The register starts at 0xFFFF, which is therefore also the result for empty input.
    quint16 crc = 0xFFFF;
    for (const char byte : bytes) {
        // Without the cast to uchar a byte from 0x80 up could be sign-extended where char is
        // signed, and would then flip the high half of the register as well.
        crc ^= uchar(byte);
        // The lowest bit leaves first, and 0xA001 is the polynomial in that reflected order. For a
        // first byte 01 the register goes from FFFF to FFFE; its low bit is 0, so it shifts to
        // 7FFF, whose low bit is 1, so the next step gives 3FFF ^ A001 = 9FFE.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

} // namespace

using OptionalCode = std::optional<quint16>;
using OptionalPeriod = std::optional<qint64>;
// addColumn and QFETCH carry values by their registered meta type, so every type used as a column
// and unknown to Qt is declared here. The macro specialises a Qt template and has to stand outside
// any namespace.
Q_DECLARE_METATYPE(OptionalCode)
Q_DECLARE_METATYPE(OptionalPeriod)
Q_DECLARE_METATYPE(std::function<QByteArray()>)
Q_DECLARE_METATYPE(CommandKey)
using OptionalKey = std::optional<CommandKey>;
Q_DECLARE_METATYPE(OptionalKey)

class TestFrameBuilders : public QObject {
    Q_OBJECT

private slots:
    void crcCheckValues() {
        // 0x4B37 is the published check value of CRC-16/MODBUS for these nine digits. It pins the
        // start value, the polynomial and the bit order at once.
        QCOMPARE(morvik::crc16Modbus(QByteArray("123456789")), quint16(0x4B37));
        QCOMPARE(morvik::crc16Modbus(QByteArray()), quint16(0xFFFF));
    }

    void crcAgreesWithBitwiseDefinition() {
        // The fixed seed makes a failure repeatable. The sizes include one byte, both sides of 256
        // and a longer run, so that many different table entries are used.
        QRandomGenerator random(7);
        for (int size : {1, 2, 255, 256, 1000}) {
            QByteArray data(size, Qt::Uninitialized);
            for (char& byte : data)
                byte = char(random.bounded(256));
            QCOMPARE(morvik::crc16Modbus(data), bitwiseCrc(data));
        }
    }

    // The table is indexed by key: an entry out of order would name another command.
    void catalogueEntryOfEveryKeyIsThatKey() {
        // The loop relies on the keys being numbered from 0 without gaps and on VersionRead being
        // the highest. A key added behind it is covered only once this bound is moved.
        for (int key = 0; key <= int(CommandKey::VersionRead); ++key)
            QCOMPARE(int(commandCatalogue::entryFor(CommandKey(key)).key), key);
    }

    // In each row the write code is the read code with its first byte raised by one: 80 00 becomes
    // 81 00, and 14 02 becomes 15 02. The second byte stays the same.
    void readsAndWritesPairByTheRule_data() {
        QTest::addColumn<CommandKey>("read");
        QTest::addColumn<CommandKey>("write");
        QTest::addColumn<QByteArray>("readCode");
        QTest::addColumn<QByteArray>("writeCode");
        // The codes are given as hex text in wire order and turned into bytes here, so that the
        // rows below stay one line of plain values each.
        const auto row = [](const char* name, CommandKey read, CommandKey write, const char* r,
                            const char* w) {
            QTest::newRow(name) << read << write << hex(r) << hex(w);
        };
        row("target time", CommandKey::TargetTimeRead, CommandKey::TargetTimeWrite, "8000", "8100");
        row("statistics time", CommandKey::StatisticsTimeRead, CommandKey::StatisticsTimeWrite,
            "8200", "8300");
        row("heartbeat time", CommandKey::HeartbeatTimeRead, CommandKey::HeartbeatTimeWrite, "8400",
            "8500");
        row("sensitivity", CommandKey::SensitivityRead, CommandKey::SensitivityWrite, "1402",
            "1502");
        row("line width", CommandKey::LineWidthRead, CommandKey::LineWidthWrite, "1602", "1702");
        row("shape", CommandKey::ShapeRead, CommandKey::ShapeWrite, "3001", "3101");
        row("profile", CommandKey::ProfileRead, CommandKey::ProfileWrite, "0004", "0104");
        row("cfar", CommandKey::CfarRead, CommandKey::CfarWrite, "0204", "0304");
        row("frame", CommandKey::FrameCfgRead, CommandKey::FrameCfgWrite, "0404", "0504");
    }

    void readsAndWritesPairByTheRule() {
        QFETCH(CommandKey, read);
        QFETCH(CommandKey, write);
        QFETCH(QByteArray, readCode);
        QFETCH(QByteArray, writeCode);
        // The pairing is checked in both directions and by both routes: from key to key through
        // partner, and from code bytes to code bytes through writeCodeOf.
        QCOMPARE(commandCatalogue::codeBytes(read), readCode);
        QCOMPARE(commandCatalogue::codeBytes(write), writeCode);
        QCOMPARE(commandCatalogue::partner(read), OptionalKey(write));
        QCOMPARE(commandCatalogue::partner(write), OptionalKey(read));
        QCOMPARE(commandCatalogue::writeCodeOf(readCode), writeCode);
    }

    void actionsHaveNoPartner() {
        for (CommandKey key : {CommandKey::StopOutput, CommandKey::RestartRadar,
                               CommandKey::ClearCounts, CommandKey::VersionRead})
            QCOMPARE(commandCatalogue::partner(key), OptionalKey());
        QVERIFY(commandCatalogue::writeCodeOf(hex("8100")).isEmpty()); // a write has no write
    }

    // The first bytes of a frame's body have to name its command. For 01 88 and 02 88 the code is
    // shared by several commands and the third byte decides, so the code alone or with an unlisted
    // value gives no key. For a read such as 30 01 the byte that follows is payload and must not
    // disturb the match.
    void commandOfAFrameStart_data() {
        QTest::addColumn<QByteArray>("frameStart");
        QTest::addColumn<OptionalKey>("key");
        QTest::newRow("stop output") << hex("018800") << OptionalKey(CommandKey::StopOutput);
        QTest::newRow("upgrade") << hex("0188ee") << OptionalKey(CommandKey::EnterUpgrade);
        QTest::newRow("restart") << hex("0288ee") << OptionalKey(CommandKey::RestartRadar);
        QTest::newRow("control code alone") << hex("0188") << OptionalKey();
        QTest::newRow("unknown control value") << hex("018805") << OptionalKey();
        QTest::newRow("read with payload") << hex("300102") << OptionalKey(CommandKey::ShapeRead);
        QTest::newRow("version") << hex("0b00") << OptionalKey(CommandKey::VersionRead);
        QTest::newRow("report") << hex("9200") << OptionalKey();
        QTest::newRow("one byte") << hex("80") << OptionalKey();
    }

    void commandOfAFrameStart() {
        QFETCH(QByteArray, frameStart);
        QFETCH(OptionalKey, key);
        // entryOf answers with a null pointer when nothing matches; it is turned into an empty
        // optional so that both outcomes go through the same comparison.
        const CommandEntry* command = commandCatalogue::entryOf(frameStart);
        QCOMPARE(command ? OptionalKey(command->key) : OptionalKey(), key);
        // A found entry must also lead back: the bytes that the catalogue gives for its key have
        // to be a prefix of the bytes looked up. For 30 01 02 that prefix can leave out the
        // payload byte 02.
        if (command)
            QVERIFY(frameStart.startsWith(commandCatalogue::frameStart(command->key)));
    }

    void readsByTheirAnswersCodeAndHexTexts() {
        QCOMPARE(commandCatalogue::readWithCode(0x0004)->floatCount, 14);
        QCOMPARE(commandCatalogue::readWithCode(0x0204)->floatCount, 12);
        QCOMPARE(commandCatalogue::readWithCode(0x0404)->floatCount, 7);
        QCOMPARE(int(commandCatalogue::readWithCode(0x1602)->answer),
                 int(PayloadLayout::NumberAndValue16));
        QVERIFY(!commandCatalogue::readWithCode(0x0104)); // a write
        QVERIFY(!commandCatalogue::readWithCode(0x9200)); // a report
        // The text keeps its leading zero, so it has four digits for this code, and the same four
        // digits lead back to 0x0b00. A text of three digits is not padded but gives 0.
        QCOMPARE(commandCatalogue::hexText(0x0b00), QStringLiteral("0b00"));
        QCOMPARE(commandCatalogue::codeOfHexText(QStringLiteral("0b00")), quint16(0x0b00));
        QCOMPARE(commandCatalogue::codeOfHexText(QStringLiteral("0b0")), quint16(0));
    }

    void builtFrames_data() {
        using P = morvik_Protocol;
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected");

        // The body is 01 88 01, hence the length 03 00. The CRC behind it is 0xC087, sent low byte
        // first as 87 C0.
        QTest::newRow("start output, radar 1")
            << P::frame_startOutput(1) << hex("FF FF 5A A5 01 00 03 00 01 88 01 87 C0");
        // Only the code and payload enter the CRC. A builder that included the address would give
        // radar 0 and radar 1 different last bytes.
        QTest::newRow("start output, radar 0 has the same CRC")
            << P::frame_startOutput(0) << hex("FF FF 5A A5 00 00 03 00 01 88 01 87 C0");
        QTest::newRow("stop output")
            << P::frame_StopOutput(1) << hex("FF FF 5A A5 01 00 03 00 01 88 00 46 00");
        QTest::newRow("upgrade, address little-endian")
            << P::frame_RetoreOrUpGrade(0x1234) << hex("FF FF 5A A5 34 12 03 00 01 88 EE C6 4C");
        QTest::newRow("save parameters")
            << P::frame_saveFac(2) << hex("FF FF 5A A5 02 00 03 00 02 88 00 B6 00");
        QTest::newRow("restart radar 3")
            << P::frame_RetoreRadar(3) << hex("FF FF 5A A5 03 00 03 00 02 88 EE 36 4C");
        QTest::newRow("restore WiFi, highest address")
            << P::frame_RetoreWifi(65535) << hex("FF FF 5A A5 FF FF 03 00 02 88 F0 B6 44");
        QTest::newRow("restore factory values")
            << P::frame_RetoreInitFac(1) << hex("FF FF 5A A5 01 00 03 00 02 88 FC B6 41");
        QTest::newRow("reset RF parameters")
            << P::frame_RetoreRf(1) << hex("FF FF 5A A5 01 00 03 00 02 88 FD 77 81");
        QTest::newRow("read target report period")
            << P::frame_getTime(1, "tar") << hex("FF FF 5A A5 01 00 02 00 80 00 60 70");
        QTest::newRow("read statistics report period")
            << P::frame_getTime(1, "sta") << hex("FF FF 5A A5 01 00 02 00 82 00 61 10");
        // The period code is 1000 + 5 for five seconds: 1005 is 0x03ED and goes out as ED 03. The
        // next row does the same with 2001, 0x07D1, for one minute.
        QTest::newRow("write 5 s as target report period")
            << P::frame_setTime(1, "tar", 1005) << hex("FF FF 5A A5 01 00 04 00 81 00 ED 03 25 49");
        QTest::newRow("write 1 min as statistics report period")
            << P::frame_setTime(1, "sta", 2001) << hex("FF FF 5A A5 01 00 04 00 83 00 D1 07 34 32");
        QTest::newRow("read sensitivity")
            << P::frame_getSensitivity(1) << hex("FF FF 5A A5 01 00 02 00 14 02 8F 71");
        QTest::newRow("write sensitivity")
            << P::frame_setSensitivity(1, 4) << hex("FF FF 5A A5 01 00 04 00 15 02 04 00 A7 28");
        QTest::newRow("read area 5")
            << P::frame_area(1, 5) << hex("FF FF 5A A5 01 00 03 00 30 01 05 B0 5C");
        // The length is 0x14, or 20: two code bytes, one for the number, one for the type, and
        // four points of four bytes. A line fills only two of the points. Each coordinate is a
        // signed little-endian 16-bit value, so -15 becomes F1 FF.
        QTest::newRow("trigger line 2, number before type, P3 and P4 zero")
            << P::frame_setArea(1, 1, 2, {QPoint(10, 25), QPoint(-15, 30)})
            << hex("FF FF 5A A5 01 00 14 00 31 01 02 01 0A 00 19 00 F1 FF 1E 00"
                   " 00 00 00 00 00 00 00 00 E2 21");
        // The extremes -32768 and 32767 become 00 80 and FF 7F. The rows with 32768 and -32769
        // further down lie one step beyond them and must be refused.
        QTest::newRow("area with four points at the int16 limits")
            << P::frame_setArea(
                   7, 2, 0, {QPoint(-32768, 32767), QPoint(-1, 0), QPoint(100, -200), QPoint(5, 6)})
            << hex("FF FF 5A A5 07 00 14 00 31 01 00 02 00 80 FF 7F FF FF 00 00"
                   " 64 00 38 FF 05 00 06 00 64 1B");
        QTest::newRow("type 0 without points")
            << P::frame_setArea(1, 0, 3, {})
            << hex("FF FF 5A A5 01 00 14 00 31 01 03 00 00 00 00 00 00 00 00 00"
                   " 00 00 00 00 00 00 00 00 91 86");
        // Passing two zero points and passing none at all must give the same frame for type 0, so
        // the expected bytes equal those of the row above.
        QTest::newRow("type 0 with two zero points")
            << P::frame_setArea(1, 0, 3, {QPoint(), QPoint()})
            << hex("FF FF 5A A5 01 00 14 00 31 01 03 00 00 00 00 00 00 00 00 00"
                   " 00 00 00 00 00 00 00 00 91 86");
        QTest::newRow("clear one count")
            << P::frame_SetAreaClear(1, 4) << hex("FF FF 5A A5 01 00 03 00 11 80 04 41 C6");
        QTest::newRow("clear all counts")
            << P::frame_SetAllClear(1) << hex("FF FF 5A A5 01 00 02 00 12 80 0C B0");
        QTest::newRow("read version")
            << P::frame_getVersion(1) << hex("FF FF 5A A5 01 00 02 00 0B 00 06 80");
        QTest::newRow("read line width")
            << P::frame_getLineWidth(1, 3) << hex("FF FF 5A A5 01 00 03 00 16 02 03 D1 65");
        // The line number takes one byte and the width two, 02 and then 05 00, which makes the
        // length 5.
        QTest::newRow("write line width 5 dm of line 2")
            << P::frame_setLineWidth(1, 2, 5)
            << hex("FF FF 5A A5 01 00 05 00 17 02 02 05 00 F3 2B");
        QTest::newRow("read a factor by its code") << P::frame_ReaedFactor(1, command(0x00, 0x04))
                                                   << hex("FF FF 5A A5 01 00 02 00 00 04 00 73");
        // The caller's code bytes go out in the order given, while the value is little-endian:
        // 1500 is 0x05DC and is sent as DC 05.
        QTest::newRow("write a 16-bit factor")
            << P::frame_set16BitFactor(1, command(0x85, 0x00), 1500)
            << hex("FF FF 5A A5 01 00 04 00 85 00 DC 05 B1 EB");
        QTest::newRow("write a float factor")
            << P::frame_setFloatFactor(1, command(0x01, 0x04), 1.5f)
            << hex("FF FF 5A A5 01 00 06 00 01 04 00 00 C0 3F E0 1A");
        // Three floats of four bytes and the code make 14, or 0x0E. Each float is sent as its IEEE
        // 754 bits with the low byte first: -2.5 is 0xC0200000 and appears as 00 00 20 C0.
        QTest::newRow("write an RF table")
            << P::frame_SetRfFactor(1, command(0x05, 0x04), {1.0f, -2.5f, 0.1f})
            << hex("FF FF 5A A5 01 00 0E 00 05 04 00 00 80 3F 00 00 20 C0 CD CC CC 3D DF AA");
    }

    void builtFrames() {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // Comparing the spaced hex text rather than the raw arrays makes a failure print both
        // frames in a form that can be read against the rows.
        QCOMPARE(built.toHex(' '), expected.toHex(' '));
    }

    void valueOutOfRangeBuildsNothing_data() {
        using P = morvik_Protocol;
        using Build = std::function<QByteArray()>;
        // The rows hold callables instead of finished frames, so that each builder runs inside the
        // test of its own row and a failure is reported under that row's name.
        QTest::addColumn<Build>("build");
        // A line takes exactly two points and an area four. The rows below swap the two lists to
        // get a wrong count for the type.
        const QVector<QPoint> line{QPoint(1, 2), QPoint(3, 4)};
        const QVector<QPoint> area{QPoint(1, 2), QPoint(3, 4), QPoint(5, 6), QPoint(7, 8)};

        QTest::newRow("address -1") << Build([] { return P::frame_startOutput(-1); });
        QTest::newRow("address 65536") << Build([] { return P::frame_getVersion(65536); });
        // The period type is matched with its case: "tar" is accepted in the rows above, "TAR" is
        // not.
        QTest::newRow("unknown period type") << Build([] { return P::frame_getTime(1, "TAR"); });
        QTest::newRow("period code 65536")
            << Build([] { return P::frame_setTime(1, "tar", 65536); });
        QTest::newRow("negative period code")
            << Build([] { return P::frame_setTime(1, "sta", -1); });
        QTest::newRow("sensitivity 65536")
            << Build([] { return P::frame_setSensitivity(1, 65536); });
        QTest::newRow("area number 256") << Build([] { return P::frame_area(1, 256); });
        QTest::newRow("area number -1") << Build([] { return P::frame_SetAreaClear(1, -1); });
        QTest::newRow("geometry type 3") << Build([=] { return P::frame_setArea(1, 3, 0, area); });
        QTest::newRow("area with two points")
            << Build([=] { return P::frame_setArea(1, 2, 0, line); });
        QTest::newRow("line with four points")
            << Build([=] { return P::frame_setArea(1, 1, 0, area); });
        QTest::newRow("line without points") << Build([] { return P::frame_setArea(1, 1, 0, {}); });
        QTest::newRow("coordinate 32768") << Build([] {
            return P::frame_setArea(1, 1, 0, {QPoint(32768, 0), QPoint()});
        });
        QTest::newRow("coordinate -32769") << Build([] {
            return P::frame_setArea(1, 1, 0, {QPoint(), QPoint(0, -32769)});
        });
        QTest::newRow("line width 65536")
            << Build([] { return P::frame_setLineWidth(1, 0, 65536); });
        QTest::newRow("line number 256") << Build([] { return P::frame_getLineWidth(1, 256); });
        QTest::newRow("one-byte command") << Build([] { return P::frame_ReaedFactor(1, "\x80"); });
        // The explicit length 3 keeps the zero byte in the middle; as a plain literal the text
        // would end after \x81 and test a one-byte command again.
        QTest::newRow("three-byte command")
            << Build([] { return P::frame_set16BitFactor(1, QByteArray("\x81\x00\x01", 3), 5); });
        QTest::newRow("16-bit factor 65536")
            << Build([] { return P::frame_set16BitFactor(1, command(0x81, 0), 65536); });
        QTest::newRow("float factor without command")
            << Build([] { return P::frame_setFloatFactor(1, QByteArray(), 1.5f); });
        // The code and 16384 floats need 2 + 4 * 16384 = 65538 bytes, more than the 65535 that the
        // 16-bit length field can express.
        QTest::newRow("RF table longer than the length field") << Build(
            [] { return P::frame_SetRfFactor(1, command(0x01, 0x04), QVector<float>(16384)); });
    }

    void valueOutOfRangeBuildsNothing() {
        QFETCH(std::function<QByteArray()>, build);
        QVERIFY(build().isEmpty());
    }

    void longestRfTableStillFits() {
        const QByteArray frame =
            morvik_Protocol::frame_SetRfFactor(1, command(0x01, 0x04), QVector<float>(16383));
        // The ten bytes are the header, address, length and CRC (4 + 2 + 2 + 2), and two more are
        // the code. The length field counts 2 + 4 * 16383 = 65534, or 0xFFFE, the largest body
        // that whole floats can reach.
        QCOMPARE(frame.size(), 10 + 2 + 4 * 16383);
        QCOMPARE(frame.mid(6, 2), hex("FE FF"));
    }

    void getAreaOrLineQueuesSixReadsInOrder() {
        morvik_Protocol protocol;
        protocol.getAreaOrLine(1);
        const QList<QByteArray> expected{
            hex("FF FF 5A A5 01 00 03 00 30 01 00 70 5F"),
            hex("FF FF 5A A5 01 00 03 00 30 01 01 B1 9F"),
            hex("FF FF 5A A5 01 00 03 00 30 01 02 F1 9E"),
            hex("FF FF 5A A5 01 00 03 00 30 01 03 30 5E"),
            hex("FF FF 5A A5 01 00 03 00 30 01 04 71 9C"),
            hex("FF FF 5A A5 01 00 03 00 30 01 05 B0 5C"),
        };
        QList<QByteArray> queued;
        // takeQueued removes a frame with each call and returns an empty optional at the end,
        // which stops the loop and leaves the queue empty for the check below.
        while (const auto frame = protocol.takeQueued())
            queued.append(*frame);
        QCOMPARE(queued, expected);

        // 70000 does not fit the 16-bit address, so none of the six reads may be queued, not even
        // as an empty frame.
        protocol.getAreaOrLine(70000);
        QVERIFY(!protocol.hasQueued());
    }

    // Each unit has its own thousand codes: ms start from 0, s from 1000, min from 2000, hour from
    // 3000 and day from 4000. So 30 min is 2000 + 30 = 2030. Values run up to 1000; 1001 ms must
    // be refused because code 1001 already means 1 s. Zero is code 0 whatever the unit.
    void reportTimeCode_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<OptionalCode>("code");
        QTest::newRow("0 ms") << 0 << "ms" << OptionalCode(0);
        QTest::newRow("0 days") << 0 << "day" << OptionalCode(0);
        QTest::newRow("1 ms") << 1 << "ms" << OptionalCode(1);
        QTest::newRow("1000 ms") << 1000 << "ms" << OptionalCode(1000);
        QTest::newRow("1 s") << 1 << "s" << OptionalCode(1001);
        QTest::newRow("5 s") << 5 << "s" << OptionalCode(1005);
        QTest::newRow("30 min") << 30 << "min" << OptionalCode(2030);
        QTest::newRow("2 hours") << 2 << "hour" << OptionalCode(3002);
        QTest::newRow("1000 days") << 1000 << "day" << OptionalCode(5000);
        QTest::newRow("1001 ms") << 1001 << "ms" << OptionalCode();
        QTest::newRow("-1 s") << -1 << "s" << OptionalCode();
        QTest::newRow("unknown unit") << 5 << "week" << OptionalCode();
    }

    void reportTimeCode() {
        QFETCH(int, value);
        QFETCH(QString, unit);
        QFETCH(OptionalCode, code);
        QCOMPARE(morvik_Protocol::reportTimeCode(value, unit), code);
    }

    // The way back from code to milliseconds. A full thousand belongs to the lower unit: 2000 is
    // 1000 s, and minutes begin with 2001. Code 5000 gives 86400000000 ms, which no longer fits in
    // 32 bits and is why the period is a qint64.
    void reportTimePeriod_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<OptionalPeriod>("periodMs");
        QTest::newRow("zero") << 0 << OptionalPeriod(0);
        QTest::newRow("1000 ms") << 1000 << OptionalPeriod(1000);
        QTest::newRow("1 s") << 1001 << OptionalPeriod(1000);
        QTest::newRow("1000 s") << 2000 << OptionalPeriod(1000000);
        QTest::newRow("1 min") << 2001 << OptionalPeriod(60000);
        QTest::newRow("1 hour") << 3001 << OptionalPeriod(3600000);
        QTest::newRow("1000 days") << 5000 << OptionalPeriod(86400000000LL);
        QTest::newRow("above the table") << 5001 << OptionalPeriod();
        QTest::newRow("highest code") << 65535 << OptionalPeriod();
    }

    void reportTimePeriod() {
        QFETCH(int, code);
        QFETCH(OptionalPeriod, periodMs);
        QCOMPARE(morvik_Protocol::reportTimePeriodMs(quint16(code)), periodMs);
    }

    // Further decimals are cut off toward zero, yet a result that floating point leaves just short
    // of a whole decimetre must still count as whole. 0.3 - 0.1 is slightly below 0.2, and plain
    // truncation of ten times that would give 1 instead of 2. 1.27 has a real remainder and stays
    // 12.
    void metresToDecimetres_data() {
        QTest::addColumn<double>("metres");
        QTest::addColumn<int>("decimetres");
        QTest::newRow("0.3") << 0.3 << 3;
        QTest::newRow("-1.5") << -1.5 << -15;
        QTest::newRow("2.5") << 2.5 << 25;
        QTest::newRow("1.27 truncates") << 1.27 << 12;
        QTest::newRow("-1.27 truncates toward zero") << -1.27 << -12;
        QTest::newRow("2.3") << 2.3 << 23;
        QTest::newRow("0.3 - 0.1 computed just below 0.2") << 0.3 - 0.1 << 2;
        QTest::newRow("2.3 - 0.3 computed just below 2") << 2.3 - 0.3 << 20;
        QTest::newRow("negative, computed just above -0.2") << 0.1 - 0.3 << -2;
        QTest::newRow("-0.05") << -0.05 << 0;
        QTest::newRow("20 m") << 20.0 << 200;
    }

    void metresToDecimetres() {
        QFETCH(double, metres);
        QFETCH(int, decimetres);
        QCOMPARE(morvik_Protocol::metresToDecimetres(metres), decimetres);
    }
};

// The tests need no window system, so a QCoreApplication is enough. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFrameBuilders)
#include "tst_frame_builders.moc"
