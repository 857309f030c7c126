// morvik-ctl over a site: site check, and info and config apply across two links with two
// addresses on one of them, the results read back from the simulated radars' own answers; a
// radar that cannot be reached is told in its row while the others succeed.

#include "ctlRun.h"
#include "simProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A configuration that differs from the simulator's factory one in its sensitivity and its
// statistics period.
QByteArray configText(int sensitivity, int statisticsSeconds) {
    // QString::arg fills the lowest-numbered placeholder left, so the first call sets %1 and the
    // second %2, although %2 comes first in the text. configText(3, 4) therefore gives sensitivity
    // 3 and a statistics period of 4 s.
    return QStringLiteral(R"({
  "format": "morvik-radar-config", "version": 1,
  "radar": {"address": 1, "firmware": "test"},
  "report_times": {"targets": {"value": 100, "unit": "ms"},
                   "statistics": {"value": %2, "unit": "s"},
                   "heartbeat": {"value": 5, "unit": "s"}},
  "sensitivity": %1,
  "shapes": [
    {"number": 0, "kind": "area", "points": [[-2.5, 2.0], [2.0, 2.5], [3.0, 5.5], [-2.0, 5.0]], "width_dm": 5},
    {"number": 1, "kind": "line", "points": [[-5.0, 7.0], [5.0, 7.0]], "width_dm": 5},
    {"number": 2, "kind": "none"}, {"number": 3, "kind": "none"},
    {"number": 4, "kind": "none"}, {"number": 5, "kind": "none"}]
}
)")
        .arg(sensitivity)
        .arg(statisticsSeconds)
        .toUtf8();
}

// The address is not range-checked here, so a test can write an entry that the tool must refuse,
// such as 70000.
QJsonObject radarEntry(const QString& name, const QString& link, int address,
                       const QString& config = QString()) {
    QJsonObject radar{{"name", name},
                      {"link", link},
                      {"address", address},
                      {"pose", QJsonObject{{"x", 1.0}, {"y", 2.0}, {"heading_deg", 90}}}};
    // Without a file name the key is left out altogether, not written as an empty string. The case
    // "no config file of its own" depends on that.
    if (!config.isEmpty())
        radar.insert("config", config);
    return radar;
}

QStringList columns(const QString& line) {
    // Cells are separated by at least two blanks, so a single space inside a cell does not split
    // it. An empty cell vanishes and moves the later ones one place to the left.
    return line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
}

// The JSON lines of a run, by radar name.
QHash<QString, QJsonObject> rowsByName(const QByteArray& out) {
    QHash<QString, QJsonObject> rows;
    for (const QByteArray& line : out.split('\n')) {
        // Output that ends in a newline leaves an empty last piece, which is no row.
        if (line.isEmpty())
            continue;
        const QJsonObject row = QJsonDocument::fromJson(line).object();
        // A second row of the same name replaces the first. A line that is not a JSON object is
        // kept as an empty object under the empty name, so the tests' row counts show it as an
        // extra row.
        rows.insert(row.value("name").toString(), row);
    }
    return rows;
}

// A port on which nothing listens.
quint16 closedPort() {
    QTcpServer server;
    // No port is given, so the system picks a free one. The server closes when it goes out of
    // scope at the return, after its port number has been read.
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each data row. So
// the simulators start with their own settings and an empty log, and the tests can compare log
// counts with absolute numbers.
class tst_ctl_site : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void siteCheck();
    void refusedBeforeAnythingIsSent_data();
    void refusedBeforeAnythingIsSent();
    void infoFromEveryRadar();
    void configApplyWritesEachRadarsOwnFile();
    void unreachableRadarIsToldInItsRow();

private:
    // Returns the full path, or an empty string when the file could not be opened or written
    // whole.
    QString writeFile(const QString& name, const QByteArray& text) const;
    // A site of the two simulators: a1 and a2 on the one that answers addresses 1 and 2, b1 on
    // the other; plus these radars.
    QString writeSite(const QJsonArray& more = {}, bool withConfigs = false) const;
    // A radar's sensitivity and statistics period (seconds) as it answers them itself.
    static std::pair<int, int> readRadar(const QString& url, int address);

    std::unique_ptr<SimProcess> lineA; // two radars, addresses 1 and 2
    std::unique_ptr<SimProcess> radarB;
    std::unique_ptr<QTemporaryDir> directory;
    // Known only once the simulators have started, because init lets the system choose the ports.
    QString urlA;
    QString urlB;
};

