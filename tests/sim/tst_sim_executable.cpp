/*
 * Runs the simulator program as a child process and plays the console against it over TCP, UDP or
 * a pseudo-terminal. Simulator starts the program, learns from its first output line where to
 * reach it, and stops it on destruction; Receiver cuts the bytes that come back into frames and
 * counts them by code. The QTRY macros wait by running the event loop, which is what lets the
 * socket and serial slots fill a Receiver. The last test makes no connection: it checks the exit
 * code and error text for options and recordings that cannot be replayed.
 */
#include "sim_test_support.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>

using simtest::hex;
using simtest::kAck;
using simtest::kReadTargetPeriod;
using simtest::kStartOutput;
using simtest::kStopOutput;
using simtest::kTargetPeriodIs100;
using simtest::SeenFrame;

namespace {

constexpr int kTimeoutMs = 30000; // a loaded two-core machine, possibly under sanitizers

const QByteArray kUpgrade = hex("FF FF 5A A5 01 00 03 00 01 88 EE C6 4C");

// The simulator as a child process; it is stopped with SIGTERM when the test ends, and its log
// is shown then.
class Simulator {
public:
    // start() returns before the program is ready, so tests ask for whereabouts() or port() before
    // they connect.
    explicit Simulator(const QStringList& arguments) {
        process_.start(QStringLiteral(MORVIK_SIM_EXECUTABLE), arguments);
    }
    // Also runs when a failed check returns early from a test. Waiting for the process to end lets
    // its last log lines arrive before they are printed. A process that has already ended, as in
    // the signal test, is left alone.
    ~Simulator() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(kTimeoutMs);
        }
        qDebug().noquote() << log();
    }

    // What the simulator logged so far.
    QString log() {
        // Reading empties the process's buffer, so the text is added to log_ and each call can
        // return the whole log from the start.
        log_ += process_.readAllStandardError();
        return QString::fromUtf8(log_);
    }

    // The first line the simulator prints: where the console finds it.
    QString whereabouts() {
        for (QElapsedTimer waited; !output_.contains('\n') && waited.elapsed() < kTimeoutMs;) {
            process_.waitForReadyRead(100);
            // The text gathers in output_, so once the newline has arrived, later calls return the
            // same line without waiting.
            output_ += process_.readAllStandardOutput();
        }
        return QString::fromUtf8(output_.left(output_.indexOf('\n')));
    }

    quint16 port() {
        static const QRegularExpression portPattern(QStringLiteral("127\\.0\\.0\\.1:(\\d+)"));
        return quint16(portPattern.match(whereabouts()).captured(1).toUInt());
    }

    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray output_;
    QByteArray log_;
};

// Collects the frames arriving on a device.
class Receiver {
public:
    // Bytes may arrive in pieces of any size, so frames are sought in pending_, where the start of
    // a frame waits for its remainder, while bytes_ keeps the full stream for exact searches.
    void add(const QByteArray& bytes) {
        bytes_ += bytes;
        pending_ += bytes;
        for (const SeenFrame& frame : simtest::takeFrames(pending_)) {
            frames_.append(frame);
            // A frame takes 12 bytes besides its payload, so one with a 124-byte payload adds 136.
            // strayBytes() subtracts this sum from everything received.
            frameBytes_ += 12 + frame.payload.size();
        }
    }
    // The code is given as hex digits and compared as bytes. Frames with another address are not
    // counted, and the default is address 1.
    int count(const char* code, quint16 address = 1) const {
        return int(std::count_if(frames_.cbegin(), frames_.cend(), [&](const SeenFrame& frame) {
            return frame.code == hex(code) && frame.address == address;
        }));
    }
    const QByteArray& bytes() const { return bytes_; }
    // Received bytes that belong to no good frame (noise, broken or incomplete frames).
    int strayBytes() const { return bytes_.size() - frameBytes_; }

private:
    QByteArray bytes_;
    QByteArray pending_;
    QVector<SeenFrame> frames_;
    int frameBytes_ = 0;
};

