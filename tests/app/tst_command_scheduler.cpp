// The command scheduler stepped tick by tick: pacing, time-outs, resends, give-up, the automatic
// start of output after a burst, and what the user is shown for each answer and each give-up.

#include "../protocol/fake_link.h"
#include "DialogUpgrade2.h"
#include "anlyMorvikData.h"
#include "appTestSupport.h"
#include "commandScheduler.h"
#include "counterLabel.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "radarSession.h"
#include "receive_buffer.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>
#include <tuple>

using Kind = MessageBoxes::Kind;
using Answers = QHash<QString, bool>; // frame name -> success flag of the radar's answer

namespace {

// The frames of these tests, all for radar 1, written out byte by byte.
const QHash<QString, QByteArray>& namedFrames() {
    // fromHex skips characters that are not hex digits, so the spaces inside some of the strings
    // only group bytes. The packets carry an explicit length because packet1 holds a zero byte
    // that would otherwise end the string: 3 leading bytes plus 12 of text make 15.
    static const QHash<QString, QByteArray> frames{
        {"stop", QByteArray::fromHex("FFFF5AA5010003000188004600")},
        {"start", QByteArray::fromHex("FFFF5AA50100030001880187C0")},
        {"upgrade", QByteArray::fromHex("FFFF5AA5010003000188EEC64C")},
        {"tar", QByteArray::fromHex("FFFF5AA50100020080006070")},
        {"sta", QByteArray::fromHex("FFFF5AA50100020082006110")},
        {"area0", QByteArray::fromHex("FFFF5AA5010003003001 00705F")},
        {"area1", QByteArray::fromHex("FFFF5AA5010003003001 01B19F")},
        {"area2", QByteArray::fromHex("FFFF5AA5010003003001 02F19E")},
        {"area3", QByteArray::fromHex("FFFF5AA5010003003001 03305E")},
        {"area4", QByteArray::fromHex("FFFF5AA5010003003001 04719C")},
        {"area5", QByteArray::fromHex("FFFF5AA5010003003001 05B05C")},
        {"save", QByteArray::fromHex("FFFF5AA501000300028800B600")},
        {"saveFactory", QByteArray::fromHex("FFFF5AA50100030002880177C0")},
        {"restart", QByteArray::fromHex("FFFF5AA5010003000288EE364C")},
        {"wifi", QByteArray::fromHex("FFFF5AA5010003000288F0B644")},
        {"factory", QByteArray::fromHex("FFFF5AA5010003000288FCB641")},
        {"resetRf", QByteArray::fromHex("FFFF5AA5010003000288FD7781")},
        {"clearOne", QByteArray::fromHex("FFFF5AA501000300118002C1C4")},
        {"clearAll", QByteArray::fromHex("FFFF5AA50100020012800CB0")},
        {"version", QByteArray::fromHex("FFFF5AA5010002000B000680")},
        {"setLine2", QByteArray::fromHex("FFFF5AA501001400310102010A001900F1FF1E00"
                                         "0000000000000000E221")},
        {"packet1", QByteArray("\x01\x00\xFF payload one", 15)},
        {"packet2", QByteArray("\x01\x01\xFE payload two", 15)},
        {"packet3", QByteArray("\x04", 1)},
    };
    return frames;
}

// Looks the table up backwards, by value, so two names must not share the same bytes. A frame that
// is not in the table comes back as its hex digits, which makes an unexpected transmission
// readable in a failed comparison.
QString nameOf(const QByteArray& frame) {
    return namedFrames().key(frame, QString::fromLatin1(frame.toHex()));
}

// Packs an expected box into one string, such as "critical|失败|参数保存失败", so that a data row can hold
// a list of them. expectBoxes() splits it again at '|', so neither title nor text may contain that
// character.
QString box(Kind kind, const QString& title, const QString& text) {
    // Indexed by the numeric value of Kind, so the order here must match the order of its
    // enumerators.
    const char* kinds[] = {"critical", "information", "question"};
    return QStringLiteral("%1|%2|%3").arg(QLatin1String(kinds[int(kind)]), title, text);
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row starts with a new protocol
// object, an empty record of transmissions and tick 0. A slot named with the suffix _data supplies
// the rows of the slot without it.
class tst_command_scheduler : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pacing_data();
    void pacing();
    void reportsLeaveACommandOutstanding();
    void dayWrapWaitsForTheOutstandingCommand();
    void delayedStartWaitsForAnOpenLink();
    void outcomeBoxes_data();
    void outcomeBoxes();
    void anAnswerWithNothingOutstandingRepeatsTheLastOutcome();
    void parameterLog_data();
    void parameterLog();
    void aGiveUpNamesTheCommand_data();
    void aGiveUpNamesTheCommand();
    void settingModeFollowsTheRadarsConfirmation();
    void upgradeAnswer();
    void theAnswerThatBeganUpgradeModeIsAwaitedNotResent();
    void confirmedCommands_data();
    void confirmedCommands();
    void theUpgradeActionAsksNothingAndSendsNothing();

private:
    // Publishes the test's protocol object as the open link, as a link does when it opens.
    void openLink();
    void queue(const QStringList& names);
    QStringList drainQueue();
    void expectBoxes(const QStringList& expected);
    // Runs `count` ticks. Before each tick the radar answers the frame sent at the tick before
    // if `answers` names it; 150 ms after a bufEmpty, between two ticks, the delayed start runs.
    void runTicks(int count, const Answers& answers = {});
    QStringList transmissions() const;

    // Owns the object whose raw pointer openLink() publishes. It stays alive through cleanup() and
    // is replaced only by the next init(), as is addressBox.
    std::unique_ptr<morvik_Protocol> protocol;
    std::unique_ptr<QSpinBox> addressBox;
    std::unique_ptr<QSignalSpy> bufEmpty;
    // Each transmission with the tick it was made at, in order. runTicks() reads the last entry to
    // decide whether an answer is due.
    QList<QPair<int, QByteArray>> sent;
    int tick = 0;
    // Tick at which bufEmpty was last seen. With -1 the delayed start would be due at tick 0,
    // which never runs since counting begins at 1, so nothing is started before a first bufEmpty.
    int bufEmptyTick = -1;
};

void tst_command_scheduler::init() {
    WindowTest::init();
    // From here on only the test advances the scheduler, so a tick stands for exactly 100 ms
    // however slowly the test runs.
    window->stopSchedulerTick();
    protocol = std::make_unique<morvik_Protocol>();
    addressBox = std::make_unique<QSpinBox>();
    // The named frames are all addressed to radar 1, so the start of output that the scheduler
    // makes up itself must carry the same address to be recognised by nameOf().
    addressBox->setValue(1);
    bufEmpty = std::make_unique<QSignalSpy>(window->scheduler, &CommandScheduler::bufEmpty);
    sent.clear();
    tick = 0;
    bufEmptyTick = -1;
    // The slot runs directly inside the tick that sends the frame, so the tick recorded is that of
    // the transmission. With the window as context, the connection goes when the window does.
    connect(window.get(), &myMainWindow::readySend, window.get(), [this](const QByteArray& frame) {
        sent.append({tick, frame});
    });
}

void tst_command_scheduler::cleanup() {
    // The spy watches the window's scheduler, so it is dropped before the base class cleans up.
    bufEmpty.reset();
    WindowTest::cleanup();
}

// Tests call this when they want the link open, and some do so midway to cover the time before.
// The registry gets plain pointers and owns nothing.
void tst_command_scheduler::openLink() {
    auto& registry = globalVarManeger::instance();
    registry.curProtocol = protocol.get();
    registry.radarAddressUi = addressBox.get();
    registry.isPortOpen = true;
}

void tst_command_scheduler::queue(const QStringList& names) {
    // A name missing from the table would queue an empty frame rather than fail, so a misspelt
    // name shows up only in the later comparison.
    for (const QString& name : names)
        protocol->queue(namedFrames().value(name));
}

QStringList tst_command_scheduler::drainQueue() {
    QStringList names;
    // The loop tests whether a frame was returned, not what it contains, and stops once the queue
    // is empty. The frames are taken out, so a second call would return nothing.
    while (const auto frame = protocol->takeQueued())
        names << nameOf(*frame);
    return names;
}

// Registers the boxes in the order given. It has to run before the step that shows them.
void tst_command_scheduler::expectBoxes(const QStringList& expected) {
    static const QHash<QString, Kind> kinds{{"critical", Kind::Critical},
                                            {"information", Kind::Information},
                                            {"question", Kind::Question}};
    for (const QString& entry : expected) {
        const QStringList parts = entry.split('|');
        boxes->expect(kinds.value(parts[0]), parts[1], parts[2]);
    }
}

// The steps within a tick have a fixed order: the answer to the previous frame, the scheduler's
// own tick, then the delayed start. An answer given at tick 2 therefore frees the scheduler to
// send its next frame at that same tick 2.
void tst_command_scheduler::runTicks(int count, const Answers& answers) {
    for (int step = 0; step < count; ++step) {
        ++tick;
        // Only a frame sent at the tick just before is answered, so each transmission gets at most
        // one answer. A resend counts as a new transmission and would be answered again.
        if (!sent.isEmpty() && sent.last().first == tick - 1) {
            const QString name = nameOf(sent.last().second);
            if (answers.contains(name))
                window->scheduler->do_setReplyToF(answers.value(name));
        }
        window->scheduler->do_timer3_out();
        // The spy is emptied as it is read, so one emission sets the tick once and cannot postpone
        // the delayed start on later ticks.
        if (!bufEmpty->isEmpty()) {
            bufEmpty->clear();
            bufEmptyTick = tick;
        }
        // 150 ms after a bufEmpty at tick 8 lies between ticks 9 and 10, so the slot is called
        // once tick 9 is done and its frame can go out at tick 10. This loop processes no events,
        // so the real timer cannot fire by itself; it is only asked whether it is still running.
        if (tick == bufEmptyTick + 1 && window->timer->isActive())
            window->scheduler->do_timer_out();
    }
}

// Gives entries such as "3:tar", so a single comparison checks the order, the timing and the
// number of transmissions.
QStringList tst_command_scheduler::transmissions() const {
    QStringList list;
    for (const auto& [at, frame] : sent)
        list << QStringLiteral("%1:%2").arg(at).arg(nameOf(frame));
    return list;
}

void tst_command_scheduler::pacing_data() {
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<bool>("settingMode");
    QTest::addColumn<bool>("upgradeMode");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QStringList>("expected"); // tick:frame
    QTest::addColumn<QStringList>("expectedBoxes");

    // A wait of 200 ms is two ticks, and three transmissions take six, so "sta" follows at tick 7
    // and is given up at 13. The start of output was due after tick 8, but has to wait until "sta"
    // is out of the way.
    QTest::newRow("unanswered 200 ms frame: sent three times, given up at its sixth tick")
        << QStringList{"tar", "sta"} << Answers{} << false << false << 14
        << QStringList{"1:tar", "3:tar", "5:tar", "7:sta", "9:sta", "11:sta", "13:start"}
        << QStringList{};
    // Three waits of three ticks take nine, so "tar" goes out at tick 10. The run ends at 14 with
    // its third transmission, before it is given up.
    QTest::newRow("unanswered 300 ms frame")
        << QStringList{"stop", "tar"} << Answers{} << false << false << 14
        << QStringList{"1:stop", "4:stop", "7:stop", "10:tar", "12:tar", "14:tar"} << QStringList{};
    // Thirty ticks per wait: 1, 31 and 61, then the give-up at 91, where the next frame goes out
    // at once with its own shorter wait of two ticks.
    QTest::newRow("unanswered 3000 ms frame")
        << QStringList{"restart", "tar"} << Answers{} << false << false << 95
        << QStringList{"1:restart", "31:restart", "61:restart", "91:tar", "93:tar", "95:tar"}
        << QStringList{};
    const QStringList burst{"stop", "tar", "area0", "area1", "area2", "area3", "area4", "area5"};
    // "start" is answered too; otherwise its resends would hide whether the scheduler started
    // output once or several times.
    Answers allAnswered;
    for (const QString& name : burst + QStringList{"start"})
        allAnswered.insert(name, true);
    // The last frame leaves at tick 8 and empties the queue, the delayed start is queued after
    // tick 9 and sent at 10. The remaining 15 ticks would show a second start or a resend.
    QTest::newRow("answered burst: each frame after the answer, then exactly one start")
        << burst << allAnswered << false << false << 25
        << QStringList{"1:stop",  "2:tar",   "3:area0", "4:area1", "5:area2",
                       "6:area3", "7:area4", "8:area5", "10:start"}
        << QStringList{};
    // Without setting mode a start would follow at tick 4, so twelve ticks are ample to show that
    // none comes.
    QTest::newRow("no start of output after a burst in setting mode")
        << QStringList{"stop", "tar"} << allAnswered << true << false << 12
        << QStringList{"1:stop", "2:tar"} << QStringList{};
    // No answers are given, yet nothing is resent: the nine ticks after packet3 stay silent.
    QTest::newRow("upgrade mode: one packet per tick, no waiting, no start of output")
        << QStringList{"packet1", "packet2", "packet3"} << Answers{} << false << true << 12
        << QStringList{"1:packet1", "2:packet2", "3:packet3"} << QStringList{};
    // "tar" leaves at tick 2 instead of "save" being repeated, so a refusal is not retried.
    QTest::newRow("a failure answer ends the wait")
        << QStringList{"save", "tar"} << Answers{{"save", false}} << false << false << 2
        << QStringList{"1:save", "2:tar"}
        << QStringList{box(Kind::Critical, "失败", "参数保存失败")};
    // Only "clearAll" brings up a box; the answers to "version" and "tar" are taken without one.
    QTest::newRow("frames queued while waiting keep their order")
        << QStringList{"clearAll", "version", "tar"}
        << Answers{{"clearAll", true}, {"version", true}, {"tar", true}} << false << false << 4
        << QStringList{"1:clearAll", "2:version", "3:tar"}
        << QStringList{box(Kind::Information, "完成", "所有区域清除成功")};
}

void tst_command_scheduler::pacing() {
    QFETCH(QStringList, queued);
    QFETCH(Answers, answers);
    QFETCH(bool, settingMode);
    QFETCH(bool, upgradeMode);
    QFETCH(int, ticks);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, expectedBoxes);

