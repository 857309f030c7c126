// Firmware upgrades through the whole console - the upgrade action and dialog, the receive
// parser's upgrade filter, the scheduler and a real link - to real YMODEM receivers: rb from
// lrzsz over a socat pseudo-terminal pair, and the simulated radar over TCP.

#include "DialogUpgrade2.h"
#include "NetMode.h"
#include "anlyMorvikData.h"
#include "bootLoaderRadar.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "netTestSupport.h"
#include "ptyPair.h"
#include "radarCommands.h"
#include "simWindowTest.h"
#include "ui_QW_DialogNetPort.h"
#include "upgradeTestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTextBrowser>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;
// Far below QtTest's limit of 300 s for a whole test function: 258 blocks take seconds.
constexpr int kTransferTimeoutMs = 60000;
constexpr quint16 kRadarAddress = 1;
using Kind = MessageBoxes::Kind;

// A radar that answers each block 50 ms late, so that a transfer lasts long enough to be cut
// short halfway: a block goes out as soon as the one before is acknowledged.
QStringList slowRadar() {
    return {QStringLiteral("--reply-delay"), QStringLiteral("50")};
}

// How many threads of this process the sender's thread owner started and that still run.
int senderThreads() {
    int count = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (readFile(QStringLiteral("/proc/self/task/%1/comm").arg(task)).trimmed() ==
            "ymodem-sender")
            ++count;
    }
    return count;
}

// A radar on a pseudo-terminal that acknowledges every frame the console sends, until it is
// closed.
class PtyRadar : public QObject {
public:
    explicit PtyRadar(const QString& path) {
        port.setPortName(path);
        connect(&port, &QSerialPort::readyRead, this, [this] {
            pending += port.readAll();
            for (QByteArray frame = takeFrame(pending); !frame.isEmpty();
                 frame = takeFrame(pending)) {
                frames << frame;
                port.write(frames::acknowledgement());
            }
        });
    }
    bool open() { return port.open(QIODevice::ReadWrite); }
    void close() { port.close(); }

    QSerialPort port;
    QByteArray pending;
    QList<QByteArray> frames;
};

} // namespace

class tst_upgrade_real_peers : public SimWindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toRbOverASerialPseudoTerminal();
    void toRbRightBehindTheAnswerToTheUpgradeCommand();
    void toTheSimulatedRadar_data();
    void toTheSimulatedRadar();
    void cancelledMidTransfer_data();
    void cancelledMidTransfer();
    void startedRightAfterTheUpgradeAction();
    void theRadarCancellingMidFile();
    void theRadarRefusingTheUpgradeCommand();
    void theRadarLostMidTransfer_data();
    void theRadarLostMidTransfer();
    void reopenedWhileTheLastAbortLeaves();

private:
    bool connectToSimulatedRadar(const QStringList& options);
    // Runs the upgrade action, which asks nothing, and shows the dialog it made without a modal
    // loop.
    QmyDialogUpgrade* openUpgradeDialog();
    // Chooses the image in the file dialog; true when the start button is then enabled.
    bool chooseFile(QmyDialogUpgrade* dialog, const QString& image);
    // Chooses the image in the file dialog and confirms the start, expecting the radar's
    // acknowledgement of the upgrade command; true once upgrade mode is on.
    bool chooseAndStart(QmyDialogUpgrade* dialog, const QString& image);
    // Confirms the start with the file chosen; with `radarAnswers`, the radar's acknowledgement
    // of the upgrade command is expected too.
    void confirmStart(QmyDialogUpgrade* dialog, bool radarAnswers);
    QString writeImage(const QString& name, const QByteArray& contents);
    QStringList lines(QmyDialogUpgrade* dialog) const;
    // Both buttons enabled: the engineer may choose again and start again.
    static bool buttonsBack(QmyDialogUpgrade* dialog);
    // The target table shows no target.
    bool tableIsBlank() const;
    morvik_Protocol* protocol() const { return globalVarManeger::instance().curProtocol; }

    std::unique_ptr<QTemporaryDir> directory;
};

void tst_upgrade_real_peers::init() {
    SimWindowTest::init();
    directory = std::make_unique<QTemporaryDir>();
}

