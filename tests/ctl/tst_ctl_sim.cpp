// morvik-ctl run as a process against morvik-sim: info over each kind of link, each setter read
// back, a recording checked in its file, and the exit codes with their one-line messages.

#include "busReports.h"
#include "ctlRun.h"
#include "netTestSupport.h"
#include "simProcess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <memory>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

// What info asks of radar 1, as the simulator logs it: its output stopped, the version, the three
// report times, the sensitivity, areas and lines 0 to 5 and their widths, its output started.
QStringList infoCommands() {
    // Gives 6 + 2 * 6 + 1 = 19 entries in the order of sending, with "3001 00" to "3001 05" before
    // "1602 00" to "1602 05". The zero before %2 is fixed text, which holds as long as the numbers
    // have one digit.
    QStringList commands{"0188 00", "0B00", "8000", "8200", "8400", "1402"};
    for (const char* code : {"3001", "1602"}) {
        for (int number = 0; number < 6; ++number)
            commands << QStringLiteral("%1 0%2").arg(QLatin1String(code)).arg(number);
    }
    return commands << QStringLiteral("0188 01");
}

// Gives -1 when the query cannot be prepared, for example because the table is missing, so that
// callers can tell this from an empty table, which gives 0.
int rowCount(sqlite3* database, const char* table) {
    sqlite3_stmt* statement = nullptr;
    // The table's name is joined into the text because an SQL parameter can stand for a value but
    // not for a name. Callers pass literals.
    const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
    if (sqlite3_prepare_v2(database, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    // COUNT(*) yields exactly one row even for an empty table, so one step is enough; anything
    // else is an error. The statement is finalized before the return, as the database cannot be
    // closed properly while it is open.
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

} // namespace

// Most tests follow one pattern: start the simulator, run the tool to its end, then check exit
// code, standard output and error lines, and last the simulator's log of received commands. The
// log is polled, because it comes from another process. Each data row gets a fresh simulator with
// factory settings and a fresh directory, so rows do not depend on their order.
class tst_ctl_sim : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void infoJsonOverEachLink_data();
    void infoJsonOverEachLink();
    void infoAsText();
    void settersAreReadBack_data();
    void settersAreReadBack();
    void recordWritesTheRunDatabase();
    void recordKeepsTheReportsOfRadarsOnOneLineApart();
    void refusedAndUnansweredRequests_data();
    void refusedAndUnansweredRequests();
    void usageErrorsExitWithTwo_data();
    void usageErrorsExitWithTwo();
    void unreachableLinksExitWithThree_data();
    void unreachableLinksExitWithThree();
    void radarThatLeavesEndsTheCommand_data();
    void radarThatLeavesEndsTheCommand();
    void helpListsEveryCommand();

private:
    // Starts the simulated radar listening for a TCP client; its URL for morvik-ctl.
    QString startTcpRadar(const QStringList& options = {});
    // Runs info --json as a separate command, so a value read this way comes from the radar and
    // not from the run that set it.
    QJsonObject infoJson(const QString& url);

    std::unique_ptr<SimProcess> radar;
    std::unique_ptr<QTemporaryDir> workingDirectory;
};

void tst_ctl_sim::init() {
    radar = std::make_unique<SimProcess>();
    workingDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(workingDirectory->isValid());
}

// The pseudo-terminal's link and the databases lie in the working directory, so the radar is ended
// before the directory is removed.
void tst_ctl_sim::cleanup() {
    radar.reset();
    workingDirectory.reset();
}

// Adds the caller's options after the listening address. An empty string means that the simulator
// did not start; tests check for it before they use the URL.
QString tst_ctl_sim::startTcpRadar(const QStringList& options) {
    if (!radar->start(QStringList{QStringLiteral("--tcp-listen"), kLoopback + ":0"} + options))
        return QString();
    return QStringLiteral("tcp://") + loopbackText(radar->port());
}

QJsonObject tst_ctl_sim::infoJson(const QString& url) {
    const CtlRun run = runCtl(
        {QStringLiteral("--connect"), url, QStringLiteral("info"), QStringLiteral("--json")});
    // A failed run is only logged here, because QVERIFY cannot be used in a function that returns
    // a value. The caller then works with whatever object the output gives, an empty one if there
    // was none, and its own comparison fails.
    if (run.exitCode != 0)
        qWarning("info: %s", qPrintable(failureText(run)));
    return QJsonDocument::fromJson(run.out).object();
}

void tst_ctl_sim::infoJsonOverEachLink_data() {
    QTest::addColumn<QString>("scheme");
    // PORT stands for a free port of the tool's, PATH for the pseudo-terminal's link.
    QTest::addColumn<QStringList>("radarOptions");
    // Whether the radar is there first, or the tool waits for it.
    QTest::addColumn<bool>("radarFirst");
    QTest::addColumn<int>("address");
    // The radar listens on a port of the system's choice, and the tool's URL takes that port from
    // radar->port(); PORT is not used.
    QTest::newRow("tcp") << "tcp" << QStringList{"--tcp-listen", "127.0.0.1:0"} << true << 1;
    // The roles are turned round: the tool listens on PORT and the radar connects to it, so the
    // tool has to be started first.
    QTest::newRow("tcp-server") << "tcp-server" << QStringList{"--tcp-connect", "127.0.0.1:PORT"}
                                << false << 1;
    // The radar's own port is left to the system, and its peer is the tool's port. The tool learns
    // of the radar by hearing from it, so here too the tool comes first.
    QTest::newRow("udp") << "udp"
                         << QStringList{"--udp", "127.0.0.1:0", "--udp-peer", "127.0.0.1:PORT"}
                         << false << 1;
    // Address 3 differs from the default 1, so the row also shows that --address reaches the
    // requests and comes back in the output.
    QTest::newRow("serial pty, radar 3")
        << "serial" << QStringList{"--pty", "PATH", "--address", "3"} << true << 3;
}

// The simulator's factory settings, read over every kind of link; the radar's output is
// stopped for the reads and started again before the tool exits.
void tst_ctl_sim::infoJsonOverEachLink() {
    QFETCH(QString, scheme);
    QFETCH(QStringList, radarOptions);
    QFETCH(bool, radarFirst);
    QFETCH(int, address);
    // A port that is free for TCP may be taken for UDP, so the search follows the scheme. The tcp
    // and serial rows do not use the result.
    const quint16 port = scheme == QLatin1String("udp") ? unusedUdpPort() : unusedTcpPort();
    const QString path = workingDirectory->filePath(QStringLiteral("radar-pty"));
    radarOptions.replaceInStrings(QStringLiteral("PORT"), QString::number(port));
    radarOptions.replaceInStrings(QStringLiteral("PATH"), path);
    // This has to come before the URL is built: with tcp, radar->port() is known only after the
    // start, and with serial, the tool needs a device that it can open.
    if (radarFirst)
        QVERIFY(radar->start(radarOptions));
    const QString url =
        scheme == QLatin1String("serial")
            ? QStringLiteral("serial:") + path
            : scheme + QStringLiteral("://") +
                  loopbackText(scheme == QLatin1String("tcp") ? radar->port() : port);
    QObject owner;
    // runCtl() returns only when the tool has ended. Starting and finishing it in two steps leaves
    // room to start the radar while the tool waits.
    QProcess* ctl =
        startCtl({QStringLiteral("--connect"), url, QStringLiteral("--address"),
                  QString::number(address), QStringLiteral("info"), QStringLiteral("--json")},
                 &owner);
    if (!radarFirst) {
        QVERIFY(ctl->waitForStarted());
        QVERIFY(radar->start(radarOptions));
    }
    const CtlRun run = finishCtl(ctl);
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QVERIFY(run.errorLines.isEmpty());
    // Ending with a newline and holding just one means that the JSON is a single line, which a
    // script can read as one record.
    QVERIFY(run.out.endsWith('\n') && run.out.count('\n') == 1);

    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(json.value("address").toInt(), address);
    QVERIFY(json.value("version").toString().contains(QStringLiteral("3.2.7")));
    // The code joins unit and value: milliseconds stand as they are, seconds add 1000. So 100 is
    // 100 ms, 1001 is 1 s and 1005 is 5 s.
    const QJsonObject times = json.value("reportTimes").toObject();
    QCOMPARE(times.value("targets").toObject(),
             (QJsonObject{{"code", 100}, {"value", 100}, {"unit", "ms"}}));
    QCOMPARE(times.value("statistics").toObject(),
             (QJsonObject{{"code", 1001}, {"value", 1}, {"unit", "s"}}));
    QCOMPARE(times.value("heartbeat").toObject(),
             (QJsonObject{{"code", 1005}, {"value", 5}, {"unit", "s"}}));
    QCOMPARE(json.value("sensitivity").toInt(), 2);
    const QJsonArray zones = json.value("zones").toArray();
    QCOMPARE(zones.size(), 6);
    QCOMPARE(zones[0].toObject(),
             (QJsonObject{{"number", 0},
                          {"type", "area"},
                          {"points", QJsonArray{QJsonArray{-2.5, 2.0}, QJsonArray{2.0, 2.5},
                                                QJsonArray{3.0, 5.5}, QJsonArray{-2.0, 5.0}}},
                          {"widthDm", 5}}));
    QCOMPARE(zones[1].toObject().value("type").toString(), QStringLiteral("line"));
    QCOMPARE(zones[1].toObject().value("points").toArray(),
             (QJsonArray{QJsonArray{-5.0, 7.0}, QJsonArray{5.0, 7.0}}));
    // Shapes 2 to 5 are unused in the factory settings, yet they are still listed, with an empty
    // array of points.
    for (int number = 2; number < 6; ++number) {
        QCOMPARE(zones[number].toObject().value("type").toString(), QStringLiteral("none"));
        QVERIFY(zones[number].toObject().value("points").toArray().isEmpty());
    }
    // The whole log is compared, so an extra request, a different order or a missing start of
    // output at the end all fail.
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), infoCommands(), 10000);
}

