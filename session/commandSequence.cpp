#include "commandSequence.h"

#include "commandScheduler.h"
#include "morvik_protocol.h"
#include "radarSession.h"

CommandSequence::CommandSequence(RadarSession& session, int address, QObject* parent)
    : QObject(parent)
    , session(session)
    , address(address) {
    CommandScheduler* scheduler = session.scheduler();
    connect(scheduler, &CommandScheduler::commandAnswered, this, &CommandSequence::takeAnswer);
    connect(scheduler, &CommandScheduler::commandGivenUp, this, &CommandSequence::takeGiveUp);
}

bool CommandSequence::send(const QList<Command>& commands) {
    expected = commands;
    refused.clear();
    commandCount = commands.size();
    for (const Command& command : commands) {
        if (!session.queue(command.frame))
            return false;
    }
    return true;
}

bool CommandSequence::sendAfterStopOutput(const QList<Command>& commands) {
    QList<QByteArray> frames;
    for (const Command& command : commands)
        frames.append(command.frame);
    const QList<QByteArray> burst = morvik_Protocol::afterStopOutput(address, frames);
    QList<Command> all;
    for (int i = 0; i < burst.size() - frames.size(); ++i)
        all.append({burst.at(i), false});
    return send(all + commands);
}

QString CommandSequence::commandText(const QByteArray& frame) {
    const QByteArray code = frame.mid(8, 2).toHex().toUpper();
    const bool hasPayload = frame.size() > 12;
    return hasPayload ? QString::fromLatin1(code + ' ' + frame.mid(10, 1).toHex().toUpper())
                      : QString::fromLatin1(code);
}

// The scheduler names a frame by its command code and the byte after it. A second answer to a
// frame already answered (to a resend) names no frame still awaited.
bool CommandSequence::isAwaited(const QByteArray& value) const {
    return !expected.isEmpty() && expected.first().frame.mid(8, 3) == value;
}

void CommandSequence::takeAnswer(const QByteArray& value, bool success) {
    if (!isAwaited(value))
        return;
    const Command command = expected.takeFirst();
    if (command.judged && !success)
        refused.append(command.frame);
    emit answered(commandCount - expected.size() - 1, success);
    if (expected.isEmpty())
        emit finished(refused);
}

void CommandSequence::takeGiveUp(const QByteArray& value) {
    if (!isAwaited(value))
        return;
    const QByteArray frame = expected.first().frame;
    expected.clear();
    // The rest of the burst is dropped, and with it the start of output that would follow it:
    // it is asked for on its own, in case the radar hears without being heard.
    session.dropQueued();
    session.queue(morvik_Protocol::frame_startOutput(address));
    emit givenUp(frame);
}