void tst_upgrade_real_peers::cleanup() {
    SimWindowTest::cleanup();
    QTRY_COMPARE_WITH_TIMEOUT(senderThreads(), 0, kTimeoutMs);
}

QString tst_upgrade_real_peers::writeImage(const QString& name, const QByteArray& contents) {
    const QString path = directory->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

QStringList tst_upgrade_real_peers::lines(QmyDialogUpgrade* dialog) const {
    return dialog->findChild<QTextBrowser*>(QStringLiteral("textBrowser"))
        ->toPlainText()
        .split(QLatin1Char('\n'));
}

bool tst_upgrade_real_peers::buttonsBack(QmyDialogUpgrade* dialog) {
    return dialog->findChild<QPushButton*>(QStringLiteral("Btn_OpenUpgradeFile"))->isEnabled() &&
           dialog->findChild<QPushButton*>(QStringLiteral("Btn_startUpgrade"))->isEnabled();
}

bool tst_upgrade_real_peers::tableIsBlank() const {
    return window->cell(0, 0).isEmpty();
}

bool tst_upgrade_real_peers::connectToSimulatedRadar(const QStringList& options) {
    const QString loopback = QStringLiteral("127.0.0.1");
    if (!radar->start(QStringList{QStringLiteral("--tcp-listen"), loopback + ":0"} + options))
        return false;
    if (!openTcpClientLink(*window, radar->port(), kRadarAddress))
        return false;
    // The information burst ends with the start of output.
    return QTest::qWaitFor(
        [this] { return radar->receivedCommands().contains(QStringLiteral("0188 01")); },
        kTimeoutMs);
}

QmyDialogUpgrade* tst_upgrade_real_peers::openUpgradeDialog() {
    QTimer::singleShot(0, window.get(), [] {
        if (auto* dialog = qobject_cast<QmyDialogUpgrade*>(QApplication::activeModalWidget()))
            dialog->hide(); // ends the modal loop without closing: the upgrade goes on
    });
    window->action("act_Upgrade")->trigger();
    auto* dialog = window->findChild<QmyDialogUpgrade*>();
    if (dialog)
        dialog->show();
    return dialog;
}

bool tst_upgrade_real_peers::chooseFile(QmyDialogUpgrade* dialog, const QString& image) {
    QTimer::singleShot(0, dialog, [image] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            chooser->selectFile(image);
            static_cast<QDialog*>(chooser)->accept();
        }
    });
    dialog->findChild<QPushButton*>(QStringLiteral("Btn_OpenUpgradeFile"))->click();
    return dialog->findChild<QPushButton*>(QStringLiteral("Btn_startUpgrade"))->isEnabled();
}

bool tst_upgrade_real_peers::chooseAndStart(QmyDialogUpgrade* dialog, const QString& image) {
    if (!chooseFile(dialog, image))
        return false;
    confirmStart(dialog, true);
    return QTest::qWaitFor([this] { return protocol()->inUpgradeMode(); }, kTimeoutMs);
}

void tst_upgrade_real_peers::confirmStart(QmyDialogUpgrade* dialog, bool radarAnswers) {
    boxes->expect(Kind::Question, QStringLiteral("升级"), QStringLiteral("是否确定升级"), true);
    // Announced before the start: the radar may answer while the start still runs.
    if (radarAnswers)
        boxes->expect(Kind::Information, QStringLiteral("成功"), QStringLiteral("升级指令已发送"));
    dialog->findChild<QPushButton*>(QStringLiteral("Btn_startUpgrade"))->click();
}