    FakeParameterWindow parameterWindow;
    parameterWindow.settingMode = settingMode;
    if (settingMode)
        window->_paramDialog = &parameterWindow;
    protocol->setUpgradeFlag(upgradeMode);
    // The boxes appear while the ticks run, so they are announced first.
    expectBoxes(expectedBoxes);
    openLink();
    queue(queued);

    runTicks(ticks, answers);

    QCOMPARE(transmissions(), expected);
    window->_paramDialog = nullptr;
}

void tst_command_scheduler::reportsLeaveACommandOutstanding() {
    ReceiveBuffer link;
    protocol->setLink(&link);
    connect(&link, &ReceiveBuffer::readyRead, protocol.get(), &morvik_Protocol::on_ready);
    openLink();
    window->do_portTypeChange(); // connects the protocol object to the decoder
    // Leaves the queue empty, so that "tar" is the one frame the following ticks can send.
    protocol->dropQueued();
    int heartbeats = 0;
    // With this object as context the lambda runs in the test's thread, so the plain counter needs
    // no lock.
    connect(window->anlyMorvikThread->worker(), &processMorvikData::breath, this,
            [&heartbeats] { ++heartbeats; });
    queue({"tar"});
    runTicks(1);

    QByteArray statistics = QByteArray::fromHex("9300 0100 01 01 02 00 0000 03000000 00000000");
    // The heartbeat comes last in the stream on purpose: once it has been counted, the two reports
    // ahead of it have been decoded as well.
    link.append(targetReport(1, 1, 4, 1.0f, 2.0f) + radarFrame(1, statistics) +
                radarFrame(1, QByteArray::fromHex("1080 07000000")));
    // Decoder events reach this thread in order: an outcome of the reports would come first.
    QTRY_COMPARE_WITH_TIMEOUT(heartbeats, 1, 10000);
    // Ticks 2 and 3. Had a report been taken for the answer, the resend of "tar" at tick 3 would
    // be missing.
    runTicks(2);

    QCOMPARE(transmissions(), (QStringList{"1:tar", "3:tar"}));
}