// Connects a stand-in console to the simulator's TCP port; what arrives goes to `received`.
bool connectConsole(QTcpSocket& console, Receiver& received, quint16 port) {
    // The bindings refer to the caller's objects, which outlive this call.
    QObject::connect(&console, &QTcpSocket::readyRead,
                     [&socket = console, &sink = received] { sink.add(socket.readAll()); });
    // The slot is connected before the socket is, so the first bytes from the radar reach the
    // receiver too.
    console.connectToHost(QHostAddress::LocalHost, port);
    return console.waitForConnected(kTimeoutMs);
}

// The four tables of the console's run database.
const QString kRunTables = QStringLiteral(
    "CREATE TABLE TARGET (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, ID NUMERIC, X NUMERIC, "
    "Y NUMERIC, VX NUMERIC, VY NUMERIC);"
    "CREATE TABLE STATISTICS_AREA (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, TYPE NUMERIC, "
    "ID NUMERIC, COUNT NUMERIC);"
    "CREATE TABLE STATISTICS_LINE (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, TYPE NUMERIC, "
    "ID NUMERIC, ANTICLOCKWISE NUMERIC, CLOCKWISE NUMERIC);"
    "CREATE TABLE BREATH (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC);");

} // namespace

// Each test starts its own simulator, so no state passes from one to the next. A slot ending in
// _data fills the table for the slot it is named after, which then runs once per row.
class TestSimExecutable : public QObject {
    Q_OBJECT

private slots:
    void servesTheConsoleOverTcp();
    void reconnectsToTheConsolesServer();
    void answersUdpRequestsToTheirSender();
    void servesAPseudoTerminalAndStopsOnSignals_data();
    void servesAPseudoTerminalAndStopsOnSignals();
    void takesFirmwareFromSb_data();
    void takesFirmwareFromSb();
    void injectsFaults_data();
    void injectsFaults();
    void dropsTheConnectionEverySecond();
    void refusesWhatItCannotReplay_data();
    void refusesWhatItCannotReplay();
};

void TestSimExecutable::servesTheConsoleOverTcp() {
    // Port 0 lets the system pick a free port, so tests can run side by side; the number chosen is
    // read back from the first output line.
    Simulator simulator({"--tcp-listen", "127.0.0.1:0", "--seed", "3"});
    const quint16 port = simulator.port();
    QVERIFY2(port != 0, qPrintable(simulator.whereabouts()));

    QTcpSocket console;
    Receiver received;
    QVERIFY(connectConsole(console, received, port));
    // The single letters belong to no frame. The simulator has to skip them and still find both
    // commands.
    console.write(QByteArray("a") + kStopOutput + "a" + kStartOutput);

    QTRY_VERIFY_WITH_TIMEOUT(received.count("9200") >= 5, kTimeoutMs);
    QCOMPARE(received.count("0000"), 2);
    // The two acknowledgements must be adjacent: no report may come between the answer to the stop
    // and the answer to the start.
    QVERIFY(received.bytes().contains(kAck + kAck));
}

void TestSimExecutable::reconnectsToTheConsolesServer() {
    QTcpServer console;
    // Listening once finds a free port. The same number is used again below, after the simulator
    // has started.
    QVERIFY(console.listen(QHostAddress::LocalHost));
    const quint16 port = console.serverPort();
    console.close(); // the console is not listening yet when the radar starts

    Simulator simulator({"--tcp-connect", QStringLiteral("127.0.0.1:%1").arg(port)});
    QVERIFY(!simulator.whereabouts().isEmpty());
    QVERIFY(console.listen(QHostAddress::LocalHost, port));

    // The second round succeeds only if the radar connects again after being dropped in the first.
    for (int connection = 0; connection < 2; ++connection) {
        QTRY_VERIFY_WITH_TIMEOUT(console.hasPendingConnections(), kTimeoutMs);
        QTcpSocket* radar = console.nextPendingConnection();
        Receiver received;
        QObject::connect(radar, &QTcpSocket::readyRead, [&] { received.add(radar->readAll()); });
        radar->write(kReadTargetPeriod);
        QTRY_VERIFY_WITH_TIMEOUT(received.count("9200") >= 3, kTimeoutMs);
        QVERIFY(received.bytes().contains(kTargetPeriodIs100));
        radar->abort(); // the console drops the radar; it comes back by itself
        // The socket would otherwise live as long as the server, its parent, while its slot refers
        // to `radar` and `received`, which end with this round.
        delete radar;
    }
}