void tst_upgrade_real_peers::toRbOverASerialPseudoTerminal() {
    PtyPair pair(*directory);
    QVERIFY2(pair.open(), "socat to make the pseudo-terminals");
    const QString& consoleEnd = pair.toolEnd;
    const QString& radarEnd = pair.radarEnd;

    PtyRadar acknowledger(radarEnd);
    QVERIFY(acknowledger.open());
    QVERIFY(openSerialLink(*window, consoleEnd, kRadarAddress));
    QTRY_VERIFY_WITH_TIMEOUT(acknowledger.frames.contains(frames::startOutput), kTimeoutMs);
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);

    // 258 blocks, so that the sequence number wraps from FF to 00.
    const QByteArray image = imageOf(257 * 1024 + 100);
    const QString imagePath = writeImage(QStringLiteral("fw.bin"), image);
    // The acknowledger answers the upgrade's commands; rb takes over from it.
    QVERIFY(chooseAndStart(dialog, imagePath));
    acknowledger.close();

    const QString received = directory->filePath(QStringLiteral("received"));
    QVERIFY(QDir().mkpath(received));
    // rb talks through a second socat: on a terminal of its own it would flush the terminal as
    // it exits and so drop its last ACK. The three Cs with which a radar announces its receiver
    // open the upgrade filter.
    QProcess rb;
    rb.setWorkingDirectory(received);
    rb.start(QStringLiteral("socat"),
             {QStringLiteral("FILE:%1,raw,echo=0").arg(radarEnd),
              QStringLiteral("SYSTEM:printf CCC; sleep 0.2; rb; echo rb exit code $? >&2")});
    // The console works on this thread: wait without blocking it.
    QTRY_VERIFY2_WITH_TIMEOUT(rb.state() == QProcess::NotRunning, "rb to end", kTransferTimeoutMs);
    const QByteArray rbLog = rb.readAllStandardError();
    QVERIFY2(rbLog.contains("rb exit code 0"), rbLog.constData());

    QVERIFY(readFile(received + QStringLiteral("/fw.bin")) == image);
    QTRY_VERIFY_WITH_TIMEOUT(!protocol()->inUpgradeMode(), kTimeoutMs);
    QCOMPARE(lines(dialog).last(), QStringLiteral("！！！设备烧录程序中，雷达请勿断电！！！"));
    QCOMPARE(dialog->findChild<QProgressBar*>()->value(), 100);
}

void tst_upgrade_real_peers::toRbRightBehindTheAnswerToTheUpgradeCommand() {
    PtyPair pair(*directory);
    QVERIFY2(pair.open(), "socat to make the pseudo-terminals");
    const QString& consoleEnd = pair.toolEnd;
    const QString& radarEnd = pair.radarEnd;
    const QString received = directory->filePath(QStringLiteral("received"));
    QVERIFY(QDir().mkpath(received));
    BootLoaderRadar radar(radarEnd, received);
    QVERIFY(radar.open());
    QVERIFY(openSerialLink(*window, consoleEnd, kRadarAddress));
    QTRY_VERIFY2_WITH_TIMEOUT(radar.commands.contains(QStringLiteral("018801")),
                              "the information burst to end", kTimeoutMs);

    // rb asked for the image before the engineer has chosen it: the transfer takes that request.
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    const QByteArray image = imageOf(10 * 1024 + 100);
    QVERIFY(chooseAndStart(dialog, writeImage(QStringLiteral("fw.bin"), image)));
    // A lost request would fail the transfer long before rb gives up.
    QTRY_VERIFY2_WITH_TIMEOUT(radar.rb.state() == QProcess::NotRunning ||
                                  lines(dialog).last().contains(QStringLiteral("升级失败")),
                              "rb or the transfer to end", kTransferTimeoutMs);
    QCOMPARE(lines(dialog).filter(QStringLiteral("升级失败")), QStringList());
    const QByteArray rbLog = radar.rb.readAllStandardError();
    QVERIFY2(rbLog.contains("rb exit code 0"), rbLog.constData());
    QVERIFY(readFile(received + QStringLiteral("/fw.bin")) == image);
    // The radar announced its new firmware right behind rb's last ACK.
    QTRY_VERIFY2_WITH_TIMEOUT(lines(dialog).last() == QStringLiteral("！！！升级结束！！！"),
                              qPrintable(lines(dialog).join('\n')), kTimeoutMs);
}