void tst_command_scheduler::dayWrapWaitsForTheOutstandingCommand() {
    openLink();
    // 864000 ticks of 100 ms make 86400000 ms, one day.
    constexpr int kTicksPerDay = 864000;
    for (int i = 1; i < kTicksPerDay; ++i)
        window->scheduler->do_timer3_out();
    // The loop above bypassed runTicks(), so its counter is brought level with the scheduler's
    // clock; the next tick is number 864000.
    tick = kTicksPerDay - 1;
    queue({"tar"});
    runTicks(1);
    // Reaching a full day exactly does not restart the clock; it has to be exceeded.
    QCOMPARE(window->msCount(), qint64(86400000));

    runTicks(2); // over a day, but "tar" is outstanding: the clock runs on and it is resent
    QCOMPARE(window->msCount(), qint64(86400200));
    window->scheduler->do_setReplyToF(true);
    runTicks(1); // nothing outstanding: the clock restarts, and the delayed start goes out
    QCOMPARE(window->msCount(), qint64(0));
    // "start" went out just as the clock fell back to 0. Its resend three ticks later, at 864006,
    // shows that a wait begun at that moment still runs out after 300 ms.
    runTicks(3);

    QCOMPARE(transmissions(),
             (QStringList{"864000:tar", "864002:tar", "864003:start", "864006:start"}));
}

