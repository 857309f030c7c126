// morvik-ctl config against two simulated radars: a configuration carried from one radar to the
// other and verified, the differences with a file, bad files refused before anything is sent,
// and a radar that refuses one write.

#include "ctlRun.h"
#include "simProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A good file: two shapes of the simulator's factory set-up replaced, one added.
const QByteArray kGoodFile = R"({
  "format": "morvik-radar-config",
  "version": 1,
  "radar": {"address": 1, "firmware": "test"},
  "report_times": {
    "targets": {"value": 250, "unit": "ms"},
    "statistics": {"value": 2, "unit": "min"},
    "heartbeat": {"value": 1000, "unit": "ms"}
  },
  "sensitivity": 4,
  "shapes": [
    {"number": 0, "kind": "area", "points": [[-1.5, 2.0], [1.5, 2.0], [1.5, 4.0], [-1.5, 4.0]], "width_dm": 5},
    {"number": 1, "kind": "line", "points": [[-2.0, 3.0], [2.0, 3.0]], "width_dm": 7},
    {"number": 2, "kind": "none"},
    {"number": 3, "kind": "area", "points": [[-4.0, 6.0], [-1.0, 6.0], [-1.0, 9.5], [-4.0, 9.5]], "width_dm": 3},
    {"number": 4, "kind": "none"},
    {"number": 5, "kind": "none"}
  ]
}
)";

// The commands that change a radar's settings.
const QRegularExpression kWriteCommand(QStringLiteral("^(8100|8300|8500|1502|3101|1702|0104|0304|"
                                                      "0504|0288)"));

// Cells are set apart by two or more blanks, so single blanks inside a cell survive: a row with "1
// s" and "1000 ms" gives those two cells whole.
QStringList columns(const QString& line) {
    return line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
}

} // namespace

// Each test starts the simulated radars it needs and runs morvik-ctl against their URLs. It then
// judges by exit code, printed table and the commands that the radar logged.
class tst_ctl_config : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void configurationCarriedToAnotherRadar_data();
    void configurationCarriedToAnotherRadar();
    void diffTableNamesEachDifference();
    void badFilesAreRefusedBeforeAnythingIsSent_data();
    void badFilesAreRefusedBeforeAnythingIsSent();
    void refusedWriteLeavesTheOthersVerified();
    void persistedConfigurationSurvivesARestart();

private:
    // Starts a simulated radar listening for a TCP client; its URL for morvik-ctl.
    static QString startRadar(SimProcess& radar, const QStringList& options = {});
    // Returns the full path, or an empty string if the file could not be written completely.
    QString writeFile(const QString& name, const QByteArray& text) const;
    // An unreadable file gives empty bytes, which then fail the caller's comparison or parse to an
    // empty object.
    static QByteArray readFile(const QString& path);

    std::unique_ptr<SimProcess> radarA;
    std::unique_ptr<SimProcess> radarB;
    std::unique_ptr<QTemporaryDir> directory;
};

// Creates the simulators without starting them, since each test chooses its own options, such as
// --refuse.
void tst_ctl_config::init() {
    radarA = std::make_unique<SimProcess>();
    radarB = std::make_unique<SimProcess>();
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
}

void tst_ctl_config::cleanup() {
    radarA.reset();
    radarB.reset();
    directory.reset();
}