void tst_upgrade_real_peers::toTheSimulatedRadar_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("blocksRefused");
    QTest::newRow("a clean link") << QStringList{} << false;
    QTest::newRow("a fifth of the blocks refused with NAK")
        << QStringList{QStringLiteral("--nak-blocks"), QStringLiteral("0.2")} << true;
    // Each block waits for the late answer to the one before: none is sent twice.
    QTest::newRow("a slow radar, every answer 50 ms late") << slowRadar() << false;
}

void tst_upgrade_real_peers::toTheSimulatedRadar() {
    QFETCH(QStringList, faults);
    QFETCH(bool, blocksRefused);
    const QString installed = directory->filePath(QStringLiteral("installed"));
    QVERIFY(QDir().mkpath(installed));
    QVERIFY(
        connectToSimulatedRadar(QStringList{QStringLiteral("--upgrade-dir"), installed} + faults));
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    const QByteArray image = imageOf(20 * 1024 + 321);
    QVERIFY(chooseAndStart(dialog, writeImage(QStringLiteral("radar-3.3.0.bin"), image)));

    // The radar restarts with the new firmware and answers: the upgrade has ended.
    QTRY_COMPARE_WITH_TIMEOUT(lines(dialog).last(), QStringLiteral("！！！升级结束！！！"),
                              kTransferTimeoutMs);
    const QStringList shown = lines(dialog);
    QCOMPARE(shown.at(shown.size() - 2),
             QStringLiteral("！！！设备烧录程序中，雷达请勿断电！！！"));
    QCOMPARE(dialog->findChild<QProgressBar*>()->value(), 100);
    QVERIFY(readFile(installed + QStringLiteral("/radar-3.3.0.bin")) == image);
    QVERIFY(!protocol()->inUpgradeMode());
    QVERIFY(!protocol()->upgradeEndPending());
    // 21 data blocks; a refused block goes out again and is shown again.
    const int dataBlocksSent = shown.filter(QStringLiteral("Packet  -- ")).size();
    QVERIFY2(blocksRefused ? dataBlocksSent > 21 : dataBlocksSent == 21,
             qPrintable(QString::number(dataBlocksSent)));

    // The next upgrade starts with nothing of this one.
    dialog->close();
    QCOMPARE(openUpgradeDialog(), dialog);
    QCOMPARE(lines(dialog), QStringList{QString()});
    QCOMPARE(dialog->findChild<QProgressBar*>()->value(), 0);
}

void tst_upgrade_real_peers::cancelledMidTransfer_data() {
    QTest::addColumn<bool>("closeTheConsole");
    QTest::newRow("closing the dialog") << false;
    QTest::newRow("closing the console") << true;
}

void tst_upgrade_real_peers::cancelledMidTransfer() {
    QFETCH(bool, closeTheConsole);
    QVERIFY(connectToSimulatedRadar(slowRadar()));
    window->show();
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    QVERIFY(chooseAndStart(dialog, writeImage(QStringLiteral("fw.bin"), imageOf(200 * 1024))));
    auto* bar = dialog->findChild<QProgressBar*>();
    QTRY_VERIFY2_WITH_TIMEOUT(bar->value() >= 2, "two per cent of the image", kTransferTimeoutMs);
    QCOMPARE(senderThreads(), 1);

    morvik_Protocol* link = protocol();
    if (!closeTheConsole) // the radar was told to stop reporting for the upgrade
        QTRY_VERIFY_WITH_TIMEOUT(tableIsBlank(), kTimeoutMs);
    if (closeTheConsole) {
        // The console asks first: No leaves the upgrade running.
        const QString question = QStringLiteral("正在升级，关闭将中止升级。是否关闭？");
        boxes->expect(Kind::Question, QStringLiteral("升级"), question, false);
        window->close();
        QVERIFY(boxes->allShown());
        QVERIFY(window->isVisible());
        const int progressAtNo = bar->value();
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > progressAtNo, kTransferTimeoutMs);
        boxes->expect(Kind::Question, QStringLiteral("升级"), question, true);
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kTimeoutMs);
    } else {
        dialog->close();
    }
    // Stopped within the close; the system may take a moment to remove the ended thread.
    QTRY_COMPARE_WITH_TIMEOUT(senderThreads(), 0, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(radar->logLinesWith(QStringLiteral("upgrade cancelled")), 1,
                              kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!link->inUpgradeMode(), kTimeoutMs);
    QCOMPARE(lines(dialog).last(), QStringLiteral("！！！升级已取消！！！"));
    if (closeTheConsole)
        return;

    // Once the abort has left, the radar is told to report again, and the live view resumes.
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands().constLast(), QStringLiteral("0188 01"),
                              kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!tableIsBlank(), kTimeoutMs);
    // The parser decodes frames again: the radar's answers reach the decoder.
    QSignalSpy answers(window->anlyMorvikThread->worker(), &processMorvikData::replyTorF);
    window->commands->readBasicSettings();
    QTRY_VERIFY_WITH_TIMEOUT(answers.count() >= 2, kTimeoutMs);
}