void tst_ctl_sim::infoAsText() {
    const QString url = startTcpRadar();
    QVERIFY(!url.isEmpty());
    const CtlRun run = runCtl({QStringLiteral("--connect"), url, QStringLiteral("info")});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    // Splitting at newlines leaves an empty piece after the last one; skipping it makes the 12 a
    // count of lines with text.
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 12);
    QVERIFY(lines.contains(QStringLiteral("statistics report time: 1 s")));
    QVERIFY(lines.contains(QStringLiteral("sensitivity: 2")));
    // The text form shows coordinates with one decimal even where it is zero, as in 2.0.
    QVERIFY(lines.contains(
        QStringLiteral("zone 0: area (-2.5, 2.0) (2.0, 2.5) (3.0, 5.5) (-2.0, 5.0), width 5 dm")));
    QVERIFY(lines.contains(QStringLiteral("zone 1: line (-5.0, 7.0) (5.0, 7.0), width 5 dm")));
}

// The column "before" holds a command that is run first, and "sent" the setter as it appears in
// the simulator's log. A key is a path through the info object, with its parts separated by
// slashes.
void tst_ctl_sim::settersAreReadBack_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("sent");
    // A key of the info object and its expected value; empty when the log alone tells.
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");

    // The value is logged as two bytes, the low one first: 3 becomes 03 00.
    QTest::newRow("sensitivity") << QStringList() << QStringList{"sensitivity", "3"} << "1502 03 00"
                                 << "sensitivity" << 3;
    // 5 s has the code 1000 + 5 = 1005, which is 0x03ed, and so ed 03 with the low byte first.
    QTest::newRow("target report time 5 s")
        << QStringList() << QStringList{"report-time", "targets", "5", "s"} << "8100 ed 03"
        << "reportTimes/targets/code" << 1005;
    // Minutes add 2000: 2 min is 2002, which is 0x07d2, and so d2 07.
    QTest::newRow("statistics report time 2 min")
        << QStringList() << QStringList{"report-time", "statistics", "2", "min"} << "8300 d2 07"
        << "reportTimes/statistics/code" << 2002;
    // Zero is sent as plain 0 whatever the unit, without the amount that the unit would add.
    QTest::newRow("heartbeat 0 day is off")
        << QStringList() << QStringList{"report-time", "heartbeat", "0", "day"} << "8500 00 00"
        << "reportTimes/heartbeat/code" << 0;
    // The sensitivity is first set to 4, because the factory value 2 is also what a fresh
    // simulator has; without that step the row would pass even if the reset did nothing.
    QTest::newRow("factory reset")
        << QStringList{"sensitivity", "4"} << QStringList{"factory-reset", "--yes"} << "0288 fc"
        << "sensitivity" << 2;
    QTest::newRow("save") << QStringList() << QStringList{"save"} << "0288 00" << QString() << 0;
    QTest::newRow("wifi restore") << QStringList() << QStringList{"wifi-restore"} << "0288 f0"
                                  << QString() << 0;
    QTest::newRow("restart") << QStringList() << QStringList{"restart"} << "0288 ee" << QString()
                             << 0;
}

