#include "commandScheduler.h"

#include "commandCatalogue.h"
#include "commandLink.h"
#include "morvik_protocol.h"

#include <QTimer>

namespace {

constexpr qint64 kDayMs = 86400000;
constexpr int maxdRetry = 1; // so a frame goes out at most three times

int replyTimeoutMs(const QByteArray& command) {
    switch (commandCatalogue::codeOf(command)) {
    case commandCode::radarControl:
    case commandCode::sensitivityWrite:
    case commandCode::profileWrite:
    case commandCode::cfarWrite:
    case commandCode::frameCfgWrite:
        return 3000;
    case commandCode::output:
        return 300;
    default:
        return 200;
    }
}

} // namespace

CommandScheduler::CommandScheduler(CommandLink& link, QObject* parent)
    : QObject(parent)
    , link(link)
    , timer3(new QTimer(this))
    , timer(new QTimer(this)) {
    connect(timer3, &QTimer::timeout, this, &CommandScheduler::do_timer3_out);
    connect(timer, &QTimer::timeout, this, &CommandScheduler::do_timer_out);
    connect(this, &CommandScheduler::bufEmpty, this, &CommandScheduler::do_bufEmpty);
}

void CommandScheduler::start() {
    timer3->start(kTickMs);
}

// The queue, msCnt and replyToF stay as they are, so after start() an outstanding frame resumes
// its wait. A pending restart of output is dropped.
void CommandScheduler::stop() {
    timer3->stop();
    timer->stop();
}

void CommandScheduler::do_timer3_out() {
    morvik_Protocol* protocol = link.protocol();
    if (!protocol || !link.isOpen())
        return;
    msCnt += kTickMs;

    // The YMODEM sender waits for the radar's answers itself, and its packets leave as it queues
    // them (forwardUpgradePackets); the tick sends one still waiting, queued while the link was
    // not open, say. A command still outstanding is the upgrade command whose answer switched
    // upgrade mode on: that answer is on its way through the decoder, and a resend would reach
    // the radar's YMODEM receiver.
    if (protocol->inUpgradeMode()) {
        if (const auto packet = protocol->takeQueued())
            emit readySend(*packet);
        return;
    }
    if (msCnt > kDayMs && replyToF)
        msCnt = 0;
    if (resendOrGiveUp())
        return;
    if (replyToF)
        sendNextFrame(protocol);
}

void CommandScheduler::forwardUpgradePackets() {
    morvik_Protocol* protocol = link.protocol();
    if (!protocol || !link.isOpen() || !protocol->inUpgradeMode())
        return;
    while (const auto packet = protocol->takeQueued())
        emit readySend(*packet);
}

bool CommandScheduler::resendOrGiveUp() {
    if (replyToF || msCnt - timeStamp < maxTime)
        return false;
    if (retry <= maxdRetry) {
        transmit(lastFrame);
        timeStamp = msCnt;
        ++retry;
        return true;
    }
    retry = 0;
    replyToF = true;
    emit commandGivenUp(lastValue);
    classifySettingModeFailure();
    return false;
}

void CommandScheduler::sendNextFrame(morvik_Protocol* protocol) {
    const auto frame = protocol->takeQueued();
    if (!frame)
        return;
    lastFrame = *frame;
    lastCommand = frame->mid(8, 2);
    lastValue = frame->mid(8, 3);
    replyToF = false;
    timeStamp = msCnt;
    retry = 0;
    maxTime = replyTimeoutMs(lastCommand);
    noteOutputCommand();
    transmit(*frame);
    if (!protocol->hasQueued() && burstEndRestartsOutput(protocol))
        emit bufEmpty();
}

void CommandScheduler::transmit(const QByteArray& frame) {
    // Told before the frame leaves, so that the radar's answer cannot come first.
    if (commandCatalogue::isCommand(lastValue, CommandKey::EnterUpgrade)) {
        if (morvik_Protocol* protocol = link.protocol())
            protocol->upgradeCommandSent();
    }
    emit readySend(frame);
}

bool CommandScheduler::commandsPending() const {
    const morvik_Protocol* protocol = link.protocol();
    return !replyToF || (protocol && protocol->hasQueued());
}

bool CommandScheduler::burstEndRestartsOutput(const morvik_Protocol* protocol) const {
    if (link.keepsOutputStopped())
        return false;
    if (protocol->inUpgradeMode())
        return false;
    return !commandCatalogue::isCommand(lastValue, CommandKey::StartOutput) &&
           !commandCatalogue::isCommand(lastValue, CommandKey::EnterUpgrade);
}

void CommandScheduler::do_bufEmpty() {
    // Starting a running timer begins its delay anew, so several bursts in quick succession lead
    // to one restart.
    timer->start(kRestartOutputDelayMs);
}

void CommandScheduler::do_timer_out() {
    // While no link is open the timer keeps running and tries again.
    morvik_Protocol* protocol = link.protocol();
    if (!protocol || !link.isOpen())
        return;
    protocol->queue(morvik_Protocol::frame_startOutput(link.address()));
    timer->stop();
}

void CommandScheduler::noteOutputCommand() {
    if (commandCatalogue::codeOf(lastCommand) != commandCode::output)
        return;
    // Upgrade mode (EE) keeps the output off as a stop does.
    radarOutputStopped = !commandCatalogue::isCommand(lastValue, CommandKey::StartOutput);
}

void CommandScheduler::startNewLink() {
    InOptionSettingMode = false;
    radarOutputStopped = false;
}

void CommandScheduler::restartOutputNow() {
    if (!radarOutputStopped || !link.isOpen())
        return;
    radarOutputStopped = false;
    timer->stop();
    emit readySend(morvik_Protocol::frame_startOutput(link.address()));
}

void CommandScheduler::do_setReplyToF(bool success) {
    // Any answer ends the wait; lastCommand and lastValue keep naming the frame answered.
    replyToF = true;
    emit commandAnswered(lastValue, success);
    if (!success) {
        classifySettingModeFailure();
        return;
    }
    if (commandCatalogue::isCommand(lastValue, CommandKey::EnterUpgrade))
        classifyUpgradeAnswer();
    classifySettingModeAnswer();
}

void CommandScheduler::classifyUpgradeAnswer() {
    morvik_Protocol* protocol = link.protocol();
    // Upgrade mode begins with the answer to the upgrade command, and the radar's "CCC" may have
    // come before that answer is told here: the transfer has ended only once upgrade mode is off.
    if (protocol && protocol->upgradeEndPending() && !protocol->inUpgradeMode()) {
        protocol->forgetUpgradeEnd();
        emit upgradeEnded();
    }
}

void CommandScheduler::classifySettingModeAnswer() {
    const bool requested = link.keepsOutputStopped();
    if (commandCatalogue::isCommand(lastValue, CommandKey::StopOutput) && requested &&
        !InOptionSettingMode) {
        InOptionSettingMode = true;
        emit settingModeEntered();
    } else if (commandCatalogue::isCommand(lastValue, CommandKey::StartOutput) && !requested &&
               InOptionSettingMode) {
        InOptionSettingMode = false;
        emit settingModeLeft();
    }
}

void CommandScheduler::classifySettingModeFailure() {
    // Only a radar that confirmed the stop is in setting mode; without that the output must not
    // stay off after the next burst.
    if (commandCatalogue::isCommand(lastValue, CommandKey::StopOutput) &&
        link.keepsOutputStopped() && !InOptionSettingMode)
        emit settingModeNotEntered();
}
