// morvik-ctl export: a run recorded from morvik-sim, with the tables a run adds later, exported in
// both formats and compared row by row with what the sqlite3 tool reads from the same file; bad
// run databases, files already there and failed writes; and a file exported again and again
// while it is being recorded.

#include "ctlRun.h"
#include "netTestSupport.h"
#include "runDatabaseReader.h"
#include "runExport.h"
#include "runTables.h"
#include "simProcess.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sqlite3.h>

#include <csignal>
#include <memory>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
// A zone with summer time, so that each time's own offset shows.
const QByteArray kZone = "Europe/Berlin";
const QString kStoredTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
const QStringList kTimeColumns{"TIME", "START", "END"};

// A field of an exported row, and what JSON made of it (CSV fields are all Text).
struct Field {
    enum Kind { Text, Number, Null };
    QString text;
    Kind kind = Text;
};
using Rows = QList<QList<Field>>;

// RFC 4180: fields split at commas, lines at CR LF or LF, quoted fields with their quotes doubled.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            rows << (row << field);
            row.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    return rows;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The header and rows of a CSV file, or of a JSON lines file under the keys of the first object.
Rows readExport(const QString& path, QStringList* header) {
    Rows rows;
    const QByteArray content = readFile(path);
    if (path.endsWith(QLatin1String(".csv"))) {
        QList<QStringList> lines = parseCsv(QString::fromUtf8(content));
        *header = lines.value(0);
        for (int i = 1; i < lines.size(); ++i) {
            QList<Field> row;
            for (const QString& text : lines[i])
                row << Field{text, Field::Text};
            rows << row;
        }
        return rows;
    }
    for (const QByteArray& line : content.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (header->isEmpty())
            *header = object.keys(); // sorted: compared as a set below
        QList<Field> row;
        for (const QString& key : *header) {
            const QJsonValue value = object.value(key);
            if (value.isDouble())
                row << Field{QString::number(value.toDouble(), 'g', 17), Field::Number};
            else if (value.isString())
                row << Field{value.toString(), Field::Text};
            else
                row << Field{QString(), Field::Null};
        }
        rows << row;
    }
    return rows;
}

QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), tool.readAllStandardError().constData());
    return tool.readAllStandardOutput();
}

QList<QStringList> sqliteCsv(const QString& database, const char* table) {
    return parseCsv(
        QString::fromUtf8(runTool(QStringLiteral("sqlite3"),
                                  {QStringLiteral("-csv"), QStringLiteral("-header"), database,
                                   QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))})));
}

int sqliteCount(const QString& database, const char* table) {
    return runTool(QStringLiteral("sqlite3"),
                   {database, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))})
        .trimmed()
        .toInt();
}

bool execSql(const QString& database, const QByteArray& sql) {
    sqlite3* connection = nullptr;
    const bool done =
        sqlite3_open(database.toUtf8().constData(), &connection) == SQLITE_OK &&
        sqlite3_exec(connection, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!done)
        qWarning("%s", sqlite3_errmsg(connection));
    sqlite3_close(connection);
    return done;
}

// The exported time read back as the stored local text of the zone it was exported in; empty
// when it is not ISO 8601 with milliseconds and an offset.
QString storedTimeOf(const QString& exported) {
    static const QRegularExpression iso(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)"));
    if (!iso.match(exported).hasMatch())
        return QString();
    return QDateTime::fromString(exported, Qt::ISODateWithMs)
        .toTimeZone(QTimeZone(kZone))
        .toString(kStoredTimeFormat);
}

// Whether an exported field holds what the sqlite3 tool shows: times as the same local time,
// numbers as the same number (the tool shows 15 digits), no value as none, texts as they are.
QString fieldMismatch(const QString& column, const QString& expected, const Field& actual,
                      bool typed) {
    const QString shown =
        QStringLiteral("%1: \"%2\" for \"%3\"").arg(column, actual.text, expected);
    if (expected.isEmpty())
        return (typed ? actual.kind == Field::Null : actual.text.isEmpty()) ? QString() : shown;
    if (kTimeColumns.contains(column))
        return (actual.kind == Field::Text && storedTimeOf(actual.text) == expected) ? QString()
                                                                                     : shown;
    bool isNumber = false;
    const double number = expected.toDouble(&isNumber);
    if (isNumber) {
        bool actualIsNumber = false;
        const double value = actual.text.toDouble(&actualIsNumber);
        const bool same = actualIsNumber && (!typed || actual.kind == Field::Number) &&
                          qAbs(value - number) <= 1e-13 * qMax(1.0, qAbs(number));
        return same ? QString() : shown;
    }
    return (actual.kind == Field::Text && actual.text == expected) ? QString() : shown;
}

} // namespace