// Each setter is sent as the console sends it, between a stop and a start of output, and is
// accepted; where the radar can tell, info reads the new value back.
void tst_ctl_sim::settersAreReadBack() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, command);
    QFETCH(QString, sent);
    QFETCH(QString, key);
    QFETCH(int, value);
    const QString url = startTcpRadar();
    QVERIFY(!url.isEmpty());
    const QStringList connect{QStringLiteral("--connect"), url};
    if (!before.isEmpty())
        QCOMPARE(runCtl(connect + before).exitCode, 0);

    const CtlRun run = runCtl(connect + command);
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].startsWith(QStringLiteral("radar 1 accepted")),
             qPrintable(run.errorLines[0]));
    // Gives the logged command that stands "step" places from the setter, -1 for the one before
    // and 1 for the one after. An unlogged setter or a place outside the list gives an empty
    // string, so the polling below goes on until the entry arrives.
    const auto commandAfterRequest = [this, &sent](int step) {
        const QStringList commands = radar->receivedCommands();
        return commands.contains(sent) ? commands.value(commands.indexOf(sent) + step) : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(commandAfterRequest(-1), QStringLiteral("0188 00"), 10000);
    // The start of output after the request; a restarting radar hears nothing for 2 s.
    if (sent != QLatin1String("0288 ee"))
        QTRY_COMPARE_WITH_TIMEOUT(commandAfterRequest(1), QStringLiteral("0188 01"), 10000);
    // Save, wifi-restore and restart change nothing that info shows, so for them the log has to be
    // enough.
    if (key.isEmpty())
        return;
    // Walks down one level for each part: reportTimes, then targets, then code. A missing part
    // gives an undefined value, and the walk goes on with empty objects until toInt(-1) returns
    // -1. That keeps a missing heartbeat code apart from the expected 0.
    QJsonValue found = infoJson(url);
    for (const QString& part : key.split('/'))
        found = found.toObject().value(part);
    QCOMPARE(found.toInt(-1), value);
}

