// morvik-ctl as a script uses it: bad inputs each refused with its exit code and one line, the
// global options wherever they stand, each command's own help, the line that a command without
// data ends with, and writing one area or line and starting a silent radar's output against
// morvik-sim.

#include "ctlRun.h"
#include "netTestSupport.h"
#include "simProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The words of a command line with {dir} standing for a scratch directory and {file} for a file
// in it that exists.
QStringList filledIn(const QStringList& words, const QTemporaryDir& directory) {
    // The loop takes each word by value because replace() edits in place and the list is const. A
    // word without a placeholder passes through unchanged; with the scratch directory /tmp/x,
    // "{dir}/missing.json" becomes "/tmp/x/missing.json".
    QStringList filled;
    for (QString word : words)
        filled << word.replace(QStringLiteral("{dir}"), directory.path())
                      .replace(QStringLiteral("{file}"), directory.filePath("kept.json"));
    return filled;
}

// shape N's entry of a configuration file written by config save.
QJsonObject savedShape(const QString& path, int number) {
    // A file that cannot be opened and a number that has no entry both give an empty object, so a
    // width_dm read from the result is then 0. Callers check the exit code of config save before
    // they rely on the file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Content that is no JSON object, or has no "shapes" array, turns into an empty array here,
    // and the loop is skipped.
    const QJsonArray shapes =
        QJsonDocument::fromJson(file.readAll()).object().value("shapes").toArray();
    for (const QJsonValue& shape : shapes) {
        if (shape.toObject().value("number").toInt() == number)
            return shape.toObject();
    }
    return {};
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of those with
// a _data() function, so no radar state or file carries over from one row to the next. The
// simulator runs only in tests that call startRadar(); the refusal and help tests do without it.
class tst_ctl_inputs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void badInputsAreRefusedWithOneLine_data();
    void badInputsAreRefusedWithOneLine();
    void everyCommandHelpsWithItsOptionsAndAnExample();
    void globalOptionsAfterTheCommandAndAHostName();
    void commandsWithoutDataSaySoInOneLine();
    void shapeWritesOneAreaOrLine_data();
    void shapeWritesOneAreaOrLine();
    void releaseStartsTheOutputOnly();

private:
    // Gives the URL for --connect, or an empty string when the simulator did not start. The caller
    // has to check it with QVERIFY, since that macro returns without a value and so cannot stand
    // in a function that returns a QString.
    QString startRadar();

    std::unique_ptr<SimProcess> radar;
    std::unique_ptr<QTemporaryDir> directory;
};

void tst_ctl_inputs::init() {
    radar = std::make_unique<SimProcess>();
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
}

// Runs after a failed test too. The radar goes first, then the directory, which QTemporaryDir
// removes together with the files in it.
void tst_ctl_inputs::cleanup() {
    radar.reset();
    directory.reset();
}