class tst_ctl_export : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachTableAsTheSqliteToolReadsIt_data();
    void eachTableAsTheSqliteToolReadsIt();
    void badRunDatabasesAreRefused_data();
    void badRunDatabasesAreRefused();
    void usageErrors_data();
    void usageErrors();
    void nothingIsWrittenOverOrLeftHalf();
    void aFileBeingRecordedExportsOneSnapshotAndLosesNothing();

private:
    QString path(const QString& name) const { return directory.filePath(name); }
    QString startRadar(SimProcess& radar);
    void compareTable(const RunTable& table, const QString& exported);

    QTemporaryDir directory;
    QString run;
};

QString tst_ctl_export::startRadar(SimProcess& radar) {
    if (!radar.start({QStringLiteral("--tcp-listen"), kLoopback + ":0"}))
        return QString();
    return QStringLiteral("tcp://") + loopbackText(radar.port());
}

// One run recorded from the simulator, with a row in each table that a run makes later: a walk
// test across the start of summer time, a configuration whose text needs quoting in CSV, and link
// figures with one unknown.
void tst_ctl_export::initTestCase() {
    qputenv("TZ", kZone);
    QVERIFY(directory.isValid());
    run = path(QStringLiteral("run.db"));
    SimProcess radar;
    const QString url = startRadar(radar);
    QVERIFY(!url.isEmpty());
    const CtlRun recorded =
        runCtl({QStringLiteral("--connect"), url, QStringLiteral("record"),
                QStringLiteral("--seconds"), QStringLiteral("6"), QStringLiteral("--db"), run});
    QVERIFY2(recorded.exitCode == 0, qPrintable(failureText(recorded)));
    QByteArray sql;
    for (const char* name :
         {"WALK_TEST", "RADAR_CONFIG", "LINK_HEALTH", "COUNT_CLEAR", "SITE", "SITE_RADAR"})
        sql += createRunTableSql(*findRunTable(name));
    sql += "INSERT INTO WALK_TEST VALUES ('2026-03-29 01:59:59.500', '2026-03-29 03:00:00.250', "
           "1, 1, 'line', 12, 7, 11, 7);"
           "INSERT INTO RADAR_CONFIG VALUES ('2026-12-15 10:00:00.000', 1, "
           "'{\"radar\": {\"address\": 1, \"firmware\": \"V1.2, \"\"beta\"\"\"},' || char(10) || "
           "' \"areas\": []}');"
           "INSERT INTO LINK_HEALTH VALUES ('2026-07-01 12:00:00.125', 1234, 2, NULL, 0);"
           "INSERT INTO COUNT_CLEAR VALUES ('2026-07-01 12:00:01.500', 1, -1);"
           "INSERT INTO SITE VALUES ('Hall B, floor 2', '/etc/morvik/hall-b.json', NULL, NULL, "
           "NULL, NULL);"
           "INSERT INTO SITE_RADAR VALUES (0, 'entrance', 'tcp://192.168.1.21:4080', 1, 3.5, 12, "
           "90, 0);";
    QVERIFY(execSql(run, sql));
    for (const char* table : {"TARGET", "STATISTICS_AREA", "STATISTICS_LINE"})
        QVERIFY2(sqliteCount(run, table) > 0, table);
}