// Records twice from the same radar, once for a fixed time into a named file and once until
// interrupted, and then puts both databases through the same checks.
void tst_ctl_sim::recordWritesTheRunDatabase() {
    const QString url = startTcpRadar();
    QVERIFY(!url.isEmpty());
    const QString timed = workingDirectory->filePath(QStringLiteral("timed.db"));
    const CtlRun run =
        runCtl({QStringLiteral("--connect"), url, QStringLiteral("record"),
                QStringLiteral("--seconds"), QStringLiteral("3"), QStringLiteral("--db"), timed});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    // Standard output holds the path of the database and nothing else, so a script can use it
    // directly; the summary goes to the error output.
    QCOMPARE(run.out, timed.toUtf8() + '\n');
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY(run.errorLines[0].startsWith(QStringLiteral("recorded ")));

    // Without --seconds it records until SIGINT, into a file named as the console's.
    QProcess ctl;
    // Without --db the tool chooses the file's name itself. Running it in the scratch directory
    // keeps that file out of the directory the test was started from.
    ctl.setWorkingDirectory(workingDirectory->path());
    ctl.start(QStringLiteral(MORVIK_CTL_EXECUTABLE),
              {QStringLiteral("--connect"), url, QStringLiteral("record")});
    QVERIFY(ctl.waitForStarted());
    // The log still holds the start of output from the timed run, so a second one is needed to
    // show that this run has got as far as recording. An interrupt sent earlier could arrive
    // before there is anything to record.
    QTRY_VERIFY_WITH_TIMEOUT(radar->logLinesWith(QStringLiteral("0188 01")) >= 2, 10000);
    QTest::qWait(1500); // a statistics report comes every second
    // Process id 0 would signal this test's whole process group.
    QVERIFY(ctl.state() == QProcess::Running && ctl.processId() > 0);
    ::kill(pid_t(ctl.processId()), SIGINT);
    const CtlRun interrupted = finishCtl(&ctl);
    QVERIFY2(interrupted.exitCode == 0, qPrintable(failureText(interrupted)));
    const QString named = QString::fromUtf8(interrupted.out).trimmed();
    // The name is four digits, five groups of two and one of six, joined by dots, then a space and
    // "data.db". The slash in front requires a path with a directory, since the file is opened
    // below under the name as printed.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(/\d{4}(\.\d{2}){5}\.\d{6} data\.db$)"))
                 .match(named)
                 .hasMatch(),
             qPrintable(named));

    for (const QString& file : {timed, named}) {
        sqlite3* database = nullptr;
        // Read-only mode without the create flag makes a missing file an error, where the default
        // mode of SQLite would create an empty database.
        QCOMPARE(
            sqlite3_open_v2(file.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        const int targets = rowCount(database, "TARGET");
        const int areas = rowCount(database, "STATISTICS_AREA");
        const int lines = rowCount(database, "STATISTICS_LINE");
        const int heartbeats = rowCount(database, "BREATH");
        sqlite3_close(database);
        // Heartbeats come every 5 s by factory setting, while the timed run lasts 3 s, so zero
        // rows are allowed and only -1, a failed query, is refused. Statistics come every second,
        // so their tables must have rows.
        QVERIFY2(targets > 0 && areas > 0 && lines > 0 && heartbeats >= 0,
                 qPrintable(QStringLiteral("%1: %2 targets, %3 area rows, %4 line rows")
                                .arg(file)
                                .arg(targets)
                                .arg(areas)
                                .arg(lines)));
    }
}

// Three radars on one serial line, 20 reports a second each, all with the same stream numbers:
// every recorded report is the rows of one radar under one number.
void tst_ctl_sim::recordKeepsTheReportsOfRadarsOnOneLineApart() {
    constexpr int kRadars = 3;
    constexpr int kSeconds = 4;
    const QString path = workingDirectory->filePath(QStringLiteral("radar-pty"));
    // A period of 50 ms gives 1000 / 50 = 20 reports a second, the figure that the last check of
    // this test counts with. The addresses 1-3 must match kRadars.
    QVERIFY(radar->start({QStringLiteral("--pty"), path, QStringLiteral("--address"),
                          QStringLiteral("1-3"), QStringLiteral("--people"), QStringLiteral("20"),
                          QStringLiteral("--max-rows-per-frame"), QStringLiteral("8"),
                          QStringLiteral("--same-stream-numbers"),
                          QStringLiteral("--target-period"), QStringLiteral("50")}));
    const QString file = workingDirectory->filePath(QStringLiteral("bus.db"));
    const CtlRun run = runCtl({QStringLiteral("--connect"), QStringLiteral("serial:") + path,
                               QStringLiteral("record"), QStringLiteral("--seconds"),
                               QString::number(kSeconds), QStringLiteral("--db"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));

    // All three radars must be in the file; with only one recorded, the check for joined reports
    // would have nothing to tell apart.
    QCOMPARE(queryDatabase(file, QStringLiteral("SELECT COUNT(DISTINCT ADDRESS) FROM TARGET")),
             QString::number(kRadars));
    QCOMPARE(joinedReports(file), 0);
    // The radars did send the same numbers: most of a second's worth came from all three.
    const int shared = numbersOfEveryRadar(file, kRadars);
    // Four seconds at 20 reports a second give about 80 numbers, and half of them, 40, must have
    // come from all the radars. The margin allows for a slow start or a loaded machine. Without
    // shared numbers, the zero above would prove nothing.
    QVERIFY2(shared >= 20 * kSeconds / 2, qPrintable(QString::number(shared)));
}

void tst_ctl_sim::refusedAndUnansweredRequests_data() {
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // What the radar heard: a refusal does not end the burst, a request given up does; either
    // way the start of output comes last, so that the radar does not stay silent.
    QTest::addColumn<QStringList>("heard");

    // A refusal is an answer, so the exit code is 1; the rows with no answer expect 3.
    QTest::newRow("refused setter")
        << QStringList{"--refuse", "1502"} << QStringList{"sensitivity", "3"} << 1
        << "morvik-ctl: the radar refused 1502 03 (sensitivity 3)"
        << QStringList{"0188 00", "1502 03 00", "0188 01"};
    // 1402 is the sixth of the 19 commands. The reads after it are still sent, so the log is the
    // same as for a successful info, but nothing is printed on standard output.
    QTest::newRow("refused read") << QStringList{"--refuse", "1402"}
                                  << QStringList{"info", "--json"} << 1
                                  << "morvik-ctl: the radar refused 1402 (info)" << infoCommands();
    // The stop of output is already left unanswered, so the save itself (0288 00) is not sent and
    // does not appear in the log.
    QTest::newRow("silent radar") << QStringList{"--drop-replies", "1"} << QStringList{"save"} << 3
                                  << "morvik-ctl: the radar did not answer 0188 00 (the save)"
                                  << QStringList{"0188 00", "0188 01"};
    // The simulator has address 1. It logs the requests meant for address 2 but does not answer
    // them, so to the tool this looks the same as a silent radar.
    QTest::newRow("no radar at that address")
        << QStringList() << QStringList{"--address", "2", "info"} << 3
        << "morvik-ctl: the radar did not answer 0188 00 (info)"
        << QStringList{"0188 00", "0188 01"};
}

void tst_ctl_sim::refusedAndUnansweredRequests() {
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QStringList, heard);
    const QString url = startTcpRadar(simOptions);
    QVERIFY(!url.isEmpty());
    // The link goes in front of the row's words, so a row may begin with a global option, as the
    // one with --address 2 does.
    const CtlRun run = runCtl(QStringList{QStringLiteral("--connect"), url} + command);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines, QStringList{message});
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), heard, 10000);
}