void tst_ctl_site::init() {
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
    lineA = std::make_unique<SimProcess>();
    radarB = std::make_unique<SimProcess>();
    QVERIFY(lineA->start({"--tcp-listen", "127.0.0.1:0", "--address", "1-2"}));
    QVERIFY(radarB->start({"--tcp-listen", "127.0.0.1:0"}));
    // Port 0 was asked for above, so the real port can be read only after start has succeeded.
    urlA = QStringLiteral("tcp://127.0.0.1:%1").arg(lineA->port());
    urlB = QStringLiteral("tcp://127.0.0.1:%1").arg(radarB->port());
}

void tst_ctl_site::cleanup() {
    // Resetting an empty pointer does nothing, so this also holds when init stopped at a failed
    // check.
    lineA.reset();
    radarB.reset();
    directory.reset();
}

QString tst_ctl_site::writeFile(const QString& name, const QByteArray& text) const {
    const QString path = directory->filePath(name);
    QFile file(path);
    // Opening for writing empties a file that already exists, so a second call with the same name
    // replaces the first text. The file is closed, and its data flushed, on return and so before
    // the tool reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

QString tst_ctl_site::writeSite(const QJsonArray& more, bool withConfigs) const {
    // The configuration names are bare. A test that asks for them must write files of the same
    // names into the directory that holds site.json.
    QJsonArray radars{radarEntry("a1", urlA, 1, withConfigs ? "a1.json" : QString()),
                      radarEntry("a2", urlA, 2, withConfigs ? "a2.json" : QString()),
                      radarEntry("b1", urlB, 1, withConfigs ? "b1.json" : QString())};
    // Added radars follow the three fixed ones, so the first of them is radars[3], the index that
    // the expected error texts name.
    for (const QJsonValue& radar : more)
        radars.append(radar);
    const QJsonObject site{
        {"format", "morvik-site"}, {"version", 1}, {"name", "test hall"}, {"radars", radars}};
    return writeFile("site.json", QJsonDocument(site).toJson());
}

std::pair<int, int> tst_ctl_site::readRadar(const QString& url, int address) {
    // Asks over a direct connection instead of the site file, so a fault in how the site run
    // matches radars to answers cannot hide itself here. Each call adds a connection to the
    // simulator's log.
    const CtlRun run =
        runCtl({"--connect", url, "--address", QString::number(address), "info", "--json"});
    const QJsonObject info = QJsonDocument::fromJson(run.out).object();
    // A missing or non-numeric value becomes -1, which no test expects, so a run that failed shows
    // up as a mismatch in the caller's comparison.
    return {info.value("sensitivity").toInt(-1), info.value("reportTimes")
                                                     .toObject()
                                                     .value("statistics")
                                                     .toObject()
                                                     .value("value")
                                                     .toInt(-1)};
}

void tst_ctl_site::siteCheck() {
    const QString good = writeSite();
    const CtlRun run = runCtl({"site", "check", good});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    // Three radars but two links: a1 and a2 name the same URL, which counts once.
    QCOMPARE(run.out.trimmed(), (good + ": good, 3 radars on 2 links").toUtf8());

    // This overwrites the same site.json, so the good site must have been checked before this
    // line. The new entry has a link and address pair of its own and repeats only the name.
    const QString bad = writeSite({radarEntry("a1", urlB, 7)});
    const CtlRun refused = runCtl({"site", "check", bad});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.out.isEmpty());
    QCOMPARE(refused.errorLines, QStringList{"morvik-ctl: " + bad +
                                             ": radars[3].name: \"a1\" names another radar "
                                             "already"});
}

void tst_ctl_site::refusedBeforeAnythingIsSent_data() {
    // Each row gives the words that follow --site, whether a radar with a bad address is added to
    // the site, and the end of the one error line expected.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("badRadar");
    QTest::addColumn<QString>("error");
    QTest::newRow("a bad radar in the site")
        << QStringList{"info"} << true
        << "site.json: radars[3].address: 70000 is outside 0 to 65535";
    // One known and one unknown name: the known one must not be run on its own.
    QTest::newRow("unknown name for --only") << QStringList{"--only", "a1,c9", "info"} << false
                                             << "--only: the site has no radar \"c9\"";
    QTest::newRow("a command that does not run over a site")
        << QStringList{"watch"} << false
        << "watch does not run over a site (info, config, upgrade, restart, save, report-time, "
           "sensitivity do)";
    QTest::newRow("no config file of its own")
        << QStringList{"config", "apply"} << false
        << "a1: config: the site gives this radar no \"config\" file: name a FILE";
    // The words are wrong for every radar alike, yet one error line is expected, under the name of
    // the site's first radar.
    QTest::newRow("bad words") << QStringList{"sensitivity", "9"} << false
                               << "a1: sensitivity: the sensitivity must be a whole number from 0 "
                                  "to 4, not \"9\"";
    QTest::newRow("--connect as well")
        << QStringList{"--connect", "tcp://127.0.0.1:1", "info"} << false
        << "--site names the links and addresses: it takes no --connect or --address";
}