void TestSimExecutable::answersUdpRequestsToTheirSender() {
    QUdpSocket console;
    // The console binds first because its port number is part of the simulator's command line.
    QVERIFY(console.bind(QHostAddress::LocalHost, 0));
    Simulator simulator({"--udp", "127.0.0.1:0", "--udp-peer",
                         QStringLiteral("127.0.0.1:%1").arg(console.localPort())});
    const quint16 radarPort = simulator.port();
    QVERIFY2(radarPort != 0, qPrintable(simulator.whereabouts()));

    Receiver reports;
    QObject::connect(&console, &QUdpSocket::readyRead, [&] {
        // One readyRead may stand for several datagrams, and it is not emitted again while one is
        // left unread, so the queue is emptied each time.
        while (console.hasPendingDatagrams())
            reports.add(console.receiveDatagram().data());
    });
    QTRY_VERIFY_WITH_TIMEOUT(reports.count("9200") >= 3, kTimeoutMs);

    // A second socket with a port of its own tells the two paths apart: the answer must come here
    // although the simulator was given the console as its peer.
    QUdpSocket requester;
    QVERIFY(requester.bind(QHostAddress::LocalHost, 0));
    Receiver answers;
    QObject::connect(&requester, &QUdpSocket::readyRead, [&] {
        while (requester.hasPendingDatagrams())
            answers.add(requester.receiveDatagram().data());
    });
    requester.writeDatagram(kReadTargetPeriod, QHostAddress::LocalHost, radarPort);
    QTRY_VERIFY_WITH_TIMEOUT(answers.bytes().contains(kTargetPeriodIs100), kTimeoutMs);
    QCOMPARE(answers.count("9200"), 0); // reports go to the console's endpoint only
}

void TestSimExecutable::servesAPseudoTerminalAndStopsOnSignals_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSimExecutable::servesAPseudoTerminalAndStopsOnSignals() {
    QFETCH(int, signalNumber);
    QTemporaryDir directory;
    const QString link = directory.filePath(QStringLiteral("radar"));
    Simulator simulator({"--pty", link});
    // The first line has to name the link, and by then the link must exist, since it is checked
    // and opened right after.
    QVERIFY2(simulator.whereabouts().contains(link), qPrintable(simulator.whereabouts()));
    QVERIFY(QFileInfo(link).isSymLink());

    QSerialPort serial(link);
    QVERIFY2(serial.open(QIODevice::ReadWrite), qPrintable(serial.errorString()));
    Receiver received;
    QObject::connect(&serial, &QSerialPort::readyRead, [&] { received.add(serial.readAll()); });
    serial.write(kReadTargetPeriod);
    QTRY_VERIFY_WITH_TIMEOUT(received.bytes().contains(kTargetPeriodIs100), kTimeoutMs);
    serial.close();

    // The spy is in place before the signal is sent, so the end of the process cannot be missed.
    QSignalSpy finished(&simulator.process(),
                        QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    ::kill(pid_t(simulator.process().processId()), signalNumber);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeoutMs);
    // A process killed by a signal it does not handle is reported as CrashExit, so a normal exit
    // with code 0 shows that the simulator caught the signal and shut down in order.
    QCOMPARE(simulator.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(simulator.process().exitCode(), 0);
    // exists() follows the link and is false for one whose target is gone, so isSymLink() is
    // needed as well to notice a dangling link left behind.
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
}

void TestSimExecutable::takesFirmwareFromSb_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("faults");
    // Both sizes leave the last block partly filled: neither 3000 nor 9000 is a multiple of 128 or
    // 1024, the YMODEM block sizes.
    QTest::newRow("3000 bytes") << 3000 << QStringList();
    QTest::newRow("9000 bytes, a third of the blocks refused")
        << 9000 << QStringList{"--nak-blocks", "0.3"};
}

