/*
 * Records built by hand are passed through the JSON and CSV line writers, and the bytes that come
 * out are compared with exact text or parsed again. JSON lines go through a strict parser first,
 * so a broken line shows up as an empty object. Metres and speeds are probed through a single
 * field, vx, both with chosen values and with many random floats. The expected time offsets hold
 * only in the zone set before the first test, and each test makes its own writers, so no writer
 * state passes between tests.
 */
#include "recordLines.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

#include <time.h>

namespace {

// Parses a line that must be exactly one JSON object and its newline.
QJsonObject parsedLine(const QByteArray& line) {
    // A missing final newline or a second one anywhere gives an empty object, so the caller's
    // comparisons fail.
    if (!line.endsWith('\n') || line.count('\n') != 1)
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << error.errorString() << line;
    return document.object();
}

// The milliseconds since the epoch of the console's local time text.
qint64 localMilliseconds(const QString& consoleTime) {
    // The pattern is 23 characters long, so microseconds are cut off before parsing. The text
    // carries no offset and is read in the process's zone.
    return QDateTime::fromString(consoleTime.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
        .toMSecsSinceEpoch();
}

const float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// Rounding to three decimals moves a value by 0.0005 at most; the extra 1e-9 absorbs error in the
// double arithmetic. A null fails, as it is not a number.
bool withinHalfAMillimetre(const QJsonValue& written, float value) {
    return written.isDouble() && std::fabs(written.toDouble() - double(value)) <= 0.0005 + 1e-9;
}

// How a target row's vx comes out in a JSON line.
QByteArray writtenVx(float value) {
    JsonRecordLines writer;
    const QByteArray line = writer.lines(TargetRecord{1, {}, {{0, 0, value, 0, 0, 0}}});
    // The key with its quotes and colon is five characters. The value ends at the next comma,
    // which is there because vy follows vx in the line.
    const int start = line.indexOf("\"vx\":") + 5;
    return line.mid(start, line.indexOf(',', start) - start);
}

} // namespace

class RecordLinesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void targetRecordAsJson();
    void statisticsRecordAsJson();
    void heartbeatAsJson();
    // Qt Test calls the function of the same name ending in _data first, then runs this one once
    // for each row.
    void timeAsIso8601_data();
    void timeAsIso8601();
    void oddTimeTextStaysReadable();
    void recordsAsCsv();
    void metresToTheMillimetre_data();
    void metresToTheMillimetre();
    void everyValueReadsBackToTheMillimetre();
};

void RecordLinesTest::initTestCase() {
    // A zone with summer time, so that the offset of each record's own date is seen.
    qputenv("TZ", "Europe/Berlin");
    // Changing the environment alone need not reach the C library's time functions; this makes
    // them read TZ again.
    tzset();
}

