// The radar session without a window: its command scheduler stepped tick by tick over a real
// protocol object, the radar's answers travelling through the receive parser and the decoder's
// thread as they do from a link; and a firmware upgrade, whose packets need no tick. The program
// links QtCore and the session only, which proves that the session runs without Qt's GUI modules.

#include "commandLink.h"
#include "commandScheduler.h"
#include "countClearing.h"
#include "firmwareUpgrade.h"
#include "frame_maker.h"
#include "morvik_protocol.h"
#include "radarSession.h"
#include "receive_buffer.h"
#include "ymodem_receiver.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Answers = QHash<QString, bool>; // command name -> the radar accepts it or refuses it

namespace {

constexpr quint16 kAddress = 1;
constexpr int kAnswerTimeoutMs = 10000;

// A link that is open, at one address, and stays in setting mode when a test asks it to.
class TestLink : public CommandLink {
public:
    morvik_Protocol* protocol() const override { return protocolObject; }
    bool isOpen() const override { return true; }
    int address() const override { return kAddress; }
    bool keepsOutputStopped() const override { return settingModeRequested; }

    morvik_Protocol* protocolObject = nullptr;
    bool settingModeRequested = false;
};

// A frame by its command code and first payload byte in hex: "8000" (read the target period),
// "018800" (stop output), "300103" (read area 3).
QString nameOf(const QByteArray& frame) {
    const int length = quint8(frame.at(6)) | quint8(frame.at(7)) << 8;
    return QString::fromLatin1(frame.mid(8, qMin(length, 3)).toHex());
}

// What the scheduler reports a command by: the frame's bytes 8 to 10, the command code and
// the first payload byte (or the first byte of the CRC when there is no payload).
QByteArray valueOf(const QByteArray& frame) {
    return frame.mid(8, 3);
}

QList<QByteArray> radarInfoBurst() {
    QList<QByteArray> frames{morvik_Protocol::frame_StopOutput(kAddress),
                             morvik_Protocol::frame_getTime(kAddress, QStringLiteral("tar"))};
    for (int area = 0; area < 6; ++area)
        frames << morvik_Protocol::frame_area(kAddress, area);
    return frames;
}

} // namespace

class tst_session_scheduler : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pacing_data();
    void pacing();
    void settingModeFollowsTheRadarsConfirmation();
    void anOutputTheConsoleStoppedIsStartedAtOnceOnRequest();
    void upgradePacketsLeaveWithoutWaitingForTheTick();
    void countClearingsAreThoseTheRadarAccepted();

private:
    CommandScheduler* scheduler() const { return session->scheduler(); }
    void queue(const QList<QByteArray>& frames);
    // The radar's acknowledgement, through the link's bytes, once the scheduler has it.
    void answer(bool success);
    // Runs `count` ticks. Before each tick the radar answers the frame sent at the tick before
    // if `answers` names it; the delayed start of output that a burst's end asks for runs
    // between the next two ticks.
    void runTicks(int count, const Answers& answers = {});
    QStringList transmissions() const;
    // The name of the frame sent that the scheduler's report names.
    QString sentFrameNamed(const QByteArray& value) const;

    std::unique_ptr<ReceiveBuffer> linkBytes;
    std::unique_ptr<morvik_Protocol> protocol;
    std::unique_ptr<TestLink> link;
    std::unique_ptr<RadarSession> session;
    std::unique_ptr<QSignalSpy> answered;
    std::unique_ptr<QSignalSpy> givenUp;
    QList<QPair<int, QByteArray>> sent;
    int tick = 0;
    int restartDueTick = -1;
};