void tst_upgrade_real_peers::startedRightAfterTheUpgradeAction() {
    // As a script does: the transfer starts before the radar has answered being told to stop
    // its output and wait for an image. Those answers are answers, not YMODEM bytes.
    QVERIFY(connectToSimulatedRadar({}));
    // Held until the transfer has been started, so that it starts first however slow the file
    // chooser is.
    window->timer3->stop();
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    QVERIFY(chooseFile(dialog, writeImage(QStringLiteral("fw.bin"), imageOf(3 * 1024))));
    confirmStart(dialog, true);
    QTest::qWait(100); // the start asks for upgrade mode 50 ms after it was confirmed
    window->timer3->start();

    QTRY_COMPARE_WITH_TIMEOUT(lines(dialog).last(), QStringLiteral("！！！升级结束！！！"),
                              kTransferTimeoutMs);
    QVERIFY(boxes->allShown());
    QCOMPARE(radar->logLinesWith(QStringLiteral("<- 0188 ee -> 0000")), 1);
}

void tst_upgrade_real_peers::theRadarCancellingMidFile() {
    QVERIFY(
        connectToSimulatedRadar({QStringLiteral("--cancel-upgrade-at"), QStringLiteral("0.5")}));
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    QVERIFY(chooseAndStart(dialog, writeImage(QStringLiteral("fw.bin"), imageOf(20 * 1024))));

    QTRY_COMPARE_WITH_TIMEOUT(lines(dialog).last(),
                              QStringLiteral("！！！升级失败：雷达取消了升级！！！"),
                              kTransferTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(buttonsBack(dialog), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!protocol()->inUpgradeMode(), kTimeoutMs);
    QCOMPARE(radar->logLinesWith(QStringLiteral("upgrade cancelled")), 1);
    // The radar reports again.
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands().constLast(), QStringLiteral("0188 01"),
                              kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!tableIsBlank(), kTimeoutMs);
}

// The upgrade ends as it began: no transfer, a line that says why, both buttons back and the
// radar told to report again.
void tst_upgrade_real_peers::theRadarRefusingTheUpgradeCommand() {
    QVERIFY(connectToSimulatedRadar({QStringLiteral("--refuse"), QStringLiteral("0188")}));
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    // Choosing the file tells the radar nothing.
    const int upgradeCommands = radar->logLinesWith(QStringLiteral("<- 0188 ee"));
    QVERIFY(chooseFile(dialog, writeImage(QStringLiteral("fw.bin"), imageOf(3 * 1024))));
    QCOMPARE(radar->logLinesWith(QStringLiteral("<- 0188 ee")), upgradeCommands);
    confirmStart(dialog, false);

    QTRY_COMPARE_WITH_TIMEOUT(lines(dialog).last(),
                              QStringLiteral("！！！升级失败：雷达拒绝了升级指令！！！"),
                              kTimeoutMs);
    QVERIFY(buttonsBack(dialog));
    QVERIFY(!protocol()->inUpgradeMode());
    QCOMPARE(lines(dialog).filter(QStringLiteral("Packet")), QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands().constLast(), QStringLiteral("0188 01"),
                              kTimeoutMs);
}

void tst_upgrade_real_peers::theRadarLostMidTransfer_data() {
    QTest::addColumn<bool>("serial");
    QTest::newRow("TCP: its connection closes") << false;
    QTest::newRow("serial: its device goes away") << true;
}