void RecordLinesTest::targetRecordAsJson() {
    // A row is given as stream, id, vx, vy, x, y, while the line puts x and y before the speeds.
    // The second row holds a value that rounds to zero, a large one and a y that is not a number.
    const TargetRecord record{
        7,
        QStringLiteral("2024-03-05 14:07:09.123456"),
        {{17, 3, 0.1f, -0.35f, 1.25f, 4.5f}, {17, 31, 1e-7f, 123456.78f, -19.99f, kNotANumber}}};
    JsonRecordLines writer;
    const QJsonObject line = parsedLine(writer.lines(record));
    QCOMPARE(line.value("type").toString(), QStringLiteral("targets"));
    QCOMPARE(line.value("address").toInt(), 7);
    QCOMPARE(line.value("time").toString(), QStringLiteral("2024-03-05T14:07:09.123+01:00"));
    const QJsonArray rows = line.value("rows").toArray();
    QCOMPARE(rows.size(), record.rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        const TargetRow& expected = record.rows.at(i);
        // QJsonObject sorts its keys, so this checks which keys exist, not the order they were
        // written in.
        QCOMPARE(row.keys(), (QStringList{"id", "stream", "vx", "vy", "x", "y"}));
        QCOMPARE(row.value("stream").toInt(), int(expected.streamNum));
        QCOMPARE(row.value("id").toInt(), int(expected.id));
        QVERIFY(withinHalfAMillimetre(row.value("x"), expected.x));
        // JSON has no form for NaN, so such a coordinate has to arrive as null.
        if (std::isnan(expected.y))
            QVERIFY(row.value("y").isNull());
        else
            QVERIFY(withinHalfAMillimetre(row.value("y"), expected.y));
        QVERIFY(withinHalfAMillimetre(row.value("vx"), expected.vx));
        QVERIFY(withinHalfAMillimetre(row.value("vy"), expected.vy));
    }
    // The raw bytes show what parsing hides: the order of the keys and the short decimals, 0.1 and
    // not 0.100.
    QVERIFY(writer.lines(record).contains("\"x\":1.25,\"y\":4.5,\"vx\":0.1,\"vy\":-0.35}"));

    const QJsonObject empty = parsedLine(writer.lines(TargetRecord{7, record.time, {}}));
    // A record without rows still gives a line. The type is checked first because toArray() on a
    // missing value would be empty too.
    QVERIFY(empty.value("rows").isArray());
    QVERIFY(empty.value("rows").toArray().isEmpty());
}

void RecordLinesTest::statisticsRecordAsJson() {
    // A row is stream, type, number and two counters. Type 2 is an area, whose count is the first
    // counter; for a line the two are ccw and cw. The time ends in 999 microseconds, which must be
    // cut to .000 and not rounded to .001.
    const StaticsRecord record{2,
                               QStringLiteral("2024-07-01 00:00:00.000999"),
                               {{5, 2, 0, 3, 0}, {5, 1, 1, 4000000000u, 12}, {5, 0, 5, 1, 2}}};
    JsonRecordLines writer;
    const QJsonObject line = parsedLine(writer.lines(record));
    QCOMPARE(line.value("type").toString(), QStringLiteral("statistics"));
    QCOMPARE(line.value("address").toInt(), 2);
    QCOMPARE(line.value("time").toString(), QStringLiteral("2024-07-01T00:00:00.000+02:00"));
    const QJsonArray rows = line.value("rows").toArray();
    QCOMPARE(rows.size(), 3);
    const QJsonObject area = rows.at(0).toObject();
    QCOMPARE(area.keys(), (QStringList{"count", "kind", "number", "stream"}));
    QCOMPARE(area.value("kind").toString(), QStringLiteral("area"));
    QCOMPARE(area.value("number").toInt(), 0);
    QCOMPARE(area.value("count").toInt(), 3);
    QCOMPARE(area.value("stream").toInt(), 5);
    const QJsonObject line1 = rows.at(1).toObject();
    QCOMPARE(line1.keys(), (QStringList{"ccw", "cw", "kind", "number", "stream"}));
    QCOMPARE(line1.value("kind").toString(), QStringLiteral("line"));
    QCOMPARE(line1.value("number").toInt(), 1);
    // 4000000000 exceeds a signed 32-bit int, for which toInt() would return its default of 0, so
    // the value is read as a double.
    QCOMPARE(line1.value("ccw").toDouble(), 4000000000.0);
    QCOMPARE(line1.value("cw").toInt(), 12);
    // As the run database files it, a row of any type but an area is a line.
    QCOMPARE(rows.at(2).toObject().value("kind").toString(), QStringLiteral("line"));
}

void RecordLinesTest::heartbeatAsJson() {
    JsonRecordLines writer;
    // The address and the number are the largest 16-bit and 32-bit unsigned values. Rounding
    // .999999 would carry into the next second; cutting keeps 09.999.
    const BreathRecord record{QStringLiteral("2024-03-05 14:07:09.999999"), 65535, 4294967295u};
    const QJsonObject line = parsedLine(writer.lines(record));
    QCOMPARE(line.keys(), (QStringList{"address", "number", "time", "type"}));
    QCOMPARE(line.value("type").toString(), QStringLiteral("heartbeat"));
    QCOMPARE(line.value("address").toInt(), 65535);
    QCOMPARE(line.value("number").toDouble(), 4294967295.0);
    QCOMPARE(line.value("time").toString(), QStringLiteral("2024-03-05T14:07:09.999+01:00"));
}

