// morvik-ctl upgrade, run as a process, against the simulated radar over TCP and against rb from
// lrzsz over a socat pseudo-terminal pair.

#include "bootLoaderRadar.h"
#include "ptyPair.h"
#include "simProcess.h"
#include "upgradeTestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kTransferTimeoutMs = 180000; // tens of blocks at up to ten a second, on a busy CI

// morvik-ctl as a child process whose standard error is a pipe, not a terminal.
class CtlProcess : public QProcess {
public:
    CtlProcess() {
        connect(this, &QProcess::readyReadStandardError, this,
                [this] { errors += readAllStandardError(); });
    }
    ~CtlProcess() override {
        kill();
        waitForFinished(kTimeoutMs);
    }
    void run(const QString& url, const QStringList& command) {
        start(QStringLiteral(MORVIK_CTL_EXECUTABLE),
              QStringList{QStringLiteral("--connect"), url} + command);
    }
    bool hasEnded() const { return state() == QProcess::NotRunning; }
    QStringList errorLines() const {
        return QString::fromUtf8(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The percentages of the progress lines, in order.
    QList<int> percentages() const {
        static const QRegularExpression line(QStringLiteral(R"(^upgrade: +(\d+)% )"));
        QList<int> shown;
        for (const QString& text : errorLines()) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch())
                shown << match.captured(1).toInt();
        }
        return shown;
    }
    bool saidWaitingForTheRadar() const {
        return errors.contains("upgrade: waiting for the radar to ask for the image");
    }

private:
    QByteArray errors;
};

// rb, the YMODEM receiver of lrzsz, on the radar's end of a pseudo-terminal pair. It talks
// through a second socat: on a terminal of its own it would flush the terminal as it exits and so
// drop its last ACK. The three Cs with which a radar announces its receiver come first.
class RbReceiver {
public:
    RbReceiver(const PtyPair& pair, const QString& directory)
        : pidFile(directory + QStringLiteral("/rb.pid")) {
        rb.setWorkingDirectory(directory);
        rb.start(QStringLiteral("socat"),
                 {QStringLiteral("FILE:%1,raw,echo=0").arg(pair.radarEnd),
                  QStringLiteral("SYSTEM:printf CCC; sleep 0.2; echo $$ >%1; exec rb --ymodem")
                      .arg(pidFile)});
    }
    ~RbReceiver() {
        rb.kill();
        rb.waitForFinished(kTimeoutMs);
    }
    // Ends rb at once, as a receiver that dies does.
    bool kill() {
        if (!QTest::qWaitFor([this] { return !readFile(pidFile).trimmed().isEmpty(); }, kTimeoutMs))
            return false;
        // Process id 0 would signal this test's whole process group.
        const pid_t receiver = pid_t(readFile(pidFile).trimmed().toInt());
        return receiver > 0 && ::kill(receiver, SIGKILL) == 0;
    }

    QProcess rb;

private:
    const QString pidFile;
};

} // namespace

class tst_ctl_upgrade : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toTheSimulatedRadar();
    void toRbOverAPseudoTerminal();
    void toRbRightBehindTheAnswerToTheUpgradeCommand();
    void aReceiverKilledMidTransfer();
    void interruptedMidTransfer();
    void endsWithoutCompleting_data();
    void endsWithoutCompleting();
    void aBadImageIsAUsageError_data();
    void aBadImageIsAUsageError();

private:
    QString writeImage(const QByteArray& contents);
    QString tcpUrl() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(radar->port()); }
    // The rb receiver's directory.
    QString receivedDirectory() const;

    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<SimProcess> radar;
};

void tst_ctl_upgrade::init() {
    directory = std::make_unique<QTemporaryDir>();
    radar = std::make_unique<SimProcess>();
}

void tst_ctl_upgrade::cleanup() {
    radar.reset();
    directory.reset();
}