void tst_ctl_site::refusedBeforeAnythingIsSent() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, badRadar);
    QFETCH(QString, error);
    const QString site =
        writeSite(badRadar ? QJsonArray{radarEntry("c1", urlB, 70000)} : QJsonArray());
    const CtlRun run = runCtl(QStringList{"--site", site} + arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errorLines.size(), 1);
    // Only the end is compared, since what stands before it, such as the path of the temporary
    // directory, differs from run to run.
    QVERIFY2(run.errorLines[0].endsWith(error), qPrintable(run.errorLines[0]));
    QVERIFY(run.out.isEmpty());
    // The exit code alone would not show that the refusal came early. No connection in either log
    // proves that the valid radars were not contacted either.
    QCOMPARE(lineA->logLinesWith("connected from"), 0);
    QCOMPARE(radarB->logLinesWith("connected from"), 0);
}

// Each radar answers for itself: its address, and a sensitivity set on radar a2 alone; none is
// left silent.
void tst_ctl_site::infoFromEveryRadar() {
    // Sets a2 apart from a1 on the same link: 4 against the 2 that the others keep. Answers mixed
    // up between the two addresses would then fail the comparison below.
    QCOMPARE(runCtl({"--connect", urlA, "--address", "2", "sensitivity", "4"}).exitCode, 0);
    const QString site = writeSite();
    const auto restarts = [this] {
        return std::make_pair(lineA->logLinesWith("radar 1 <- 0188 01"),
                              lineA->logLinesWith("radar 2 <- 0188 01"));
    };
    // Taken after the setter's run, which may have logged such commands itself, so that only the
    // site run's share is counted.
    const auto restartsBefore = restarts();
    const CtlRun run = runCtl({"--site", site, "info", "--json"});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    const QHash<QString, QJsonObject> rows = rowsByName(run.out);
    QCOMPARE(rows.keys().size(), 3);
    const QList<std::tuple<QString, QString, int, int>> expected{
        {"a1", urlA, 1, 2}, {"a2", urlA, 2, 4}, {"b1", urlB, 1, 2}};
    for (const auto& [name, link, address, sensitivity] : expected) {
        const QJsonObject row = rows.value(name);
        QCOMPARE(row.value("outcome").toString(), QStringLiteral("done"));
        QCOMPARE(row.value("link").toString(), link);
        QCOMPARE(row.value("address").toInt(), address);
        const QJsonObject info = row.value("info").toObject();
        // The row's address could be copied from the site file; this one is part of the radar's
        // information and must agree with it.
        QCOMPARE(info.value("address").toInt(), address);
        QCOMPARE(info.value("sensitivity").toInt(), sensitivity);
    }
    // Each radar of the shared line was asked once to report again, after its turn.
    QCOMPARE(restarts(), std::make_pair(restartsBefore.first + 1, restartsBefore.second + 1));
    // The two radars of one line shared one connection.
    QCOMPARE(lineA->logLinesWith("connected from"), 2); // the setter's and the site's
}