void TestSimExecutable::takesFirmwareFromSb() {
    QFETCH(int, size);
    QFETCH(QStringList, faults);
    const QString sb = QStandardPaths::findExecutable(QStringLiteral("sb"));
    QVERIFY2(!sb.isEmpty(), "sb from lrzsz is needed");

    QTemporaryDir directory;
    const QString link = directory.filePath(QStringLiteral("radar"));
    const QString images = directory.filePath(QStringLiteral("images"));
    // The fixed seed matters for the row with refusals, where the test relies on at least one
    // block being refused.
    Simulator simulator(QStringList{"--pty", link, "--upgrade-dir", images, "--seed", "7"} +
                        faults);
    QVERIFY2(simulator.whereabouts().contains(link), qPrintable(simulator.whereabouts()));

    // The console's part: stop the reports and ask for the upgrade; the radar then says CCC.
    QSerialPort serial(link);
    QVERIFY2(serial.open(QIODevice::ReadWrite), qPrintable(serial.errorString()));
    QByteArray answers;
    QObject::connect(&serial, &QSerialPort::readyRead, [&] { answers += serial.readAll(); });
    serial.write(kStopOutput + kUpgrade);
    // "C" is how a YMODEM receiver asks the sender to begin. It must directly follow the two
    // acknowledgements, so no report may slip in after the stop.
    QTRY_VERIFY_WITH_TIMEOUT(answers.contains(kAck + kAck + "CCC"), kTimeoutMs);
    // The port is given up before sb opens the same device; two readers would take bytes from each
    // other.
    serial.close();

    QByteArray firmware;
    // The first term repeats every 256 bytes, and the second changes every 128, so blocks differ:
    // byte 0 is 0 and byte 1024 is 8. A lost, repeated or swapped block therefore shows in the
    // comparison.
    for (int i = 0; i < size; ++i)
        firmware.append(char((i * 13) ^ (i >> 7)));
    const QString file = directory.filePath(QStringLiteral("fw.bin"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(firmware) == size);
    // Closing writes out buffered data, so sb reads the complete file.
    out.close();

    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedChannels);
    // sh sets $0 to the sb program, $1 to the firmware file and $2 to the link, which becomes both
    // input and output of sb. Passing them as arguments avoids quoting paths inside the script,
    // and exec makes the exit code checked below that of sb itself.
    sender.start(QStringLiteral("sh"),
                 {"-c", "exec \"$0\" --ymodem -k \"$1\" <\"$2\" >\"$2\"", sb, file, link});
    QVERIFY(sender.waitForFinished(120000));
    QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sender.exitCode(), 0);

    // sb can finish before the simulator has stored the image, so the log line is awaited before
    // the file is opened.
    QTRY_VERIFY_WITH_TIMEOUT(simulator.log().contains(QStringLiteral("received firmware image")),
                             kTimeoutMs);
    QFile image(images + QStringLiteral("/fw.bin"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    // YMODEM fills up the last block, so equality also shows that the padding was cut off at the
    // true file size.
    QCOMPARE(image.readAll(), firmware);
    // Refusals must be logged exactly when they were asked for; otherwise the faulty row could
    // pass without having tested a resend.
    QCOMPARE(simulator.log().contains(QStringLiteral("firmware block refused")), !faults.isEmpty());
}

// The flags say what the console should see: the answer to its read, undamaged reports, bytes
// outside good frames, and a frame with code 0200 in place of the answer. A rate of 1 applies the
// fault every time, so the outcome does not hang on chance.
void TestSimExecutable::injectsFaults_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("framesIntact");
    QTest::addColumn<bool>("noise");
    QTest::addColumn<bool>("refused");

    // Only answers are lost here; the reports still arrive whole, so framesIntact stays true.
    QTest::newRow("every answer dropped")
        << QStringList{"--drop-replies", "1"} << false << true << false << false;
    QTest::newRow("every frame corrupted")
        << QStringList{"--corrupt-frames", "1"} << false << false << false << false;
    QTest::newRow("noise before every frame")
        << QStringList{"--noise", "1"} << true << true << true << false;
    QTest::newRow("the read refused")
        << QStringList{"--refuse", "8000"} << false << true << false << true;
}