QString tst_ctl_upgrade::writeImage(const QByteArray& contents) {
    const QString path = directory->filePath(QStringLiteral("fw.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

QString tst_ctl_upgrade::receivedDirectory() const {
    const QString path = directory->filePath(QStringLiteral("received"));
    QDir().mkpath(path);
    return path;
}

void tst_ctl_upgrade::toTheSimulatedRadar() {
    const QString installed = directory->filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(installed));
    QVERIFY(radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--upgrade-dir"), installed}));
    const QByteArray image = imageOf(20 * 1024 + 321); // 21 blocks, under 5 % each
    CtlProcess ctl;
    ctl.run(tcpUrl(), {QStringLiteral("upgrade"), writeImage(image)});
    QTRY_VERIFY_WITH_TIMEOUT(ctl.hasEnded(), kTransferTimeoutMs);

    QCOMPARE(ctl.exitCode(), 0);
    QVERIFY(readFile(installed + QStringLiteral("/fw.bin")) == image);
    // Told to stop its output and wait for an image first.
    const QStringList received = radar->receivedCommands();
    QVERIFY2(received.indexOf(QStringLiteral("0188 00")) <
                     received.indexOf(QStringLiteral("0188 ee")) &&
                 received.indexOf(QStringLiteral("0188 00")) >= 0,
             qPrintable(received.join(QLatin1Char(','))));
    // Off a terminal, one line per tenth of the image, each a tenth further.
    const QList<int> shown = ctl.percentages();
    QCOMPARE(shown.size(), 10);
    for (int tenth = 1; tenth <= 10; ++tenth)
        QVERIFY2(shown.at(tenth - 1) / 10 == tenth, qPrintable(ctl.errorLines().join('\n')));
    QCOMPARE(ctl.readAllStandardOutput(), QByteArray()); // standard output is for data only
}

void tst_ctl_upgrade::toRbOverAPseudoTerminal() {
    PtyPair pair(*directory);
    QVERIFY(pair.open());
    const QByteArray image = imageOf(40 * 1024 + 100);
    CtlProcess ctl;
    ctl.run(pair.url(), {QStringLiteral("upgrade"), writeImage(image)});
    // Nobody answers the frames before the transfer: they are given up, and the transfer starts.
    QTRY_VERIFY_WITH_TIMEOUT(ctl.saidWaitingForTheRadar(), kTimeoutMs);
    pair.drain();
    RbReceiver receiver(pair, receivedDirectory());

    QTRY_VERIFY_WITH_TIMEOUT(ctl.hasEnded(), kTransferTimeoutMs);
    QVERIFY2(ctl.exitCode() == 0, qPrintable(ctl.errorLines().join('\n')));
    QVERIFY(readFile(receivedDirectory() + QStringLiteral("/fw.bin")) == image);
}

void tst_ctl_upgrade::toRbRightBehindTheAnswerToTheUpgradeCommand() {
    PtyPair pair(*directory);
    QVERIFY(pair.open());
    BootLoaderRadar radarEnd(pair.radarEnd, receivedDirectory());
    QVERIFY(radarEnd.open());
    const QByteArray image = imageOf(10 * 1024 + 100);
    CtlProcess ctl;
    ctl.run(pair.url(), {QStringLiteral("upgrade"), writeImage(image)});

    // Had the radar's first request been lost, the sender would give up before rb asks again.
    QTRY_VERIFY2_WITH_TIMEOUT(ctl.hasEnded(), "morvik-ctl upgrade to end", kTimeoutMs);
    QVERIFY2(ctl.exitCode() == 0, qPrintable(ctl.errorLines().join('\n')));
    QCOMPARE(radarEnd.commands, (QStringList{"018800", "0188ee"}));
    QTRY_VERIFY2_WITH_TIMEOUT(radarEnd.rb.state() == QProcess::NotRunning, "rb to end", kTimeoutMs);
    QVERIFY(radarEnd.rb.readAllStandardError().contains("rb exit code 0"));
    QVERIFY(readFile(receivedDirectory() + QStringLiteral("/fw.bin")) == image);
}

void tst_ctl_upgrade::aReceiverKilledMidTransfer() {
    PtyPair pair(*directory);
    QVERIFY(pair.open());
    CtlProcess ctl;
    // rb takes a block as soon as it comes: an image this large is still on its way when the
    // first tenth has been acknowledged.
    ctl.run(pair.url(), {QStringLiteral("upgrade"), writeImage(imageOf(4 * 1024 * 1024))});
    QTRY_VERIFY_WITH_TIMEOUT(ctl.saidWaitingForTheRadar(), kTimeoutMs);
    pair.drain();
    RbReceiver receiver(pair, receivedDirectory());
    QTRY_VERIFY_WITH_TIMEOUT(!ctl.percentages().isEmpty(), kTransferTimeoutMs);

    QVERIFY(receiver.kill());
    QElapsedTimer sinceTheKill;
    sinceTheKill.start();
    // The sender's answer time-out is 10 s; the bound leaves room for a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(ctl.hasEnded(), 30000);
    qInfo("morvik-ctl ended %lld ms after the receiver was killed", sinceTheKill.elapsed());
    QCOMPARE(ctl.exitCode(), 1);
    QCOMPARE(ctl.errorLines().constLast(),
             QStringLiteral("morvik-ctl: upgrade failed: the radar stopped answering"));
}

void tst_ctl_upgrade::interruptedMidTransfer() {
    // Each block answered 50 ms late, so that the transfer lasts some seconds.
    QVERIFY(radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--reply-delay"), QStringLiteral("50")}));
    CtlProcess ctl;
    ctl.run(tcpUrl(), {QStringLiteral("upgrade"), writeImage(imageOf(200 * 1024))});
    QTRY_VERIFY_WITH_TIMEOUT(!ctl.percentages().isEmpty(), kTransferTimeoutMs);

    // Process id 0 would signal this test's whole process group.
    QVERIFY(!ctl.hasEnded() && ctl.processId() > 0);
    QCOMPARE(::kill(pid_t(ctl.processId()), SIGINT), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ctl.hasEnded(), kTimeoutMs);
    QCOMPARE(ctl.exitCode(), 1);
    // The radar was told to abort, and then to report again.
    QTRY_COMPARE_WITH_TIMEOUT(radar->logLinesWith(QStringLiteral("upgrade cancelled")), 1,
                              kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands().constLast(), QStringLiteral("0188 01"),
                              kTimeoutMs);
}

void tst_ctl_upgrade::endsWithoutCompleting_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("heard"); // the radar hears the tool, so it is told to report again
    QTest::newRow("the radar refuses the upgrade command")
        << QStringList{QStringLiteral("--refuse"), QStringLiteral("0188")} << 1
        << "morvik-ctl: the radar refused the upgrade command" << true;
    QTest::newRow("the radar cancels mid-file")
        << QStringList{QStringLiteral("--cancel-upgrade-at"), QStringLiteral("0.5")} << 1
        << "morvik-ctl: upgrade failed: the radar cancelled the transfer" << true;
    // A radar of another address hears nothing: no answer and no request for the image.
    QTest::newRow("no radar of that address")
        << QStringList{QStringLiteral("--address"), QStringLiteral("2")} << 3
        << "morvik-ctl: the radar did not answer" << false;
}

void tst_ctl_upgrade::endsWithoutCompleting() {
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(bool, heard);
    QVERIFY(radar->start(
        QStringList{QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")} + options));
    CtlProcess ctl;
    ctl.run(tcpUrl(), {QStringLiteral("upgrade"), writeImage(imageOf(20 * 1024))});
    QTRY_VERIFY_WITH_TIMEOUT(ctl.hasEnded(), kTransferTimeoutMs);
    QCOMPARE(ctl.exitCode(), exitCode);
    QCOMPARE(ctl.errorLines().constLast(), error);
    if (heard)
        QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands().constLast(), QStringLiteral("0188 01"),
                                  kTimeoutMs);
}

void tst_ctl_upgrade::aBadImageIsAUsageError_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << "missing.bin"
                             << "morvik-ctl: upgrade: no such firmware image: ";
    QTest::newRow("a directory") << "folder"
                                 << "morvik-ctl: upgrade: cannot read the firmware image ";
}

void tst_ctl_upgrade::aBadImageIsAUsageError() {
    QFETCH(QString, name);
    QFETCH(QString, error);
    QVERIFY(QDir(directory->path()).mkdir(QStringLiteral("folder")));
    // Nobody listens there: had the tool opened the link, it would say so and exit with 3.
    CtlProcess ctl;
    ctl.run(QStringLiteral("tcp://127.0.0.1:1"),
            {QStringLiteral("upgrade"), directory->filePath(name)});
    QTRY_VERIFY_WITH_TIMEOUT(ctl.hasEnded(), kTimeoutMs);
    QCOMPARE(ctl.exitCode(), 2);
    QCOMPARE(ctl.errorLines().size(), 1);
    QVERIFY2(ctl.errorLines().constFirst().startsWith(error),
             qPrintable(ctl.errorLines().constFirst()));
}

QTEST_MAIN(tst_ctl_upgrade)
#include "tst_ctl_upgrade.moc"