// Port 0 lets the system pick a free port, so that runs side by side do not collide; radar.port()
// tells which one it became. An empty string means that the start failed, and the tests check for
// it.
QString tst_ctl_config::startRadar(SimProcess& radar, const QStringList& options) {
    if (!radar.start(QStringList{QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")} +
                     options))
        return QString();
    return QStringLiteral("tcp://127.0.0.1:%1").arg(radar.port());
}

QString tst_ctl_config::writeFile(const QString& name, const QByteArray& text) const {
    const QString path = directory->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    // The file is closed as the function returns, so its text has been flushed before morvik-ctl
    // is started on it.
    return path;
}

QByteArray tst_ctl_config::readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_ctl_config::configurationCarriedToAnotherRadar_data() {
    QTest::addColumn<bool>("withRf");
    QTest::newRow("settings and shapes") << false;
    QTest::newRow("with the RF tables") << true;
}

// Radar A is set away from its factory values, its configuration saved and applied to radar B,
// which then holds the same as A, read independently.
void tst_ctl_config::configurationCarriedToAnotherRadar() {
    QFETCH(bool, withRf);
    const QString urlA = startRadar(*radarA);
    const QString urlB = startRadar(*radarB);
    QVERIFY(!urlA.isEmpty() && !urlB.isEmpty());
    // Empty without RF, so it can be appended to a command line in both rows and adds nothing in
    // one of them.
    const QStringList rf = withRf ? QStringList{QStringLiteral("--rf")} : QStringList();

    // A: report times and sensitivity by the setters; shapes and an RF value from a file.
    for (const QStringList& setter :
         {QStringList{"report-time", "targets", "250", "ms"},
          QStringList{"report-time", "heartbeat", "2", "min"}, QStringList{"sensitivity", "4"}}) {
        // Each setter is a connection of its own, so the values have to stay in the radar from one
        // run to the next.
        const CtlRun run = runCtl(QStringList{"--connect", urlA} + setter);
        QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    }
    const QString factory = directory->filePath(QStringLiteral("factory.json"));
    // Saved with --rf in both rows, so radar A gets a changed RF value even where the test then
    // carries none. The row without RF thus shows that the difference is left alone.
    QCOMPARE(runCtl({"--connect", urlA, "config", "save", factory, "--rf"}).exitCode, 0);
    QJsonObject edited = QJsonDocument::fromJson(readFile(factory)).object();
    // Qt's JSON containers are values: shapes is a copy, and a change to it reaches the document
    // only through the insert below. The RF table, nested one level deeper, needs two inserts.
    QJsonArray shapes = edited.value("shapes").toArray();
    // Replaced by a two-point line with a width of 12 dm, so the shape that radar B gets has to
    // come from this file.
    shapes[3] = QJsonObject{{"number", 3},
                            {"kind", "line"},
                            {"points", QJsonArray{QJsonArray{-3.5, 8.0}, QJsonArray{3.5, 8.5}}},
                            {"width_dm", 12}};
    edited.insert("shapes", shapes);
    QJsonObject tables = edited.value("rf").toObject();
    QJsonArray frame = tables.value("frame").toArray();
    frame[2] = 32;
    tables.insert("frame", frame);
    edited.insert("rf", tables);
    const QString editedPath = writeFile("edited.json", QJsonDocument(edited).toJson());
    const CtlRun setUp = runCtl({"--connect", urlA, "config", "apply", editedPath, "--rf"});
    QVERIFY2(setUp.exitCode == 0, qPrintable(failureText(setUp)));

    const QString fileA = directory->filePath(QStringLiteral("a.json"));
    const CtlRun save = runCtl(QStringList{"--connect", urlA, "config", "save", fileA} + rf);
    QVERIFY2(save.exitCode == 0, qPrintable(failureText(save)));
    // A successful save prints nothing; the configuration goes to the file alone.
    QVERIFY(save.out.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(readFile(fileA)).object().contains("rf"), withRf);

    const CtlRun apply = runCtl(QStringList{"--connect", urlB, "config", "apply", fileA} + rf);
    QVERIFY2(apply.exitCode == 0, qPrintable(failureText(apply)));
    const QStringList outcomes = QString::fromUtf8(apply.out).split('\n', Qt::SkipEmptyParts);
    // A header, then ten fields: three report times, the sensitivity and six shapes. With the RF
    // tables three more rows follow, so 11 or 14 lines.
    QCOMPARE(outcomes.size(), 1 + 10 + (withRf ? 3 : 0));
    QCOMPARE(columns(outcomes.value(1)), (QStringList{"report_times.targets", "verified"}));
    QCOMPARE(columns(outcomes.value(4)), (QStringList{"sensitivity", "verified"}));
    QCOMPARE(columns(outcomes.value(8)), (QStringList{"shapes[3]", "verified"}));
    if (withRf)
        QCOMPARE(columns(outcomes.value(13)), (QStringList{"rf.frame", "verified"}));
    // Only what differed was written.
    const QStringList heardByB = radarB->receivedCommands();
    // The statistics period was not changed on radar A, so both radars hold the same one and no
    // 8300 may be sent.
    QVERIFY2(heardByB.filter(QRegularExpression("^8300")).isEmpty(),
             qPrintable(heardByB.join(',')));
    // One RF table was edited, so one such command is expected when the tables are carried and
    // none otherwise.
    QCOMPARE(heardByB.filter(QRegularExpression("^0504")).size(), withRf ? 1 : 0);

    // Exit code 0 with no output means that the radar and the file agree. The file decides what is
    // compared here, as --rf is not given.
    const CtlRun diff = runCtl({"--connect", urlB, "config", "diff", fileA});
    QVERIFY2(diff.exitCode == 0, qPrintable(failureText(diff) + diff.out));
    QVERIFY(diff.out.isEmpty());

    const CtlRun infoA = runCtl({"--connect", urlA, "info", "--json"});
    const CtlRun infoB = runCtl({"--connect", urlB, "info", "--json"});
    QCOMPARE(infoB.exitCode, 0);
    // Whole objects are compared, so the radars have to agree in each field that info prints, not
    // just in those set above.
    QCOMPARE(QJsonDocument::fromJson(infoB.out).object(),
             QJsonDocument::fromJson(infoA.out).object());
    if (withRf) {
        // The RF tables are compared through a second save, this time from radar B.
        const QString fileB = directory->filePath(QStringLiteral("b.json"));
        QCOMPARE(runCtl({"--connect", urlB, "config", "save", fileB, "--rf"}).exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(readFile(fileB)).object().value("rf"),
                 QJsonDocument::fromJson(readFile(fileA)).object().value("rf"));
    }
}

// One area, one report time and the sensitivity differ: three rows, radar then file.
void tst_ctl_config::diffTableNamesEachDifference() {
    const QString url = startRadar(*radarA);
    QVERIFY(!url.isEmpty());
    const QString saved = directory->filePath(QStringLiteral("radar.json"));
    QCOMPARE(runCtl({"--connect", url, "config", "save", saved}).exitCode, 0);
    // The edits are plain text replacements and depend on how the tool writes its file. A pattern
    // that is not found changes nothing, and the missing row then fails the line count below.
    QByteArray text = readFile(saved);
    // 1 s and 1000 ms are the same length of time but have to show up as a difference: value and
    // unit are compared as written.
    text.replace(R"("statistics": {"value": 1, "unit": "s"})",
                 R"("statistics": {"value": 1000, "unit": "ms"})");
    text.replace(R"("sensitivity": 2)", R"("sensitivity": 0)");
    // Moves one corner of the area; the table still shows the whole shape on both sides.
    text.replace("[3.0, 5.5]", "[3.0, 6.5]");
    const QString changed = writeFile("changed.json", text);

    const CtlRun run = runCtl({"--connect", url, "config", "diff", changed});
    // Exit code 1 reports differences, as against 0 for none and 2 for a file that was refused.
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(columns(lines[0]), (QStringList{"field", "radar", "file"}));
    QCOMPARE(columns(lines[1]), (QStringList{"report_times.statistics", "1 s", "1000 ms"}));
    QCOMPARE(columns(lines[2]), (QStringList{"sensitivity", "2", "0"}));
    QCOMPARE(columns(lines[3]),
             (QStringList{"shapes[0]", "area (-2.5, 2.0) (2.0, 2.5) (3.0, 5.5) (-2.0, 5.0), 5 dm",
                          "area (-2.5, 2.0) (2.0, 2.5) (3.0, 6.5) (-2.0, 5.0), 5 dm"}));
}

// Each row makes one replacement in kGoodFile and names the single message it has to cause.
void tst_ctl_config::badFilesAreRefusedBeforeAnythingIsSent_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");

    QTest::newRow("syntax") << QByteArray(R"("sensitivity": 4,)")
                            << QByteArray(R"("sensitivity": 4)")
                            << "the file is not JSON: unterminated object at line 11";
    QTest::newRow("unknown key") << QByteArray(R"("sensitivity": 4,)")
                                 << QByteArray(R"("sensitivity": 4, "gain": 3,)")
                                 << "gain: unknown key";
    // The pattern occurs once in the file, at the statistics period; the other two times are in
    // ms.
    QTest::newRow("unit") << QByteArray(R"("unit": "min")") << QByteArray(R"("unit": "minutes")")
                          << R"(report_times.statistics.unit: "minutes" is not one of ms, s, )"
                             R"(min, hour, day)";
    // One above the highest value allowed, 4, which kGoodFile itself uses.
    QTest::newRow("out of range") << QByteArray(R"("sensitivity": 4,)")
                                  << QByteArray(R"("sensitivity": 5,)")
                                  << "sensitivity: 5 is outside 0 to 4";
    QTest::newRow("five points for an area")
        << QByteArray("[-1.5, 4.0]], \"width_dm\": 5")
        << QByteArray("[-1.5, 4.0], [-1.6, 3.0]], \"width_dm\": 5")
        << "shapes[0].points: an area has 4 points, not 5";
    // Swaps the second and third corners. The side from (-1.5, 2.0) to (1.5, 4.0) then crosses the
    // one from (1.5, 2.0) to (-1.5, 4.0) at (0, 3).
    QTest::newRow("self-crossing area")
        << QByteArray("[[-1.5, 2.0], [1.5, 2.0], [1.5, 4.0], [-1.5, 4.0]]")
        << QByteArray("[[-1.5, 2.0], [1.5, 4.0], [1.5, 2.0], [-1.5, 4.0]]")
        << "shapes[0].points: the area crosses or touches itself";
    // The index in the message is the place in the list, 5, while the number refused is the 6
    // written there.
    QTest::newRow("number 6") << QByteArray(R"({"number": 5, "kind": "none"})")
                              << QByteArray(R"({"number": 6, "kind": "none"})")
                              << "shapes[5].number: 6 is outside 0 to 5";
}