// Port 0 lets the system pick a free port, so test runs side by side do not collide. The real port
// is known only once the simulator has started, which is why the URL is built after start().
QString tst_ctl_inputs::startRadar() {
    if (!radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")}))
        return QString();
    return QStringLiteral("tcp://") + loopbackText(radar->port());
}

// Qt Test calls this once, before init() has run for the first row, so there is no scratch
// directory yet. Rows therefore write {dir} and {file}, in the arguments as in the expected line,
// and the test fills them in. The expected line leaves out the "morvik-ctl: " prefix.
void tst_ctl_inputs::badInputsAreRefusedWithOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    // Nothing listens here: each input must be refused before the link is tried.
    const QString tcp = "tcp://" + loopbackText(unusedTcpPort());
    // 99999 and 0 lie on either side of the valid range 1 to 65535, one tried with tcp and the
    // other with udp.
    QTest::newRow("port above 65535")
        << QStringList{"--connect", "tcp://127.0.0.1:99999", "info"} << 2
        << "--connect: port \"99999\" is no port number from 1 to 65535";
    QTest::newRow("port 0") << QStringList{"--connect", "udp://127.0.0.1:0", "info"} << 2
                            << "--connect: port \"0\" is no port number from 1 to 65535";
    // The top-level domain .invalid is reserved and has no hosts, so the lookup fails on any
    // network.
    QTest::newRow("host that resolves to nothing")
        << QStringList{"--connect", "tcp://no-such-radar.invalid:4080", "info"} << 2
        << "--connect: host \"no-such-radar.invalid\" is no IPv4 address and no name that "
           "resolves to one";
    // MQTT keeps + and # for subscription filters; a topic that is published to may hold neither.
    // The prefix is the URL's path without its leading slash: /site/# gives site/#.
    QTest::newRow("# in the MQTT prefix")
        << QStringList{"--connect", tcp, "watch", "--mqtt", "mqtt://127.0.0.1:1883/site/#"} << 2
        << "watch: --mqtt: the topic prefix site/# holds a wildcard (+ or #)";
    // Here # stands inside a level, where it would not even be a valid filter; it is refused with
    // the same message.
    QTest::newRow("# within the MQTT prefix")
        << QStringList{"--connect", tcp, "watch", "--mqtt", "mqtt://127.0.0.1:1883/a#b/c"} << 2
        << "watch: --mqtt: the topic prefix a#b/c holds a wildcard (+ or #)";
    // {file} exists because the test writes it before each run. The test also reads it back
    // afterwards, which matters most for this row.
    QTest::newRow("config save over a file")
        << QStringList{"--connect", tcp, "config", "save", "{file}"} << 2
        << "config: {file} exists: config save writes no file over another (--force does)";
    QTest::newRow("force with diff")
        << QStringList{"--connect", tcp, "config", "diff", "{file}", "--force"} << 2
        << "config: --force goes with save only";
    QTest::newRow("config apply of a missing file")
        << QStringList{"--connect", tcp, "config", "apply", "{dir}/missing.json"} << 2
        << "config: {dir}/missing.json: No such file or directory";
    QTest::newRow("upgrade of a directory")
        << QStringList{"--connect", tcp, "upgrade", "{dir}"} << 2
        << "upgrade: cannot read the firmware image {dir}: it is a directory";
    // 0 is just below the smallest timeout. The option stands after the command and must still be
    // checked as a global one.
    QTest::newRow("timeout after the command, out of range")
        << QStringList{"--connect", tcp, "info", "--timeout", "0"} << 2
        << "--timeout must be a whole number from 1 to 3600, not \"0\"";
    QTest::newRow("connect after the command, nothing listening")
        << QStringList{"info", "--timeout", "1", "--connect", tcp} << 3
        << "cannot open " + tcp + ": TCP Client " + tcp.mid(6) + ": no connection";
    // Shapes are numbered 0 to 5, so 6 is the first number too high.
    QTest::newRow("shape number 6")
        << QStringList{"--connect", tcp, "shape", "6", "none"} << 2
        << "shape: the number must be a whole number from 0 to 5, not \"6\"";
    QTest::newRow("shape of an unknown kind")
        << QStringList{"--connect", tcp, "shape", "1", "circle"} << 2
        << "shape: the kind is area, line or none, not \"circle\"";
    QTest::newRow("area of three points")
        << QStringList{"--connect", tcp, "shape", "1", "area", "--points", "0,1", "1,1", "1,2"} << 2
        << "shape: an area has 4 points, not 3";
    QTest::newRow("line without points") << QStringList{"--connect", tcp, "shape", "1", "line"} << 2
                                         << "shape: a line has 2 points, not 0";
    // The points are joined in the order given. The side from (-1,2) to (1,4) and the side from
    // (1,2) to (-1,4) meet at (0,3), so the outline crosses itself.
    QTest::newRow("crossing area") << QStringList{"--connect", tcp,    "shape", "0",   "area",
                                                  "--points",  "-1,2", "1,4",   "1,2", "-1,4"}
                                   << 2 << "shape: the area crosses or touches itself";
    // The limits are those of a signed 16-bit number of tenths of a metre, -32768 to 32767. 3300 m
    // would be 33000 tenths, which does not fit. The message counts points from 1, so the second
    // one is point 2.
    QTest::newRow("point beyond 16 bits")
        << QStringList{"--connect", tcp, "shape", "2", "line", "--points", "0,1", "3300,1"} << 2
        << "shape: point 2 (3300, 1) is outside -3276.8 to 3276.7 m";
    QTest::newRow("point that is no X,Y")
        << QStringList{"--connect", tcp, "shape", "2", "line", "--points", "0,1", "2;1"} << 2
        << "shape: a point is X,Y in metres, not \"2;1\"";
    // 31 is the first width above the range; the points are valid, so that nothing but the width
    // can be the reason.
    QTest::newRow("width out of range")
        << QStringList{"--connect", tcp,   "shape", "2",       "line",
                       "--points",  "0,1", "2,1",   "--width", "31"}
        << 2 << "shape: --width must be a whole number from 1 to 30, not \"31\"";
    // The points given here would do for a line, so the refusal comes from the kind "none" alone.
    QTest::newRow("none with points")
        << QStringList{"--connect", tcp, "shape", "2", "none", "--points", "0,1", "2,1"} << 2
        << "shape: none takes no --points and no --width";
    QTest::newRow("release with a word") << QStringList{"--connect", tcp, "release", "now"} << 2
                                         << "release: takes no arguments, not \"now\"";
}