void tst_ctl_export::compareTable(const RunTable& table, const QString& exported) {
    const QList<QStringList> expected = sqliteCsv(run, table.name);
    QStringList header;
    const Rows rows = readExport(exported, &header);
    const bool typed = exported.endsWith(QLatin1String(".jsonl"));
    QStringList expectedHeader = expected.value(0);
    if (typed) // a JSON object's keys come sorted
        std::sort(expectedHeader.begin(), expectedHeader.end());
    QCOMPARE(header, expectedHeader);
    QCOMPARE(rows.size(), expected.size() - 1);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].size(), header.size());
        for (int c = 0; c < header.size(); ++c) {
            const QString mismatch = fieldMismatch(
                header[c], expected[i + 1][expected[0].indexOf(header[c])], rows[i][c], typed);
            QVERIFY2(mismatch.isEmpty(),
                     qPrintable(
                         QStringLiteral("%1 row %2 %3").arg(table.name).arg(i + 1).arg(mismatch)));
        }
    }
}

void tst_ctl_export::eachTableAsTheSqliteToolReadsIt_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("csv") << QStringLiteral("csv") << QStringLiteral(".csv");
    QTest::newRow("jsonl") << QStringLiteral("jsonl") << QStringLiteral(".jsonl");
}

void tst_ctl_export::eachTableAsTheSqliteToolReadsIt() {
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    const QString out = path(QStringLiteral("export-") + format);
    const CtlRun exported = runCtl({QStringLiteral("export"), run, QStringLiteral("--out"), out,
                                    QStringLiteral("--format"), format});
    QVERIFY2(exported.exitCode == 0, qPrintable(failureText(exported)));
    QVERIFY(exported.errorLines.isEmpty());
    QStringList files;
    for (const RunTable& table : runTables())
        files << QDir(out).filePath(QLatin1String(table.name) + suffix);
    QCOMPARE(QString::fromUtf8(exported.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), files);
    for (const RunTable& table : runTables())
        compareTable(table, QDir(out).filePath(QLatin1String(table.name) + suffix));
}

void tst_ctl_export::badRunDatabasesAreRefused_data() {
    QTest::addColumn<QByteArray>("content"); // the file's bytes; none: no file
    QTest::addColumn<QString>("sql");        // made by the sqlite3 tool instead
    QTest::addColumn<QString>("reason");
    const QString reportTables = QStringLiteral(
        "CREATE TABLE TARGET (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, ID NUMERIC, "
        "X NUMERIC, Y NUMERIC, VX NUMERIC, VY NUMERIC);"
        "CREATE TABLE STATISTICS_AREA (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, "
        "TYPE NUMERIC, ID NUMERIC, COUNT NUMERIC);"
        "CREATE TABLE STATISTICS_LINE (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, "
        "TYPE NUMERIC, ID NUMERIC, ANTICLOCKWISE NUMERIC, CLOCKWISE NUMERIC);"
        "CREATE TABLE BREATH (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC);");
    QTest::newRow("missing file") << QByteArray() << QString()
                                  << QStringLiteral("unable to open database file");
    QTest::newRow("text file") << QByteArray("TIME,ADDRESS\n2024-03-05 14:07:09.123,1\n")
                               << QString() << QStringLiteral("file is not a database");
    QTest::newRow("empty SQLite file")
        << QByteArray("") << QString() << QStringLiteral("not a run database (no table TARGET)");
    QString withoutLines = reportTables;
    withoutLines.remove(QRegularExpression(QStringLiteral("CREATE TABLE STATISTICS_LINE [^;]*;")));
    QTest::newRow("table missing")
        << QByteArray() << withoutLines
        << QStringLiteral("not a run database (no table STATISTICS_LINE)");
    QTest::newRow("column renamed")
        << QByteArray()
        << QString(reportTables)
               .replace(QStringLiteral(" X NUMERIC"), QStringLiteral(" XPOS NUMERIC"))
        << QStringLiteral("not a run database (table TARGET has columns "
                          "TIME,ADDRESS,STREAMNUM,ID,XPOS,Y,VX,VY, not "
                          "TIME,ADDRESS,STREAMNUM,ID,X,Y,VX,VY)");
    QTest::newRow("later table with other columns")
        << QByteArray()
        << reportTables + QStringLiteral("CREATE TABLE LINK_HEALTH (TIME TEXT, REPORTS NUMERIC);")
        << QStringLiteral("not a run database (table LINK_HEALTH has columns TIME,REPORTS, not "
                          "TIME,REPORTS,CRC_FAILURES,RESYNCS,RECONNECTIONS)");
}