void tst_command_scheduler::delayedStartWaitsForAnOpenLink() {
    window->scheduler->do_bufEmpty();
    QVERIFY(window->timer->isActive());
    QCOMPARE(window->timer->interval(), 150);

    window->scheduler->do_timer_out(); // no link open yet: the timer keeps trying
    QVERIFY(window->timer->isActive());
    QVERIFY(!protocol->hasQueued());

    openLink();
    // The address is changed only after the timer was started, so the frame must take it from the
    // box when it is made, not when the burst ended.
    addressBox->setValue(12);
    // Here the real timer fires, in the event loop that this macro runs while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(!window->timer->isActive(), 5000);
    // The byte 0C is address 12; the rest equals the "start" frame of radar 1. An empty queue
    // yields an empty array, which fails the comparison instead of reading a frame that is not
    // there.
    QCOMPARE(protocol->takeQueued().value_or(QByteArray()),
             QByteArray::fromHex("FFFF5AA50C0003000188 0187C0"));
}

void tst_command_scheduler::outcomeBoxes_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QStringList>("expectedBoxes");

    const auto row = [](const char* name, const char* frame, bool success, QStringList boxes) {
        QTest::newRow(name) << QString(frame) << success << boxes;
    };
    row("clear one count, success", "clearOne", true,
        {box(Kind::Information, "完成", "区域清除成功")});
    // The title here is "设置失败", while the other failures with a box use "失败".
    row("clear one count, failure", "clearOne", false,
        {box(Kind::Critical, "设置失败", "区域清除失败")});
    row("clear all counts, success", "clearAll", true,
        {box(Kind::Information, "完成", "所有区域清除成功")});
    // A refused clearing of all counts shows no box, unlike a refused clearing of one.
    row("clear all counts, failure", "clearAll", false, {});
    // Told in the upgrade dialog, which the session's upgrade tells.
    row("upgrade, failure", "upgrade", false, {});
    row("upgrade, success", "upgrade", true, {});
    row("save, success", "save", true, {box(Kind::Information, "完成", "参数已保存")});
    row("save, failure", "save", false, {box(Kind::Critical, "失败", "参数保存失败")});
    row("save factory values, success", "saveFactory", true,
        {box(Kind::Information, "完成", "保存出厂值成功")});
    row("save factory values, failure", "saveFactory", false,
        {box(Kind::Critical, "失败", "保存出厂值失败")});
    row("restart, success", "restart", true, {box(Kind::Information, "完成", "重启雷达成功")});
    row("restart, failure", "restart", false, {box(Kind::Critical, "失败", "重启雷达失败")});
    row("wifi, success", "wifi", true, {box(Kind::Information, "完成", "wifi已恢复")});
    row("wifi, failure", "wifi", false, {box(Kind::Critical, "失败", "wifi恢复失败")});
    row("factory values, success", "factory", true,
        {box(Kind::Information, "完成", "恢复出厂值成功")});
    row("factory values, failure", "factory", false,
        {box(Kind::Critical, "失败", "恢复出厂值失败")});
    row("reset rf, success", "resetRf", true, {box(Kind::Information, "完成", "重置射频成功")});
    row("reset rf, failure", "resetRf", false, {box(Kind::Critical, "失败", "重置射频失败")});
    row("stop output, failure", "stop", false, {});
    row("read target period, success", "tar", true, {});
}