void RecordLinesTest::timeAsIso8601_data() {
    QTest::addColumn<QString>("consoleTime");
    QTest::addColumn<QString>("iso");
    // Berlin leaves summer time at 03:00 on 27 October 2024 and enters it at 02:00 on 31 March.
    QTest::newRow("microseconds cut to milliseconds") << "2024-10-27 01:59:59.999999"
                                                      << "2024-10-27T01:59:59.999+02:00";
    // Both October rows stay clear of the hour from 02:00 to 03:00, which occurs twice that night
    // and would fit either offset.
    QTest::newRow("the run database's milliseconds") << "2024-10-27 04:00:00.001"
                                                     << "2024-10-27T04:00:00.001+01:00";
    QTest::newRow("first minute of summer time") << "2024-03-31 03:00:00.000000"
                                                 << "2024-03-31T03:00:00.000+02:00";
    QTest::newRow("last minute of winter time") << "2024-03-31 01:59:00.500000"
                                                << "2024-03-31T01:59:00.500+01:00";
}

void RecordLinesTest::timeAsIso8601() {
    QFETCH(QString, consoleTime);
    QFETCH(QString, iso);
    JsonRecordLines writer;
    // The minute before, so that a kept offset of an earlier minute would show.
    writer.lines(BreathRecord{QStringLiteral("2024-01-01 00:00:00.000"), 1, 1});
    // The same writer has just written a January time at +01:00, so an offset carried over would
    // fail the rows that expect +02:00.
    const QString written =
        parsedLine(writer.lines(BreathRecord{consoleTime, 1, 1})).value("time").toString();
    QCOMPARE(written, iso);
    // Read back with its offset, the written text must also name the same instant as the local
    // time, not just look right.
    QCOMPARE(QDateTime::fromString(written, Qt::ISODateWithMs).toMSecsSinceEpoch(),
             localMilliseconds(consoleTime));
}

void RecordLinesTest::oddTimeTextStaysReadable() {
    // A run database may hold any text as a time: it is written as it is, escaped.
    const QString odd = QStringLiteral("t\"\\\n\t\x01 时间 2024-13-01 00:00:00.000");
    JsonRecordLines json;
    // The line break inside the text must be escaped, since parsedLine accepts only the final
    // newline.
    QCOMPARE(parsedLine(json.lines(BreathRecord{odd, 1, 1})).value("time").toString(), odd);
    // This has the length and shape of a real time, but month 13 must make it pass through
    // unchanged.
    const QString impossibleDate = QStringLiteral("2024-13-01 00:00:00.000");
    QCOMPARE(parsedLine(json.lines(BreathRecord{impossibleDate, 1, 1})).value("time").toString(),
             impossibleDate);
    CsvRecordLines csv;
    // A field with a comma or quotes is enclosed in quotes and its inner quotes are doubled, so
    // a,"b" becomes "a,""b""".
    QCOMPARE(csv.lines(BreathRecord{QStringLiteral("a,\"b\""), 1, 9}),
             QByteArray("heartbeat,1,\"a,\"\"b\"\"\",,,,,,,,9,,,\n"));
}