// Each row has its own empty directory, so the file that {file} stands for is written anew, with
// content that the last check can recognise.
void tst_ctl_inputs::badInputsAreRefusedWithOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QFile kept(directory->filePath("kept.json"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("{}\n");
    kept.close();
    const CtlRun run = runCtl(filledIn(arguments, *directory));
    QVERIFY2(run.exitCode == exitCode, qPrintable(failureText(run)));
    QVERIFY(run.out.isEmpty());
    // Comparing the whole list also fails on a second line of error output. The expected line goes
    // through filledIn() as a list of one word, so that its paths match those in the arguments.
    QCOMPARE(run.errorLines, QStringList{"morvik-ctl: " + filledIn({line}, *directory).first()});
    // A refused save leaves the file as it was.
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{}\n"));
}

// The commands are taken from the tool's own help, so a command added there is tested here without
// a change to this function.
void tst_ctl_inputs::everyCommandHelpsWithItsOptionsAndAnExample() {
    const CtlRun overview = runCtl({"--help"});
    QCOMPARE(overview.exitCode, 0);
    // The command list: "  NAME ..." lines after "Commands".
    const QString text = QString::fromUtf8(overview.out);
    const QString commandList = text.mid(text.indexOf("Commands"));
    QStringList names;
    // Two spaces and then a letter or hyphen must begin the line, so lines indented further are
    // not taken for entries. An option such as "  --json" would match as well, which is why the
    // text before "Commands" is cut off first.
    const QRegularExpression entry(QStringLiteral("^  ([a-z-]+)"),
                                   QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(commandList); match.hasNext();)
        names << match.next().captured(1);
    // Guards the parsing above: if the layout of the help changed and no names were found, the
    // next loop would run zero times and pass.
    for (const char* name : {"info", "config", "upgrade", "shape", "release"})
        QVERIFY2(names.contains(name), name);
    for (const QString& name : names) {
        const CtlRun help = runCtl({name, "--help"});
        QCOMPARE(help.exitCode, 0);
        const QString page = QString::fromUtf8(help.out);
        QVERIFY2(page.startsWith("Usage: morvik-ctl "), qPrintable(name));
        // The page needs an example that begins a line with the tool's name, and the command's
        // name after a space somewhere in the page.
        QVERIFY2(page.contains("\nExample:\n  morvik-ctl ") && page.contains(" " + name),
                 qPrintable(name + ": " + page));
    }
    const QString shape = QString::fromUtf8(runCtl({"shape", "--help"}).out);
    for (const char* option : {"--points X,Y", "--width DM"})
        QVERIFY2(shape.contains(option), qPrintable(shape));
}

void tst_ctl_inputs::globalOptionsAfterTheCommandAndAHostName() {
    const QString url = startRadar();
    QVERIFY(!url.isEmpty());
    // A host name is looked up: localhost is the loopback address the simulator listens on.
    const QString byName = QString(url).replace("127.0.0.1", "localhost");
    // Global options stand after the command and around its own --json, and --timeout uses the
    // form with an equals sign.
    const CtlRun run =
        runCtl({"info", "--json", "--address", "1", "--timeout=5", "--connect", byName});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QCOMPARE(QJsonDocument::fromJson(run.out).object().value("address").toInt(), 1);
}

// The order of the steps matters: the first save creates the file that diff compares and apply
// sends, and by the last step the file exists, so that save needs --force.
void tst_ctl_inputs::commandsWithoutDataSaySoInOneLine() {
    const QString url = startRadar();
    QVERIFY(!url.isEmpty());
    const QString path = directory->filePath("radar.json");
    CtlRun run = runCtl({"--connect", url, "config", "save", path});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));

    // Nothing was changed since the save, so diff has no differences to print: standard output
    // stays empty and the one line goes to the error output.
    run = runCtl({"--connect", url, "config", "diff", path});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines, QStringList{"radar 1 holds the configuration of " + path});

    run = runCtl({"--connect", url, "config", "apply", path, "--persist"});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QCOMPARE(run.errorLines, QStringList{"configuration applied and saved in the radar"});

    run = runCtl({"--connect", url, "config", "save", path, "--force"});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QCOMPARE(run.errorLines, QStringList{"radar 1's configuration saved in " + path});
}