void tst_ctl_export::badRunDatabasesAreRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, sql);
    QFETCH(QString, reason);
    const QString database = path(QStringLiteral("bad-%1.db").arg(QTest::currentDataTag()));
    if (!sql.isEmpty()) {
        runTool(QStringLiteral("sqlite3"), {database, sql});
    } else if (!content.isNull()) {
        QFile file(database);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString out = path(QStringLiteral("bad-out"));
    const CtlRun refused =
        runCtl({QStringLiteral("export"), database, QStringLiteral("--out"), out});
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.out, QByteArray());
    QCOMPARE(refused.errorLines,
             QStringList{QStringLiteral("morvik-ctl: %1: %2").arg(database, reason)});
    QVERIFY(!QFileInfo::exists(out));
}

void tst_ctl_export::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("no database") << QStringList{"--out", "x"}
                                 << QStringLiteral(
                                        "takes one run database: export RUN.db --out DIR");
    QTest::newRow("no --out") << QStringList{"run.db"} << QStringLiteral("needs --out DIR");
    QTest::newRow("unknown format") << QStringList{"run.db", "--out", "x", "--format", "xml"}
                                    << QStringLiteral("--format is csv or jsonl, not \"xml\"");
}

void tst_ctl_export::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const CtlRun refused = runCtl(QStringList{QStringLiteral("export")} + arguments);
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.errorLines, QStringList{QStringLiteral("morvik-ctl: export: ") + error});
}

void tst_ctl_export::nothingIsWrittenOverOrLeftHalf() {
    const QString out = path(QStringLiteral("kept"));
    const QString target = QDir(out).filePath(QStringLiteral("TARGET.csv"));
    const QStringList exportInto{QStringLiteral("export"), run, QStringLiteral("--out"), out};
    QCOMPARE(runCtl(exportInto).exitCode, 0);
    const QByteArray first = readFile(target);
    const QString health = QDir(out).filePath(QStringLiteral("LINK_HEALTH.csv"));
    const QByteArray firstHealth = readFile(health);
    QVERIFY(!firstHealth.isEmpty());

    // Again into the same directory, with a row more: refused before anything is written.
    QVERIFY(execSql(run, "INSERT INTO LINK_HEALTH VALUES ('2026-07-01 12:00:01.000', 1, 0, 0, 0)"));
    const CtlRun again = runCtl(exportInto);
    QCOMPARE(again.exitCode, 2);
    QCOMPARE(again.out, QByteArray());
    QCOMPARE(again.errorLines,
             QStringList{QStringLiteral("morvik-ctl: %1 exists: export writes no file over another")
                             .arg(target)});
    QCOMPARE(readFile(target), first);
    QCOMPARE(readFile(health), firstHealth);

    // A directory that cannot be made under a file.
    const QString underFile = target + QStringLiteral("/more");
    const CtlRun unusable =
        runCtl({QStringLiteral("export"), run, QStringLiteral("--out"), underFile});
    QCOMPARE(unusable.exitCode, 2);
    QCOMPARE(unusable.errorLines,
             QStringList{QStringLiteral("morvik-ctl: cannot write into %1: no such directory, "
                                        "and it cannot be made")
                             .arg(underFile)});

    // A write that fails midway (files limited to 4 KiB): no file under any final name.
    QVERIFY2(first.size() > 8192, "the recording is too short to fail the write");
    const QString limited = path(QStringLiteral("limited"));
    QProcess shell;
    shell.start(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("trap '' XFSZ; ulimit -f 4; exec \"$0\" export \"$1\" --out \"$2\""),
         QStringLiteral(MORVIK_CTL_EXECUTABLE), run, limited});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), 1);
    const QStringList errors =
        QString::fromUtf8(shell.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(QStringLiteral("morvik-ctl: cannot write %1: ")
                                      .arg(QDir(limited).filePath(QStringLiteral("TARGET.csv")))),
             qPrintable(errors[0]));
    QCOMPARE(shell.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(limited).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot),
             QStringList());
}

namespace {

// The newest time of an exported table in milliseconds since the epoch (its rows come in the order
// they were recorded, and times need no quotes), or -1 for a table without rows. Only its last
// line is read, so that the loop below spends its time exporting.
qint64 newestTime(const QString& csvFile) {
    const QByteArray content = readFile(csvFile).trimmed();
    const QByteArray lastLine = content.mid(content.lastIndexOf('\n') + 1);
    const QDateTime time = QDateTime::fromString(
        QString::fromLatin1(lastLine.left(lastLine.indexOf(','))), Qt::ISODateWithMs);
    return time.isValid() ? time.toMSecsSinceEpoch() : -1;
}

} // namespace