// A bad file ends the command with its one message and exit 2; the radar hears nothing.
void tst_ctl_config::badFilesAreRefusedBeforeAnythingIsSent() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    const QString url = startRadar(*radarA);
    QVERIFY(!url.isEmpty());
    QByteArray text = kGoodFile;
    // Guards the table: with a pattern that does not occur, the file would stay good and the row
    // would test something else.
    QVERIFY(text.contains(from));
    const QString path = writeFile("bad.json", text.replace(from, to));

    // Both commands read the file, so both have to refuse it with the same words.
    for (const char* action : {"apply", "diff"}) {
        const CtlRun run = runCtl({"--connect", url, "config", action, path});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.errorLines,
                 QStringList{QStringLiteral("morvik-ctl: config: ") + path + ": " + message});
    }
    // The good file is read, so that the radar's log is known to be coming in.
    const QString good = writeFile("good.json", kGoodFile);
    // Exit code 1 is the expected result: the file is valid but differs from the factory settings
    // the radar still holds.
    QCOMPARE(runCtl({"--connect", url, "config", "diff", good}).exitCode, 1);
    // The log arrives with a delay. Once this command from the later diff is in it, anything sent
    // by the earlier runs would be there too, and an empty filter result means something.
    QTRY_VERIFY_WITH_TIMEOUT(radarA->receivedCommands().contains(QStringLiteral("1602 05")), 10000);
    const QStringList heard = radarA->receivedCommands();
    // Only the writing commands are looked for, since the diff with the good file has to read from
    // the radar.
    QVERIFY2(heard.filter(kWriteCommand).isEmpty(), qPrintable(heard.join(',')));
}