void tst_command_scheduler::outcomeBoxes() {
    QFETCH(QString, frame);
    QFETCH(bool, success);
    QFETCH(QStringList, expectedBoxes);
    openLink();
    queue({frame});
    // One tick sends the frame and leaves it outstanding, so the answer below is matched to it.
    runTicks(1);

    expectBoxes(expectedBoxes);
    window->scheduler->do_setReplyToF(success);
}

void tst_command_scheduler::anAnswerWithNothingOutstandingRepeatsTheLastOutcome() {
    openLink();
    queue({"restart", "tar"});
    runTicks(1);
    expectBoxes({box(Kind::Information, "完成", "重启雷达成功"),
                 box(Kind::Critical, "失败", "重启雷达失败")});
    window->scheduler->do_setReplyToF(true);
    // The first answer already ended the wait, so this one finds nothing outstanding and is
    // reported against "restart" again. "tar" is still queued and must not be used up by it.
    window->scheduler->do_setReplyToF(false);
    runTicks(1);
    QCOMPARE(transmissions(), (QStringList{"1:restart", "2:tar"}));
}

void tst_command_scheduler::parameterLog_data() {
    QTest::addColumn<QByteArray>("codeAndPayload");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("wallSets");
    QTest::addColumn<int>("periodConfirmations");

    // Lines for a success end in a line break and lines for a failure do not; the comparison is
    // exact, so the rows keep the difference.
    QTest::newRow("read target period")
        << QByteArray::fromHex("8000") << true << QStringList{"目标上报时间读取成功\n"} << 0 << 0;
    QTest::newRow("read target period fails")
        << QByteArray::fromHex("8000") << false << QStringList{"目标上报时间读取失败"} << 0 << 0;
    QTest::newRow("set area") << QByteArray::fromHex("3101 00 02") << true
                              << QStringList{"区域设置成功\n"} << 1 << 0;
    // RadarWallSet is emitted for a refusal too and carries the success flag as its first
    // argument, hence one emission in both area rows.
    QTest::newRow("set area fails")
        << QByteArray::fromHex("3101 00 02") << false << QStringList{"区域设置失败"} << 1 << 0;
    QTest::newRow("set target period") << QByteArray::fromHex("8100 ED03") << true
                                       << QStringList{"目标上报时间设置成功\n"} << 0 << 1;
    // Unlike the area signal, the confirmation of the period is emitted only on success.
    QTest::newRow("set target period fails") << QByteArray::fromHex("8100 ED03") << false
                                             << QStringList{"目标上报时间设置失败"} << 0 << 0;
    QTest::newRow("write frameCfg")
        << QByteArray::fromHex("0504") << true << QStringList{"frameCfg设置成功\n"} << 0 << 0;
    QTest::newRow("version has no line")
        << QByteArray::fromHex("0B00") << true << QStringList{} << 0 << 0;
}