void tst_ctl_sim::usageErrorsExitWithTwo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // No simulator runs in this test. The errors have to be found before the link is tried; a link
    // that failed to open would end with 3 instead of 2.
    const QString tcp = QStringLiteral("tcp://127.0.0.1:4080");
    QTest::newRow("no command") << QStringList{"--connect", tcp} << "no command given";
    QTest::newRow("unknown command")
        << QStringList{"--connect", tcp, "reboot"} << "unknown command \"reboot\"";
    // The option is misspelt on purpose; the message names it without its dashes.
    QTest::newRow("unknown option")
        << QStringList{"--conect", tcp, "info"} << "Unknown option 'conect'";
    QTest::newRow("no link") << QStringList{"info"} << "info needs --connect URL";
    QTest::newRow("bad url") << QStringList{"--connect", "ftp://127.0.0.1:21", "info"}
                             << "unknown kind of link";
    // There is no --connect here either, yet the message is about the address: the range is
    // checked before the missing link is reported.
    QTest::newRow("address out of range") << QStringList{"--address", "65536", "info"}
                                          << "--address must be a whole number from 0 to 65535";
    QTest::newRow("reset without yes") << QStringList{"--connect", tcp, "factory-reset"}
                                       << "factory-reset: the factory reset cannot be undone";
    QTest::newRow("sensitivity too high") << QStringList{"--connect", tcp, "sensitivity", "5"}
                                          << "the sensitivity must be a whole number from 0 to 4";
    QTest::newRow("unknown unit") << QStringList{"--connect", tcp, "report-time",
                                                 "targets",   "5", "weeks"}
                                  << "the unit is ms, s, min, hour or day, not \"weeks\"";
    QTest::newRow("unknown report")
        << QStringList{"--connect", tcp, "report-time", "people", "5", "s"}
        << "the report is targets, statistics or heartbeat";
    // 1001 is the first value above the limit.
    QTest::newRow("value too large")
        << QStringList{"--connect", tcp, "report-time", "targets", "1001", "ms"}
        << "the value must be a whole number from 0 to 1000";
    // The directory is checked before connecting, so a recording that could not be written does
    // not disturb the radar.
    QTest::newRow("record into a missing directory")
        << QStringList{"--connect", tcp, "record", "--db", "/nonexistent/run.db"}
        << "no directory /nonexistent";
}