// The recorder commits every 3 s; the simulator reports targets every 100 ms and statistics
// every second. In one snapshot no statistics or heartbeat row is newer than the newest target
// row by more than a report period; a table read after a later commit would be seconds newer.
// Once stopped, the recorder's file holds every row it counted.
void tst_ctl_export::aFileBeingRecordedExportsOneSnapshotAndLosesNothing() {
    // Four radars of 32 people: the target table grows fast, and reading it takes most of each
    // export.
    SimProcess radar;
    QVERIFY(
        radar.start({QStringLiteral("--tcp-listen"), kLoopback + ":0", QStringLiteral("--address"),
                     QStringLiteral("1-4"), QStringLiteral("--people"), QStringLiteral("32")}));
    const QString url = QStringLiteral("tcp://") + loopbackText(radar.port());
    const QString live = path(QStringLiteral("live.db"));
    QObject owner;
    QProcess* recorder = startCtl(
        {QStringLiteral("--connect"), url, QStringLiteral("record"), QStringLiteral("--db"), live},
        &owner);
    QVERIFY(recorder->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(live) && sqliteCount(live, "TARGET") > 0, 20000);

    constexpr qint64 kSlackMs = 1000;
    QSet<qint64> targetSnapshots;
    QElapsedTimer exporting;
    exporting.start();
    for (int n = 0; exporting.elapsed() < 10000; ++n) {
        const QString out = path(QStringLiteral("live-%1").arg(n));
        const RunExport outcome = exportRunFile(live, out, ExportFormat::Csv);
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.errorText()));
        const qint64 newestTarget = newestTime(QDir(out).filePath(QStringLiteral("TARGET.csv")));
        targetSnapshots << newestTarget;
        for (const char* table : {"STATISTICS_AREA", "STATISTICS_LINE", "BREATH"}) {
            const qint64 newest = newestTime(QDir(out).filePath(QLatin1String(table) + ".csv"));
            QVERIFY2(newest <= newestTarget + kSlackMs,
                     qPrintable(QStringLiteral("export %1: %2 %3 ms newer than TARGET")
                                    .arg(n)
                                    .arg(QLatin1String(table))
                                    .arg(newest - newestTarget)));
        }
        QDir(out).removeRecursively();
        QCoreApplication::processEvents(); // the simulator's log
    }
    QVERIFY2(targetSnapshots.size() >= 3, "the exports did not see the recorder's commits");

    // Stopped while an export reads, longer than a commit waits for a reader: its last commit
    // still keeps every row.
    auto reading = std::make_unique<RunDatabaseReader>();
    QVERIFY2(reading->open(live), qPrintable(reading->errorText()));
    QVERIFY(recorder->processId() > 0); // 0 would signal this test's process group
    ::kill(pid_t(recorder->processId()), SIGINT);
    QTest::qWait(2500); // the export's time, not a wait for something to happen
    QCOMPARE(recorder->state(), QProcess::Running);
    reading.reset();
    const CtlRun recorded = finishCtl(recorder);
    QVERIFY2(recorded.exitCode == 0, qPrintable(failureText(recorded)));
    const QRegularExpressionMatch summary =
        QRegularExpression(
            QStringLiteral(
                R"(^recorded (\d+) target rows, (\d+) statistics rows and (\d+) heartbeats$)"))
            .match(recorded.errorLines.value(0));
    QVERIFY2(summary.hasMatch(), qPrintable(failureText(recorded)));
    QCOMPARE(sqliteCount(live, "TARGET"), summary.captured(1).toInt());
    QCOMPARE(sqliteCount(live, "STATISTICS_AREA") + sqliteCount(live, "STATISTICS_LINE"),
             summary.captured(2).toInt());
    QCOMPARE(sqliteCount(live, "BREATH"), summary.captured(3).toInt());
}

QTEST_MAIN(tst_ctl_export)
#include "tst_ctl_export.moc"