void tst_command_scheduler::parameterLog() {
    QFETCH(QByteArray, codeAndPayload);
    QFETCH(bool, success);
    QFETCH(QStringList, log);
    QFETCH(int, wallSets);
    QFETCH(int, periodConfirmations);
    FakeParameterWindow parameterWindow;
    window->_paramDialog = &parameterWindow;
    QSignalSpy radarWallSet(window.get(), &myMainWindow::RadarWallSet);
    QSignalSpy periodConfirmed(window.get(), &myMainWindow::targetReportTimeConfirmed);
    openLink();
    protocol->queue(radarFrame(1, codeAndPayload));
    runTicks(1);

    window->scheduler->do_setReplyToF(success);

    QCOMPARE(parameterWindow.log, log);
    QCOMPARE(radarWallSet.count(), wallSets);
    // first() needs a non-empty spy, so the flag is checked only in the rows that expect the
    // signal.
    if (wallSets)
        QCOMPARE(radarWallSet.first().first().toBool(), success);
    QCOMPARE(periodConfirmed.count(), periodConfirmations);
    window->_paramDialog = nullptr;
}

void tst_command_scheduler::aGiveUpNamesTheCommand_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("withDialog");
    QTest::addColumn<QString>("settingMode"); // what the dialog waits for: "entering", "leaving"
    // Three waits plus the tick that gives up: 3 x 2 + 1 = 7 for a 200 ms frame, 3 x 3 + 1 = 10
    // for 300 ms and 3 x 30 + 1 = 91 for 3000 ms.
    QTest::addColumn<int>("ticks");           // from the first transmission to the give-up
    QTest::addColumn<QString>("line");

    QTest::newRow("a read, no parameter dialog: the status bar only")
        << "tar" << false << "" << 7 << "目标上报时间读取无应答";
    QTest::newRow("a read") << "tar" << true << "" << 7 << "目标上报时间读取无应答";
    // The same "stop" and "start" frames appear again below with other texts: what the dialog is
    // waiting for decides the line, not the bytes alone.
    QTest::newRow("entering setting mode")
        << "stop" << true << "entering" << 10 << "进入设置模式无应答";
    QTest::newRow("leaving setting mode")
        << "start" << true << "leaving" << 10 << "退出设置模式无应答";
    QTest::newRow("stop output ahead of a burst") << "stop" << true << "" << 10 << "停止输出无应答";
    QTest::newRow("start output after a burst") << "start" << true << "" << 10 << "开始输出无应答";
    QTest::newRow("an area read") << "area3" << true << "" << 7 << "区域读取无应答";
    QTest::newRow("a line write") << "setLine2" << true << "" << 7 << "区域设置无应答";
    QTest::newRow("restart") << "restart" << true << "" << 91 << "重启雷达无应答";
    QTest::newRow("save") << "save" << true << "" << 91 << "参数保存无应答";
    QTest::newRow("clear one count") << "clearOne" << true << "" << 7 << "区域清除无应答";
    QTest::newRow("version") << "version" << true << "" << 7 << "获取版本无应答";
}