void RecordLinesTest::recordsAsCsv() {
    CsvRecordLines writer;
    const QByteArray header = writer.header();
    QCOMPARE(header,
             QByteArray("type,address,time,stream,id,x,y,vx,vy,kind,number,count,ccw,cw\n"));
    const QString time = QStringLiteral("2024-03-05 14:07:09.123456");
    const QByteArray targets = writer.lines(TargetRecord{
        1, time, {{17, 3, 0.1f, -0.35f, 1.25f, 4.5f}, {17, 4, 0, 0, -2, kNotANumber}}});
    // Each target becomes a line of its own, repeating type, address and time. The y that is not a
    // number leaves its column empty.
    QCOMPARE(targets,
             QByteArray("targets,1,2024-03-05T14:07:09.123+01:00,17,3,1.25,4.5,0.1,-0.35,,,,,\n"
                        "targets,1,2024-03-05T14:07:09.123+01:00,17,4,-2,,0,0,,,,,\n"));
    const QByteArray statistics =
        writer.lines(StaticsRecord{1, time, {{5, 2, 0, 3, 0}, {5, 1, 1, 7, 4}}});
    QCOMPARE(statistics,
             QByteArray("statistics,1,2024-03-05T14:07:09.123+01:00,5,,,,,,area,0,3,,\n"
                        "statistics,1,2024-03-05T14:07:09.123+01:00,5,,,,,,line,1,,7,4\n"));
    const QByteArray heartbeat = writer.lines(BreathRecord{time, 1, 12});
    QCOMPARE(heartbeat, QByteArray("heartbeat,1,2024-03-05T14:07:09.123+01:00,,,,,,,,12,,,\n"));
    // Every line has the header's columns.
    const int columns = header.count(',');
    // Splitting leaves an empty piece after the last newline, which is let through. Counting
    // commas works because no field here is quoted.
    for (const QByteArray& line : (targets + statistics + heartbeat).split('\n'))
        QVERIFY(line.isEmpty() || line.count(',') == columns);
    // Unlike JSON, a record without rows gives no CSV line at all.
    QVERIFY(writer.lines(TargetRecord{1, time, {}}).isEmpty());
}

void RecordLinesTest::metresToTheMillimetre_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 3.0f << QByteArray("3");
    QTest::newRow("trailing zeros dropped") << 1.25f << QByteArray("1.25");
    QTest::newRow("float just below a decimal") << 0.1f << QByteArray("0.1");
    QTest::newRow("negative") << -0.35f << QByteArray("-0.35");
    QTest::newRow("three decimals") << -19.999f << QByteArray("-19.999");
    // 0.0625 is exact in binary, so this is a true tie: rounding half to even would give 0.062.
    QTest::newRow("half a millimetre away from zero") << 0.0625f << QByteArray("0.063");
    QTest::newRow("no negative zero") << -0.0004f << QByteArray("0");
    QTest::newRow("below a millimetre") << 1e-7f << QByteArray("0");
    // The nearest float to 123456.78 is 123456.78125, hence the third decimal.
    QTest::newRow("large") << 123456.78f << QByteArray("123456.781");
    QTest::newRow("beyond any room") << 3e38f << QByteArray("3e+38");
}

void RecordLinesTest::metresToTheMillimetre() {
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    QCOMPARE(writtenVx(value), text);
}

void RecordLinesTest::everyValueReadsBackToTheMillimetre() {
    // The fixed seed repeats the same values in every run, so a failure can be reproduced.
    QRandomGenerator random(5);
    for (int i = 0; i < 100000; ++i) {
        quint32 bits = random.generate();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Even rounds take a value from -40 to 40. Odd rounds keep the random bits if below 1e9 in
        // size; the negated comparison also replaces NaN, for which a plain >= would be false.
        if (i % 2 == 0 || !(std::fabs(value) < 1e9f)) // the radar's metres and metres per second
            value = float(random.bounded(80.0) - 40.0);
        const QByteArray written = writtenVx(value);
        bool isNumber = false;
        const double readBack = written.toDouble(&isNumber);
        QVERIFY2(isNumber && std::fabs(readBack - double(value)) <= 0.0005 + 1e-9,
                 qPrintable(QStringLiteral("%1 written as %2")
                                .arg(double(value), 0, 'g', 9)
                                .arg(QString::fromLatin1(written))));
        // Only zeros after a decimal point are refused: 1.250 fails, while 10 passes.
        QVERIFY2(!written.contains('.') || !written.endsWith('0'), written.constData());
    }
}

QTEST_GUILESS_MAIN(RecordLinesTest)
#include "tst_record_lines.moc"