void TestSimExecutable::injectsFaults() {
    QFETCH(QStringList, faults);
    QFETCH(bool, answered);
    QFETCH(bool, framesIntact);
    QFETCH(bool, noise);
    QFETCH(bool, refused);

    Simulator simulator(QStringList{"--tcp-listen", "127.0.0.1:0", "--seed", "5"} + faults);
    const quint16 port = simulator.port();
    QVERIFY2(port != 0, qPrintable(simulator.whereabouts()));
    QTcpSocket console;
    Receiver received;
    QVERIFY(connectConsole(console, received, port));
    console.write(kReadTargetPeriod);

    // Twenty target reports' worth of traffic after the request: long enough for any answer.
    const int twentyReports = 20 * (12 + 4 + 6 * 20);
    // Waits for an amount of bytes, 20 * 136 = 2720, rather than a number of frames, because the
    // row with corrupted frames never yields a good one.
    QTRY_VERIFY_WITH_TIMEOUT(received.bytes().size() >= twentyReports, kTimeoutMs);
    QCOMPARE(received.bytes().contains(kTargetPeriodIs100), answered);
    QCOMPARE(received.count("0200"), refused ? 1 : 0);
    // The 2720 bytes are a mix of three kinds of report, so they are counted together, and ten
    // good ones are enough.
    const int goodReports =
        received.count("9200") + received.count("9300") + received.count("1080");
    if (framesIntact)
        QVERIFY(goodReports >= 10);
    else
        QCOMPARE(goodReports, 0);
    // With noise, more than 2720 / 100 = 27 stray bytes are required. Without it, the only stray
    // bytes allowed are those of an unfinished frame, fewer than 656. Corrupted frames are all
    // stray, so neither limit is checked for them.
    if (noise)
        QVERIFY(received.strayBytes() > twentyReports / 100);
    else if (framesIntact)
        QVERIFY(received.strayBytes() < 12 + 4 + 32 * 20); // at most one frame still arriving
}