// The first word is the shape's number, which the test reads from there. KEPT stands for a width
// not known until the radar has been asked, so that row's text is valid JSON only after the
// replacement.
void tst_ctl_inputs::shapeWritesOneAreaOrLine_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("area with its width")
        << QStringList{"0",     "area",   "--points", "-2.5,1", "2,1.5",
                       "2.5,4", "-2,3.5", "--width",  "8"}
        << QByteArray(R"({"number":0,"kind":"area","points":[[-2.5,1],[2,1.5],[2.5,4],[-2,3.5]],)"
                      R"("width_dm":8})");
    QTest::newRow("line, the radar's width kept")
        << QStringList{"1", "line", "--points", "-3,6", "3,6.5"}
        << QByteArray(R"({"number":1,"kind":"line","points":[[-3,6],[3,6.5]],"width_dm":KEPT})");
    QTest::newRow("cleared") << QStringList{"0", "none"}
                             << QByteArray(R"({"number":0,"kind":"none"})");
}

// Saves the configuration before and after the command and compares the two files, so the result
// is judged by what the radar reports and not by the tool's message.
void tst_ctl_inputs::shapeWritesOneAreaOrLine() {
    QFETCH(QStringList, words);
    QFETCH(QByteArray, expected);
    const QString url = startRadar();
    QVERIFY(!url.isEmpty());
    const int number = words.first().toInt();
    const QString before = directory->filePath("before.json");
    CtlRun run = runCtl({"--connect", url, "config", "save", before});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    // The width is read before the shape is written, since a line given without --width must keep
    // the one the radar had. In rows without KEPT the replacement changes nothing.
    const int keptWidth = savedShape(before, number).value("width_dm").toInt();
    expected.replace("KEPT", QByteArray::number(keptWidth));

    run = runCtl(QStringList{"shape"} + words + QStringList{"--connect", url});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines.size(), 1);
    QVERIFY2(run.errorLines[0].startsWith(QStringLiteral("radar 1's shape %1 is now ").arg(number)),
             qPrintable(run.errorLines[0]));
    // The radar was left reporting.
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands().value(radar->receivedCommands().size() - 1),
                              QStringLiteral("0188 01"), 5000);

    const QString after = directory->filePath("after.json");
    run = runCtl({"--connect", url, "config", "save", after});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    // Both sides are parsed and written out again in the same compact form, so spacing and the
    // order of keys do not count. A key too many or too few does: a cleared shape must have no
    // points and no width_dm.
    QCOMPARE(QJsonDocument(savedShape(after, number)).toJson(QJsonDocument::Compact),
             QJsonDocument::fromJson(expected).toJson(QJsonDocument::Compact));
    // The other numbers are as they were.
    for (int other = 0; other < 6; ++other) {
        if (other != number)
            QCOMPARE(savedShape(after, other), savedShape(before, other));
    }
}

// The whole log must be the single command 0188 01: unlike the setters, release sends no stop of
// output (0188 00) first. The log is polled for up to 5 s, as the simulator is a process of its
// own.
void tst_ctl_inputs::releaseStartsTheOutputOnly() {
    const QString url = startRadar();
    QVERIFY(!url.isEmpty());
    const CtlRun run = runCtl({"--connect", url, "release"});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errorLines, QStringList{"radar 1 accepted the start of its output"});
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), QStringList{"0188 01"}, 5000);
}

// The guiless main sets up a QCoreApplication, so the test needs no display. The .moc include
// after it is needed because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_ctl_inputs)
#include "tst_ctl_inputs.moc"