// The radar refuses the statistics period: that field is refused, the others verified.
void tst_ctl_config::refusedWriteLeavesTheOthersVerified() {
    const QString url = startRadar(*radarA, {QStringLiteral("--refuse"), QStringLiteral("8300")});
    QVERIFY(!url.isEmpty());
    const QString path = writeFile("good.json", kGoodFile);
    const CtlRun run = runCtl({"--connect", url, "config", "apply", path});
    // One refused field is enough for exit code 1, although the other writes went through.
    QVERIFY2(run.exitCode == 1, qPrintable(failureText(run)));
    // A map makes the comparison independent of the row order. The header line goes in as well, as
    // "field" with the value "outcome".
    QMap<QString, QString> outcomes;
    for (const QString& line : QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts))
        outcomes.insert(columns(line).value(0), columns(line).value(1));
    // Shapes 2, 4 and 5 are "none" in the file and in the factory set-up alike, so they are
    // reported as unchanged and not as verified.
    const QMap<QString, QString> expected{
        {"field", "outcome"},
        {"report_times.targets", "verified"},
        {"report_times.statistics", "refused"},
        {"report_times.heartbeat", "verified"},
        {"sensitivity", "verified"},
        {"shapes[0]", "verified"},
        {"shapes[1]", "verified"},
        {"shapes[2]", "unchanged"},
        {"shapes[3]", "verified"},
        {"shapes[4]", "unchanged"},
        {"shapes[5]", "unchanged"},
    };
    QCOMPARE(outcomes, expected);
    // The command did reach the radar, so the refusal is the radar's answer and not a decision of
    // the tool.
    QVERIFY(radarA->receivedCommands().contains(QStringLiteral("8300 d2 07")));
}

// Saved in the radar with --persist, the configuration is what the radar holds after a restart.
void tst_ctl_config::persistedConfigurationSurvivesARestart() {
    const QString url = startRadar(*radarA);
    QVERIFY(!url.isEmpty());
    const QString path = writeFile("good.json", kGoodFile);
    // Without a restart in between, a diff could not tell settings saved in the radar from
    // settings it merely holds at the moment.
    const CtlRun apply = runCtl({"--connect", url, "config", "apply", path, "--persist"});
    QVERIFY2(apply.exitCode == 0, qPrintable(failureText(apply)));
    QVERIFY(radarA->receivedCommands().contains(QStringLiteral("0288 00")));
    QCOMPARE(runCtl({"--connect", url, "restart"}).exitCode, 0);
    // A restarting radar hears nothing for a while: the tool finds it silent until it is back.
    constexpr int kRadarSilent = 3;
    // Declared outside the check so that the result of the last try is still there for the failure
    // message.
    CtlRun diff;
    // The expression is evaluated anew on each try, and each time a new morvik-ctl is run. Any
    // exit code but 3 ends the wait, so a radar that comes back with other settings is reported by
    // the next check and not as a time-out.
    QTRY_VERIFY_WITH_TIMEOUT((diff = runCtl({"--connect", url, "config", "diff", path})).exitCode !=
                                 kRadarSilent,
                             30000);
    QVERIFY2(diff.exitCode == 0, qPrintable(failureText(diff) + diff.out));
}

// No widgets are used, so the tests run without a display; the application object still provides
// the event loop that the child processes need.
QTEST_GUILESS_MAIN(tst_ctl_config)
#include "tst_ctl_config.moc"