void TestSimExecutable::dropsTheConnectionEverySecond() {
    // As a server, the radar closes the console's connection; the console may come back.
    Simulator server({"--tcp-listen", "127.0.0.1:0", "--drop-connection-every", "1"});
    const quint16 port = server.port();
    QVERIFY2(port != 0, qPrintable(server.whereabouts()));
    // The second round shows that the radar goes on listening after it has closed a connection.
    for (int connection = 0; connection < 2; ++connection) {
        QTcpSocket console;
        // Created before connecting, so that the drop is counted however soon it comes.
        QSignalSpy dropped(&console, &QTcpSocket::disconnected);
        console.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(console.waitForConnected(kTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(dropped.count(), 1, kTimeoutMs);
    }

    // As a client, the radar drops its connection and connects again by itself.
    QTcpServer console;
    // This server stays open throughout, so each new pending connection comes from the radar's own
    // reconnecting.
    QVERIFY(console.listen(QHostAddress::LocalHost));
    Simulator client({"--tcp-connect", QStringLiteral("127.0.0.1:%1").arg(console.serverPort()),
                      "--drop-connection-every", "1"});
    for (int connection = 0; connection < 2; ++connection) {
        QTRY_VERIFY_WITH_TIMEOUT(console.hasPendingConnections(), kTimeoutMs);
        QTcpSocket* radar = console.nextPendingConnection();
        QSignalSpy dropped(radar, &QTcpSocket::disconnected);
        QTRY_COMPARE_WITH_TIMEOUT(dropped.count(), 1, kTimeoutMs);
        delete radar;
    }
}

void TestSimExecutable::refusesWhatItCannotReplay_data() {
    QTest::addColumn<QByteArray>("fileText"); // written into run.db as it is, unless null
    QTest::addColumn<QString>("sql");         // else run on run.db by sqlite3, unless empty
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("reason");

    // The path is relative, which keeps the temporary directory's name out of the expected
    // messages.
    const QStringList replay{QStringLiteral("--replay"), QStringLiteral("run.db")};
    // A null fileText and an empty sql mean that no run.db is made at all.
    QTest::newRow("no such file") << QByteArray() << QString() << replay << "run.db: no such file";
    QTest::newRow("not a database")
        << QByteArray("TIME,ADDRESS\n") << QString() << replay << "run.db: file is not a database";
    QTest::newRow("another database") << QByteArray() << "CREATE TABLE notes (text TEXT);" << replay
                                      << "run.db: no such table: TARGET";
    // All four tables exist but are empty, so this gets past the check for a missing table and
    // fails for want of records.
    QTest::newRow("a run without reports")
        << QByteArray() << kRunTables << replay << "run.db: the run holds no reports";
    QTest::newRow("a record without a time")
        << QByteArray() << kRunTables + "INSERT INTO BREATH VALUES ('soon', 1, 1);" << replay
        << "run.db: bad record time \"soon\"";
    // The run is empty here as well, yet the message is about the option: options have to be
    // checked before the recording's contents. The row with --address relies on the same order.
    QTest::newRow("speed 0") << QByteArray() << kRunTables << replay + QStringList{"--speed", "0"}
                             << "--speed takes a number from 0.01 to 1000";
    QTest::newRow("speed without a run")
        << QByteArray() << QString() << QStringList{"--speed", "2"} << "--speed goes with --replay";
    QTest::newRow("radars beside the run's")
        << QByteArray() << kRunTables << replay + QStringList{"--address", "2"}
        << "--replay takes its radars from the recording: leave out --address and --people";
}

void TestSimExecutable::refusesWhatItCannotReplay() {
    QFETCH(QByteArray, fileText);
    QFETCH(QString, sql);
    QFETCH(QStringList, options);
    QFETCH(QString, reason);
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("run.db"));
    // Tests for null, not for empty, so a row could also ask for an empty file. The QFile closes
    // at the end of this block, before the simulator looks at it.
    if (!fileText.isNull()) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(fileText);
    } else if (!sql.isEmpty()) {
        // Needs the sqlite3 command-line program; if it cannot be started or the SQL fails, the
        // result is not 0 and the row fails here.
        QCOMPARE(QProcess::execute(QStringLiteral("sqlite3"), {file, sql}), 0);
    }

    QProcess simulator;
    // Makes the relative name run.db refer to the file prepared above.
    simulator.setWorkingDirectory(directory.path());
    simulator.start(QStringLiteral(MORVIK_SIM_EXECUTABLE), options);
    // The simulator has to give up by itself; one that starts serving instead runs into the time
    // limit.
    QVERIFY(simulator.waitForFinished(kTimeoutMs));
    QVERIFY(simulator.exitCode() != 0);
    // The whole error output is compared, so the reason must be the only thing printed; trimmed()
    // takes off the final line break.
    QCOMPARE(QString::fromUtf8(simulator.readAllStandardError()).trimmed(),
             QStringLiteral("morvik-sim: ") + reason);
    // Looking at a run never makes one.
    QCOMPARE(QFileInfo::exists(file), !fileText.isNull() || !sql.isEmpty());
}

// Sets up a QCoreApplication, whose event loop the sockets, the serial port and QProcess depend
// on, without needing a display.
QTEST_GUILESS_MAIN(TestSimExecutable)
#include "tst_sim_executable.moc"