void tst_ctl_sim::usageErrorsExitWithTwo() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CtlRun run = runCtl(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // Exactly one line is required, but only a part of its text is compared, so the rows can name
    // the telling words and leave the rest of the message free.
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].startsWith(QStringLiteral("morvik-ctl: ")) &&
                 run.errorLines[0].contains(message),
             qPrintable(run.errorLines[0]));
}

void tst_ctl_sim::unreachableLinksExitWithThree_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");

    // The port differs from run to run, so the expected text stops at the colon before it.
    QTest::newRow("nothing listening")
        << "tcp://" + loopbackText(unusedTcpPort()) << "TCP Client 127.0.0.1:";
    // The 1 s in this reason and the next is the --timeout 1 that the test passes.
    QTest::newRow("no radar connects")
        << "tcp-server://" + loopbackText(unusedTcpPort()) << "no radar connected within 1 s";
    QTest::newRow("no peer heard")
        << "udp://" + loopbackText(unusedUdpPort()) << "no radar heard within 1 s";
    QTest::newRow("no serial device") << "serial:/dev/nonexistent-radar"
                                      << "";
}

void tst_ctl_sim::unreachableLinksExitWithThree() {
    QFETCH(QString, url);
    QFETCH(QString, reason);
    const CtlRun run = runCtl({QStringLiteral("--connect"), url, QStringLiteral("--timeout"),
                               QStringLiteral("1"), QStringLiteral("info")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines.size(), 1);
    const QString line = run.errorLines[0];
    QVERIFY2(line.startsWith(QStringLiteral("morvik-ctl: cannot open ") + url + ": ") &&
                 line.contains(reason),
             qPrintable(line));
}

void tst_ctl_sim::radarThatLeavesEndsTheCommand_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QString>("line");
    // The pattern leaves the port open, because the radar connects from one that the system picks.
    QTest::newRow("client of the tool's TCP server")
        << false << R"(^morvik-ctl: the radar at 127\.0\.0\.1:\d+ has gone$)";
    QTest::newRow("serial device") << true << "^morvik-ctl: the serial device went away$";
}