void tst_command_scheduler::aGiveUpNamesTheCommand() {
    QFETCH(QString, frame);
    QFETCH(bool, withDialog);
    QFETCH(QString, settingMode);
    QFETCH(int, ticks);
    QFETCH(QString, line);
    FakeParameterWindow parameterWindow;
    if (withDialog)
        window->_paramDialog = &parameterWindow;
    QSignalSpy radarWallSet(window.get(), &myMainWindow::RadarWallSet);
    openLink();
    // Leaving needs a setting mode that the radar has confirmed, so a "stop" is sent and answered
    // first. That uses one tick, and the row's count begins with the "start" queued afterwards.
    if (settingMode == "leaving") {
        parameterWindow.settingMode = true;
        queue({"stop"});
        runTicks(1);
        window->scheduler->do_setReplyToF(true);
    }
    // The flag holds what the user asked for, so it is false when leaving although the radar is
    // still in setting mode.
    parameterWindow.settingMode = settingMode == "entering";
    // isVisible() is false for a child of a hidden window, so the check of the status bar's field
    // below needs the window shown.
    window->show();
    queue({frame});

    // Up to the tick before the give-up neither place may show anything; for "tar" that is six
    // silent ticks, and the line must come at the seventh.
    runTicks(ticks - 1);
    QVERIFY(parameterWindow.log.isEmpty());
    QVERIFY(window->warnings->text().isEmpty());
    runTicks(1);

    QCOMPARE(parameterWindow.log, withDialog ? QStringList{line} : QStringList{});
    QCOMPARE(window->warnings->text(), line);
    // The notice hides none of the status bar's fields.
    QVERIFY(window->statusLabel[0]->isVisible());
    // A write the radar never answered is one it did not accept.
    QCOMPARE(radarWallSet.count(), frame == "setLine2" ? 1 : 0);
    if (!radarWallSet.isEmpty())
        QCOMPARE(radarWallSet.first().first().toBool(), false);
    window->_paramDialog = nullptr;
}

void tst_command_scheduler::settingModeFollowsTheRadarsConfirmation() {
    FakeParameterWindow parameterWindow;
    window->_paramDialog = &parameterWindow;
    openLink();

    parameterWindow.settingMode = true; // the user asked to enter
    // Two frames for two requests: the first is refused, the second confirmed.
    queue({"stop", "stop"});
    runTicks(1);
    window->scheduler->do_setReplyToF(false);
    QCOMPARE(parameterWindow.enterButtonText, QString());
    QVERIFY(!parameterWindow.settingMode); // refused: the request is dropped
    parameterWindow.settingMode = true;    // the user asks again
    runTicks(1);
    window->scheduler->do_setReplyToF(true);
    QCOMPARE(parameterWindow.enterButtonText, QStringLiteral("退出设置模式"));
    QCOMPARE(parameterWindow.tabStates, QList<bool>{true});
    QCOMPARE(parameterWindow.pageReads, 1);
    // Nothing is outstanding now, so the confirmation of the last "stop" is repeated. Without a
    // guard the pages would be read a second time.
    window->scheduler->do_setReplyToF(true); // a repeated confirmation changes nothing
    QCOMPARE(parameterWindow.pageReads, 1);

    // Leaving must also end drawing, hence the one plot mode exit expected below.
    parameterWindow.settingMode = false; // the user asked to leave, while drawing
    parameterWindow.plotMode = true;
    queue({"start"});
    runTicks(1);
    window->scheduler->do_setReplyToF(true);
    QCOMPARE(parameterWindow.enterButtonText, QStringLiteral("进入设置模式"));
    QCOMPARE(parameterWindow.plotModeExits, 1);
    QCOMPARE(parameterWindow.tabStates, (QList<bool>{true, false}));
    window->_paramDialog = nullptr;
}

void tst_command_scheduler::upgradeAnswer() {
    QSignalSpy ended(window->session->scheduler(), &CommandScheduler::upgradeEnded);
    openLink();
    // The second frame gives the later tick a command to send, whose answer then ends the upgrade.
    queue({"upgrade", "upgrade"});
    runTicks(1);
    // The answer switched upgrade mode on as it arrived, and is told here only after the radar's
    // "CCC": it accepts the command and does not end a transfer.
    protocol->setUpgradeFlag(true);
    FakeLink link(*protocol);
    link.deliver("CCC");
    window->scheduler->do_setReplyToF(true);
    QCOMPARE(ended.count(), 0);
    QVERIFY(protocol->upgradeEndPending());

    // The radar's first answer after a finished transfer ends the upgrade.
    protocol->setUpgradeFlag(false);
    runTicks(1);
    window->scheduler->do_setReplyToF(true);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!protocol->upgradeEndPending());
}