void tst_upgrade_real_peers::theRadarLostMidTransfer() {
    QFETCH(bool, serial);
    constexpr int kFailureShownMs = 12000; // the answer time-out of 10 s, and then some
    const QString path = directory->filePath(QStringLiteral("radar-pty"));
    if (serial) {
        QVERIFY(radar->start(QStringList{QStringLiteral("--pty"), path} + slowRadar()));
        QVERIFY(openSerialLink(*window, path, kRadarAddress));
    } else {
        QVERIFY(connectToSimulatedRadar(slowRadar()));
    }
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    QVERIFY(chooseAndStart(dialog, writeImage(QStringLiteral("fw.bin"), imageOf(60 * 1024))));
    auto* bar = dialog->findChild<QProgressBar*>();
    QTRY_VERIFY2_WITH_TIMEOUT(bar->value() >= 10, "ten per cent of the image", kTransferTimeoutMs);

    const quint16 port = radar->port();
    QVERIFY(radar->kill());
    QTRY_VERIFY_WITH_TIMEOUT(lines(dialog).last().contains(QStringLiteral("升级失败")),
                             kFailureShownMs);
    // At once, not after the answer time-out ("雷达无应答").
    QCOMPARE(lines(dialog).last(), QStringLiteral("！！！升级失败：连接已断开！！！"));
    QTRY_VERIFY_WITH_TIMEOUT(buttonsBack(dialog), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!protocol()->inUpgradeMode(), kTimeoutMs);

    // The link's own recovery runs as it does outside an upgrade: a radar back on the same port
    // or device path is reached again by itself, and its reports are shown.
    SimProcess back;
    QVERIFY(back.start(serial ? QStringList{QStringLiteral("--pty"), path}
                              : QStringList{QStringLiteral("--tcp-listen"),
                                            QStringLiteral("127.0.0.1:%1").arg(port)}));
    if (!serial)
        QTRY_VERIFY_WITH_TIMEOUT(back.logLinesWith(QStringLiteral("console connected from")) == 1,
                                 kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!tableIsBlank(), kTimeoutMs);
}

// The upgrade action again at once after a cancelled transfer, while its two CANs still wait to
// leave: the abort leaves, and the new upgrade tells the radar to wait for an image and runs.
void tst_upgrade_real_peers::reopenedWhileTheLastAbortLeaves() {
    QVERIFY(connectToSimulatedRadar(slowRadar()));
    QmyDialogUpgrade* dialog = openUpgradeDialog();
    QVERIFY(dialog);
    QVERIFY(chooseAndStart(dialog, writeImage(QStringLiteral("big.bin"), imageOf(200 * 1024))));
    auto* bar = dialog->findChild<QProgressBar*>();
    QTRY_VERIFY2_WITH_TIMEOUT(bar->value() >= 2, "two per cent of the image", kTransferTimeoutMs);
    dialog->close();
    QVERIFY(dialog->isAborting());
    QCOMPARE(openUpgradeDialog(), dialog);
    QTRY_COMPARE_WITH_TIMEOUT(radar->logLinesWith(QStringLiteral("upgrade cancelled")), 1,
                              kTimeoutMs);

    QTRY_VERIFY_WITH_TIMEOUT(
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_OpenUpgradeFile"))->isEnabled(),
        kTimeoutMs);
    QVERIFY(chooseFile(dialog, writeImage(QStringLiteral("small.bin"), imageOf(3 * 1024))));
    confirmStart(dialog, true);
    QTRY_VERIFY_WITH_TIMEOUT(lines(dialog).last().contains(QStringLiteral("升级结束")) ||
                                 lines(dialog).last().contains(QStringLiteral("升级失败")),
                             kTransferTimeoutMs);
    QCOMPARE(lines(dialog).last(), QStringLiteral("！！！升级结束！！！"));
    QVERIFY(boxes->allShown());
    QCOMPARE(radar->logLinesWith(QStringLiteral("<- 0188 ee -> 0000")), 2);
}

QTEST_MAIN(tst_upgrade_real_peers)
#include "tst_upgrade_real_peers.moc"