// A radar that goes away, a TCP-server client or the device of a serial port, ends the command
// with 3 at once.
void tst_ctl_sim::radarThatLeavesEndsTheCommand() {
    QFETCH(bool, serial);
    QFETCH(QString, line);
    constexpr int kEndedMs = 10000; // the tool ends within 2 s; a loaded machine gets more
    const quint16 port = unusedTcpPort();
    const QString path = workingDirectory->filePath(QStringLiteral("radar-pty"));
    // A serial device has to exist before the tool opens it, whereas a TCP client can connect only
    // once the tool listens. That is why the radar is started at two different places, depending
    // on the row.
    if (serial)
        QVERIFY(radar->start({QStringLiteral("--pty"), path}));
    QObject owner;
    QProcess* ctl = startCtl({QStringLiteral("--connect"),
                              serial ? QStringLiteral("serial:") + path
                                     : QStringLiteral("tcp-server://") + loopbackText(port),
                              QStringLiteral("record"), QStringLiteral("--db"),
                              workingDirectory->filePath(QStringLiteral("run.db"))},
                             &owner);
    QVERIFY(ctl->waitForStarted());
    if (!serial)
        QVERIFY(radar->start({QStringLiteral("--tcp-connect"), loopbackText(port)}));
    // The start of output in the log shows that the link is up and the recording has begun.
    // Killing the radar before that would test a link that fails to open, which is a different
    // error.
    QTRY_VERIFY_WITH_TIMEOUT(radar->receivedCommands().contains(QStringLiteral("0188 01")), 10000);
    QSignalSpy finished(ctl, &QProcess::finished);
    QElapsedTimer sinceKill;
    QVERIFY(radar->kill());
    sinceKill.start();
    // wait() runs an event loop until the process reports its end, and gives false after 10 s. The
    // time measured is only printed; the limit is what decides.
    QVERIFY2(finished.wait(kEndedMs), "the tool did not end after its radar went away");
    qInfo("ended %lld ms after the radar went away", sinceKill.elapsed());
    // The process has already ended; this collects its exit code and output. Unlike a recording
    // stopped by SIGINT, which exits with 0 and prints its file, this one prints nothing on
    // standard output.
    const CtlRun run = finishCtl(ctl);
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(QRegularExpression(line).match(run.errorLines[0]).hasMatch(),
             qPrintable(run.errorLines[0]));
}

void tst_ctl_sim::helpListsEveryCommand() {
    const CtlRun run = runCtl({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // Each text is looked for right after a newline and two spaces, so it must begin an entry of
    // the list; a mention within a description does not count.
    for (const char* command :
         {"info [--json]", "record [--seconds S] [--db FILE]", "restart", "save",
          "factory-reset --yes", "wifi-restore", "report-time", "sensitivity N"})
        QVERIFY2(run.out.contains(QByteArray("\n  ") + command), command);
}

QTEST_GUILESS_MAIN(tst_ctl_sim)
#include "tst_ctl_sim.moc"