// The radar's answer to the upgrade command switches upgrade mode on as it arrives, before the
// decoder has told the scheduler of it: a resend would reach the radar's YMODEM receiver.
void tst_command_scheduler::theAnswerThatBeganUpgradeModeIsAwaitedNotResent() {
    openLink();
    queue({"stop", "upgrade"});
    // "stop" is answered at tick 2 and "upgrade" leaves at that tick, still unanswered when
    // upgrade mode is switched on.
    runTicks(2, {{"stop", true}});
    protocol->setUpgradeFlag(true);
    // Ticks 3 to 12 pass without a resend and without a start of output, although the queue ran
    // empty at tick 2. packet1 then leaves at tick 13, not held up by the missing answer.
    runTicks(10);
    queue({"packet1"});
    runTicks(1);
    QCOMPARE(transmissions(), (QStringList{"1:stop", "2:upgrade", "13:packet1"}));

    window->scheduler->do_setReplyToF(true); // the decoder's word, late
    protocol->setUpgradeFlag(false);
    queue({"tar"});
    // "tar" goes out at the very next tick, so the late answer left no wait behind that would
    // block ordinary commands.
    runTicks(1);
    QCOMPARE(transmissions().last(), QStringLiteral("14:tar"));
}

void tst_command_scheduler::confirmedCommands_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("linkOpen");

    const struct {
        const char* control;
        const char* title;
        const char* question;
        const char* frame;
    } controls[] = {{"reStoreRadar", "重启雷达", "是否重启雷达", "restart"},
                    {"reStoreWIFi", "恢复WiFi", "是否恢复WiFi", "wifi"}};
    for (const auto& c : controls) {
        // Each control gets three rows. The refusal is tried with the link open, so that only the
        // answer "no" can be the reason why nothing is queued. The tuples must all deduce to the
        // same type to form one list.
        for (const auto& [answer, open, label] :
             {std::tuple{false, true, "refused"}, std::tuple{true, false, "no link"},
              std::tuple{true, true, "queued"}})
            QTest::addRow("%s, %s", c.control, label)
                << c.control << c.title << c.question << c.frame << answer << open;
    }
}

void tst_command_scheduler::confirmedCommands() {
    QFETCH(QString, control);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(QString, frame);
    QFETCH(bool, yes);
    QFETCH(bool, linkOpen);
    if (linkOpen)
        openLink();
    boxes->expect(Kind::Question, title, question, yes);
    // The question comes first and the link is checked only after a "yes", so a refusal without a
    // link would show no error.
    if (yes && !linkOpen)
        boxes->expect(Kind::Critical, "操作错误", "通讯口未打开");

    // The control may be a push button or a menu action; both are found by object name.
    if (auto* button = window->findChild<QPushButton*>(control)) {
        button->click();
    } else {
        auto* action = window->findChild<QAction*>(control);
        QVERIFY(action);
        // trigger() does nothing on a disabled action.
        action->setEnabled(true); // as an open link leaves it
        action->trigger();
    }

    const bool queued = yes && linkOpen;
    // "stop" must come ahead of the command itself.
    QCOMPARE(drainQueue(), (queued ? QStringList{"stop", frame} : QStringList{}));
}

// The radar is told to wait for an image only when the dialog starts an upgrade.
void tst_command_scheduler::theUpgradeActionAsksNothingAndSendsNothing() {
    QAction* action = window->action("act_Upgrade");
    action->setEnabled(true); // as an open link leaves it
    boxes->expect(Kind::Critical, "操作错误", "通讯口未打开");
    action->trigger();
    QVERIFY(!window->findChild<QmyDialogUpgrade*>());

    openLink();
    bool shown = false;
    // The callback has to run while trigger() is still busy, since `shown` is checked right after
    // it: the dialog runs its own event loop, and closing it there lets trigger() return.
    QTimer::singleShot(0, window.get(), [this, &shown] {
        auto* dialog = window->findChild<QmyDialogUpgrade*>();
        shown = dialog && dialog->isVisible();
        if (dialog)
            dialog->close();
    });
    action->trigger();
    QVERIFY(shown);
    // Opening the dialog and closing it again leaves the queue empty.
    QCOMPARE(drainQueue(), QStringList{});
}

// Generates main() with an application object, which the window needs. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_command_scheduler)
#include "tst_command_scheduler.moc"