void tst_session_scheduler::init() {
    linkBytes = std::make_unique<ReceiveBuffer>();
    protocol = std::make_unique<morvik_Protocol>();
    protocol->setLink(linkBytes.get());
    connect(linkBytes.get(), &ReceiveBuffer::readyRead, protocol.get(), &morvik_Protocol::on_ready);
    link = std::make_unique<TestLink>();
    link->protocolObject = protocol.get();
    session = std::make_unique<RadarSession>(*link);
    session->start();
    scheduler()->stop(); // the test steps the tick itself
    session->switchLink(nullptr, protocol.get());

    answered = std::make_unique<QSignalSpy>(scheduler(), &CommandScheduler::commandAnswered);
    givenUp = std::make_unique<QSignalSpy>(scheduler(), &CommandScheduler::commandGivenUp);
    sent.clear();
    tick = 0;
    restartDueTick = -1;
    connect(scheduler(), &CommandScheduler::readySend, this, [this](const QByteArray& frame) {
        sent.append({tick, frame});
    });
}

void tst_session_scheduler::cleanup() {
    answered.reset();
    givenUp.reset();
    session.reset();
    link.reset();
    protocol.reset();
    linkBytes.reset();
}

void tst_session_scheduler::queue(const QList<QByteArray>& frames) {
    for (const QByteArray& frame : frames)
        protocol->queue(frame);
}

void tst_session_scheduler::answer(bool success) {
    const int before = answered->count();
    linkBytes->append(makeFrame(kAddress, success ? 0x0000 : 0x0200, {}));
    QTRY_COMPARE_WITH_TIMEOUT(answered->count(), before + 1, kAnswerTimeoutMs);
}

void tst_session_scheduler::runTicks(int count, const Answers& answers) {
    QSignalSpy burstEnds(scheduler(), &CommandScheduler::bufEmpty);
    for (int step = 0; step < count && !QTest::currentTestFailed(); ++step) {
        ++tick;
        if (!sent.isEmpty() && sent.last().first == tick - 1) {
            const QString name = nameOf(sent.last().second);
            if (answers.contains(name))
                answer(answers.value(name));
        }
        scheduler()->do_timer3_out();
        if (!burstEnds.isEmpty()) {
            burstEnds.clear();
            // Stepped by the test rather than by the clock, so that the waits for answers
            // cannot move it.
            QVERIFY(scheduler()->outputRestartTimer()->isActive());
            scheduler()->outputRestartTimer()->stop();
            restartDueTick = tick + 1;
        } else if (tick == restartDueTick) {
            scheduler()->do_timer_out();
        }
    }
}

QStringList tst_session_scheduler::transmissions() const {
    QStringList list;
    for (const auto& [at, frame] : sent)
        list << QStringLiteral("%1:%2").arg(at).arg(nameOf(frame));
    return list;
}

QString tst_session_scheduler::sentFrameNamed(const QByteArray& value) const {
    for (const auto& [at, frame] : sent) {
        if (valueOf(frame) == value)
            return nameOf(frame);
    }
    return QStringLiteral("never sent: ") + QString::fromLatin1(value.toHex());
}

// A clearing of counts is told once the radar accepts it, with the address and number it was
// sent with; one refused or never answered is not.
void tst_session_scheduler::countClearingsAreThoseTheRadarAccepted() {
    CountClearing clearing(*scheduler());
    QSignalSpy cleared(&clearing, &CountClearing::cleared);
    queue({morvik_Protocol::frame_SetAreaClear(kAddress, 3),
           morvik_Protocol::frame_SetAreaClear(kAddress, 4),
           morvik_Protocol::frame_SetAllClear(kAddress)});
    runTicks(12, Answers{{"118003", true}, {"118004", false}});
    QCOMPARE(sentFrameNamed(valueOf(morvik_Protocol::frame_SetAllClear(kAddress))),
             QStringLiteral("1280"));
    QCOMPARE(givenUp->count(), 1); // the clearing of every count
    QTRY_COMPARE_WITH_TIMEOUT(int(cleared.count()), 1, kAnswerTimeoutMs);
    QCOMPARE(int(cleared.count()), 1);
    const auto row = cleared.at(0).at(0).value<CountClearRow>();
    QCOMPARE(row.address, kAddress);
    QCOMPARE(row.number, 3);
    QVERIFY(!row.time.isEmpty());
}

