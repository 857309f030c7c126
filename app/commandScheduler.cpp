/*
 * Sends queued command frames one at a time: the next frame leaves only when the outstanding one
 * has been answered or given up. The tick handler drives this, and replyToF, timeStamp, retry and
 * lastFrame carry the state from tick to tick. When a burst has emptied the queue, bufEmpty is
 * emitted, and the two handlers at the end queue a start-output frame after a short delay.
 */
#include "myMainWindow.h"

#include "commandCodes.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"

#include <QTimer>

namespace {

constexpr qint64 kTickMs = 100;
constexpr qint64 kDayMs = 86400000;
constexpr int maxdRetry = 1; // so a frame goes out at most three times
constexpr int kRestartOutputDelayMs = 150;

// The time is checked once per tick of 100 ms, so 200 means two ticks. The command must be the
// two-byte code without payload, or no comparison matches.
int replyTimeoutMs(const QByteArray& command) {
    static const QList<QByteArray> slowCommands{
        QByteArray::fromHex("0288"), QByteArray::fromHex("1502"), QByteArray::fromHex("0104"),
        QByteArray::fromHex("0304"), QByteArray::fromHex("0504")};
    if (slowCommands.contains(command))
        return 3000;
    if (command == commandCodes::output)
        return 300;
    return 200;
}

} // namespace

void myMainWindow::do_timer3_out() {
    const auto& registry = globalVarManeger::instance();
    morvik_Protocol* protocol = registry.curProtocol;
    if (!protocol || !registry.isPortOpen)
        return;
    // Time is counted in ticks, not read from a clock, so the timeouts stretch when ticks come
    // late.
    msCnt += kTickMs;

    // Upgrade mode forwards YMODEM packets, one per tick, without waiting for answers.
    if (protocol->upgradeOrNot) {
        if (const auto packet = protocol->frame_buf.tryGet()) {
            emit readySend(*packet);
            return;
        }
    }
    // The counter goes back to zero only while no frame is outstanding; otherwise msCnt -
    // timeStamp would turn negative and the timeout would not be reached.
    if (msCnt > kDayMs && replyToF)
        msCnt = 0;
    if (resendOrGiveUp())
        return;
    // After a give-up replyToF is true again, so the next frame leaves in the same tick.
    if (replyToF)
        sendNextFrame(protocol);
}

// Returns true when the tick resent the outstanding frame.
bool myMainWindow::resendOrGiveUp() {
    if (replyToF || msCnt - timeStamp < maxTime)
        return false;
    // With a timeout of 200, a frame sent at 1000 is resent at 1200 and 1400 and given up at 1600.
    if (retry <= maxdRetry) {
        emit readySend(lastFrame);
        timeStamp = msCnt;
        ++retry;
        return true;
    }
    retry = 0;
    replyToF = true;
    reportGiveUp();
    return false;
}

void myMainWindow::sendNextFrame(morvik_Protocol* protocol) {
    const auto frame = protocol->frame_buf.tryGet();
    if (!frame)
        return;
    lastFrame = *frame;
    // The command code is at bytes 8 and 9 of the frame, the first payload byte at 10.
    lastCommand = frame->mid(8, 2);
    lastValue = frame->mid(8, 3);
    replyToF = false;
    timeStamp = msCnt;
    retry = 0;
    maxTime = replyTimeoutMs(lastCommand);
    emit readySend(*frame);
    if (protocol->frame_buf.isEmpty() && burstEndRestartsOutput(protocol))
        emit bufEmpty();
}

bool myMainWindow::commandsPending() const {
    const morvik_Protocol* protocol = globalVarManeger::instance().curProtocol;
    return !replyToF || (protocol && !protocol->frame_buf.isEmpty());
}

bool myMainWindow::burstEndRestartsOutput(const morvik_Protocol* protocol) const {
    if (_paramDialog && _paramDialog->isSettingMode())
        return false;
    if (protocol->upgradeOrNot)
        return false;
    // The start-output frame queued by do_timer_out empties the queue too; without this test it
    // would trigger another one, endlessly.
    return lastValue != commandCodes::startOutput && lastValue != commandCodes::enterUpgrade;
}

void myMainWindow::do_bufEmpty() {
    // Starting a running timer begins its delay anew, so a further burst postpones the restart.
    timer->start(kRestartOutputDelayMs);
}

void myMainWindow::do_timer_out() {
    // While no link is open the timer keeps running and tries again.
    if (!linkIsOpen())
        return;
    globalVarManeger::instance().curProtocol->frame_buf.put(
        morvik_Protocol::frame_startOutput(currentAddress()));
    timer->stop();
}