// Without FILE each radar gets its own file; what the radars then answer is what their files
// hold, a diff afterwards finds nothing, and a save into a folder brings the files back.
void tst_ctl_site::configApplyWritesEachRadarsOwnFile() {
    // The three pairs differ in both values, and none has the simulator's initial sensitivity of
    // 2. A file sent to the wrong radar, or not sent, is therefore seen when the values are read
    // back.
    QVERIFY(!writeFile("a1.json", configText(0, 2)).isEmpty());
    QVERIFY(!writeFile("a2.json", configText(3, 4)).isEmpty());
    QVERIFY(!writeFile("b1.json", configText(4, 6)).isEmpty());
    const QString site = writeSite({}, true);
    const CtlRun apply = runCtl({"--site", site, "config", "apply"});
    QVERIFY2(apply.exitCode == 0, qPrintable(failureText(apply) + apply.out));
    const QStringList lines = QString::fromUtf8(apply.out).split('\n', Qt::SkipEmptyParts);
    // indexOf takes a pattern only where it matches the whole line, hence the trailing ".*".
    // Whatever was printed before the heading is dropped.
    const QStringList table = lines.mid(lines.indexOf(QRegularExpression("name\\s+address.*")));
    // The heading and three radars, with nothing after them. The rows keep the site's order, so
    // table[2] is a2.
    QCOMPARE(table.size(), 4);
    QCOMPARE(columns(table[0]), (QStringList{"name", "address", "link", "outcome", "seconds"}));
    // The fifth column is the time taken, which varies, so it is left out.
    QCOMPARE(columns(table[2]).mid(0, 4), (QStringList{"a2", "2", urlA, "done"}));

    QCOMPARE(readRadar(urlA, 1), std::make_pair(0, 2));
    QCOMPARE(readRadar(urlA, 2), std::make_pair(3, 4));
    QCOMPARE(readRadar(urlB, 1), std::make_pair(4, 6));
    // Reading the values back would look the same had the command been sent twice; the log shows
    // it went out once.
    QCOMPARE(lineA->logLinesWith("radar 2 <- 1502 03"), 1);

    const CtlRun diff = runCtl({"--site", site, "config", "diff", "--json"});
    QVERIFY2(diff.exitCode == 0, qPrintable(failureText(diff) + diff.out));
    QCOMPARE(rowsByName(diff.out).size(), 3);

    // A folder given to save gets one file per radar, named after it.
    const QString saved = directory->filePath("saved");
    // The folder does not exist yet, so the tool has to create it. With --only, a1 is left out and
    // must not get a file.
    const CtlRun save = runCtl({"--site", site, "--only", "a2,b1", "config", "save", saved});
    QVERIFY2(save.exitCode == 0, qPrintable(failureText(save)));
    // entryList sorts by name unless told otherwise, so the order is fixed.
    QCOMPARE(QDir(saved).entryList(QDir::Files), (QStringList{"a2.json", "b1.json"}));
    QFile a2(saved + "/a2.json");
    QVERIFY(a2.open(QIODevice::ReadOnly));
    // The 3 from configText(3, 4) has gone from the file to the radar and back into a file.
    QCOMPARE(QJsonDocument::fromJson(a2.readAll()).object().value("sensitivity").toInt(), 3);
}

// b2 on a port where nothing listens, a3 an address nobody answers on line A.
void tst_ctl_site::unreachableRadarIsToldInItsRow() {
    const QString closed = QStringLiteral("tcp://127.0.0.1:%1").arg(closedPort());
    const QString site = writeSite({radarEntry("b2", closed, 1), radarEntry("a3", urlA, 3)});
    const CtlRun run = runCtl({"--site", site, "--timeout", "1", "info", "--json"});
    // One failed radar is enough for a non-zero exit code, even though three others succeed.
    QCOMPARE(run.exitCode, 3);
    const QHash<QString, QJsonObject> rows = rowsByName(run.out);
    QCOMPARE(rows.size(), 5);
    // a1 and a2 share their link with the silent a3, so this also shows that one address without
    // an answer does not spoil the rest of its line.
    for (const char* name : {"a1", "a2", "b1"})
        QCOMPARE(rows.value(name).value("outcome").toString(), QStringLiteral("done"));
    const QJsonObject b2 = rows.value("b2");
    QCOMPARE(b2.value("outcome").toString(), QStringLiteral("unreachable"));
    // Only the start is compared, up to the link; the reason that follows may depend on the
    // system.
    QVERIFY2(b2.value("error").toString().startsWith("cannot open " + closed),
             qPrintable(b2.value("error").toString()));
    const QJsonObject a3 = rows.value("a3");
    QCOMPARE(a3.value("outcome").toString(), QStringLiteral("unreachable"));
    QVERIFY2(a3.value("error").toString().contains("did not answer"),
             qPrintable(a3.value("error").toString()));
    // The failure is told on standard error as well as in the JSON row, and exactly once.
    QVERIFY(run.errorLines.filter(QRegularExpression("^morvik-ctl: b2: cannot open")).size() == 1);
}

// Runs the tests under a QCoreApplication, which is enough for child processes and sockets and
// needs no display.
QTEST_GUILESS_MAIN(tst_ctl_site)
#include "tst_ctl_site.moc"