void tst_session_scheduler::pacing_data() {
    QTest::addColumn<QList<QByteArray>>("queued");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<bool>("settingMode");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("expected"); // tick:command
    QTest::addColumn<QStringList>("expectedGiveUps");

    const QByteArray readTargetPeriod =
        morvik_Protocol::frame_getTime(kAddress, QStringLiteral("tar"));
    const QByteArray readStatisticsPeriod =
        morvik_Protocol::frame_getTime(kAddress, QStringLiteral("sta"));
    QTest::newRow("never answered: sent at n, n+2, n+4, given up at n+6 with the next frame")
        << QList<QByteArray>{readTargetPeriod, readStatisticsPeriod} << Answers{} << false << 8
        << QStringList{"1:8000", "3:8000", "5:8000", "7:8200"} << QStringList{"8000"};

    Answers allAccepted;
    for (const QByteArray& frame : radarInfoBurst())
        allAccepted.insert(nameOf(frame), true);
    allAccepted.insert(QStringLiteral("018801"), true);
    QTest::newRow("answered burst: one frame per answer, then exactly one start of output")
        << radarInfoBurst() << allAccepted << false << 25
        << QStringList{"1:018800", "2:8000",   "3:300100", "4:300101", "5:300102",
                       "6:300103", "7:300104", "8:300105", "10:018801"}
        << QStringList{};
    QTest::newRow("setting mode: no start of output after the burst")
        << radarInfoBurst().mid(0, 2) << allAccepted << true << 12
        << QStringList{"1:018800", "2:8000"} << QStringList{};
    QTest::newRow("a refusal ends the wait like an acceptance")
        << QList<QByteArray>{morvik_Protocol::frame_RetoreRadar(kAddress), readTargetPeriod}
        << Answers{{"0288ee", false}} << false << 2 << QStringList{"1:0288ee", "2:8000"}
        << QStringList{};
}

void tst_session_scheduler::pacing() {
    QFETCH(QList<QByteArray>, queued);
    QFETCH(Answers, answers);
    QFETCH(bool, settingMode);
    QFETCH(int, ticks);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, expectedGiveUps);
    link->settingModeRequested = settingMode;
    queue(queued);

    runTicks(ticks, answers);

    QCOMPARE(transmissions(), expected);
    QStringList giveUps;
    for (const QList<QVariant>& signal : *givenUp)
        giveUps << sentFrameNamed(signal.first().toByteArray());
    QCOMPARE(giveUps, expectedGiveUps);
    // Every answer is reported with the command it answers.
    for (const QList<QVariant>& signal : *answered) {
        const QString name = sentFrameNamed(signal.at(0).toByteArray());
        QVERIFY2(answers.contains(name), qPrintable(name));
        QCOMPARE(signal.at(1).toBool(), answers.value(name));
    }
}

void tst_session_scheduler::settingModeFollowsTheRadarsConfirmation() {
    QSignalSpy entered(scheduler(), &CommandScheduler::settingModeEntered);
    QSignalSpy left(scheduler(), &CommandScheduler::settingModeLeft);
    QSignalSpy notEntered(scheduler(), &CommandScheduler::settingModeNotEntered);

    // Output stopped for a burst and started after it is not setting mode.
    const QByteArray stopOutput = morvik_Protocol::frame_StopOutput(kAddress);
    queue({stopOutput});
    runTicks(4, {{"018800", true}, {"018801", true}});
    QCOMPARE(transmissions(), (QStringList{"1:018800", "3:018801"}));
    QCOMPARE(entered.count(), 0);
    QCOMPARE(left.count(), 0);
    QCOMPARE(notEntered.count(), 0);

    link->settingModeRequested = true; // the engineer asks to enter
    queue({stopOutput});
    runTicks(10);
    QCOMPARE(givenUp->count(), 1); // never answered: not in setting mode
    QCOMPARE(notEntered.count(), 1);
    queue({stopOutput, stopOutput});
    runTicks(1);
    answer(false);
    QCOMPARE(entered.count(), 0); // refused: not in setting mode either
    QCOMPARE(notEntered.count(), 2);
    QVERIFY(!scheduler()->settingModeConfirmed());
    runTicks(1);
    answer(true);
    QCOMPARE(entered.count(), 1);
    QVERIFY(scheduler()->settingModeConfirmed());
    answer(true); // a repeated confirmation changes nothing
    QCOMPARE(entered.count(), 1);

    link->settingModeRequested = false; // the engineer asks to leave
    queue({morvik_Protocol::frame_startOutput(kAddress)});
    runTicks(1);
    QCOMPARE(left.count(), 0); // not before the radar has said so
    answer(true);
    QCOMPARE(left.count(), 1);
    QVERIFY(!scheduler()->settingModeConfirmed());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(notEntered.count(), 2);
}

void tst_session_scheduler::anOutputTheConsoleStoppedIsStartedAtOnceOnRequest() {
    // Nothing is started before the console has stopped the output ...
    scheduler()->restartOutputNow();
    QVERIFY(sent.isEmpty());
    // ... nor after a burst that started it again itself.
    queue({morvik_Protocol::frame_StopOutput(kAddress)});
    runTicks(4, {{"018800", true}, {"018801", true}});
    QCOMPARE(transmissions(), (QStringList{"1:018800", "3:018801"}));
    scheduler()->restartOutputNow();
    QCOMPARE(sent.size(), 2);

    // A burst cut short after its stop, say by the link closing: the output starts at once, once.
    queue(radarInfoBurst());
    runTicks(2);
    QVERIFY(scheduler()->outputStopped());
    scheduler()->restartOutputNow();
    scheduler()->restartOutputNow();
    QCOMPARE(transmissions().mid(2), (QStringList{"5:018800", "6:018801"}));
    QVERIFY(!scheduler()->outputStopped());

    // Upgrade mode keeps the output off as a stop does.
    protocol->dropQueued();
    answer(true);
    queue({morvik_Protocol::frame_RetoreOrUpGrade(kAddress)});
    runTicks(1);
    scheduler()->restartOutputNow();
    QCOMPARE(transmissions().mid(4), (QStringList{"7:0188ee", "7:018801"}));
}

void tst_session_scheduler::upgradePacketsLeaveWithoutWaitingForTheTick() {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("fw.bin"));
    QByteArray image(20 * 1024 + 300, Qt::Uninitialized);
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7 + i / 1024);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(image) == image.size());
    file.close();

    // The radar's YMODEM receiver, answering each packet through the link's bytes.
    sim::YmodemReceiver radar;
    QElapsedTimer clock;
    clock.start();
    const auto reply = [this](const QByteArray& bytes) {
        // As from a link: the answer comes in a later pass of the event loop.
        QMetaObject::invokeMethod(
            this, [this, bytes] { linkBytes->append(bytes); }, Qt::QueuedConnection);
    };
    qRegisterMetaType<FirmwareUpgrade::Ending>();
    FirmwareUpgrade upgrade(*session, *protocol, kAddress);
    QSignalSpy finished(&upgrade, &FirmwareUpgrade::finished);
    upgrade.start(path);
    // The commands before the transfer go out on the test's ticks, answered.
    runTicks(4, {{QStringLiteral("018800"), true}, {QStringLiteral("0188ee"), true}});
    QTRY_VERIFY_WITH_TIMEOUT(protocol->inUpgradeMode(), kAnswerTimeoutMs);

    // No tick runs from here on.
    connect(scheduler(), &CommandScheduler::readySend, &upgrade,
            [&](const QByteArray& packet) { reply(radar.receive(packet, clock.elapsed())); });
    reply(radar.start(clock.elapsed()));
    // The receiver's own clock: it asks for block 0 again each second until it comes.
    QTimer radarClock;
    connect(&radarClock, &QTimer::timeout, this, [&] { reply(radar.poll(clock.elapsed())); });
    radarClock.start(50);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kAnswerTimeoutMs);
    QCOMPARE(finished.first().at(0).value<FirmwareUpgrade::Ending>(),
             FirmwareUpgrade::Ending::Completed);
    QCOMPARE(radar.status(), sim::YmodemReceiver::Status::Completed);
    QCOMPARE(radar.image(), image);
    QVERIFY(!protocol->inUpgradeMode());
}

QTEST_GUILESS_MAIN(tst_session_scheduler)
#include "tst_session_scheduler.moc"
