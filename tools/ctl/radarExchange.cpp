/*
 * Sends a list of frames to the context's radar through one command sequence and reduces the
 * outcome to a single finished signal, carrying an exit code and a text that is empty on success.
 */
#include "radarExchange.h"

#include "commandSequence.h"
#include "ctlCommand.h"
#include "ctlExit.h"

RadarExchange::RadarExchange(CtlContext& context, QObject* parent)
    : QObject(parent)
    , sequence(new CommandSequence(*context.session, context.address, this)) {
    // An empty list of refusals means success; otherwise only the first refused command is named
    // in the text.
    connect(sequence, &CommandSequence::finished, this, [this](const QList<QByteArray>& refused) {
        if (refused.isEmpty())
            emit finished(ctlExit::Done, QString());
        else
            emit finished(ctlExit::Refused, QStringLiteral("the radar refused ") +
                                                CommandSequence::commandText(refused.first()));
    });
    connect(sequence, &CommandSequence::givenUp, this, [this](const QByteArray& frame) {
        emit finished(ctlExit::Unreachable, QStringLiteral("the radar did not answer ") +
                                                CommandSequence::commandText(frame));
    });
}

// Keeps the frames in the order given. The result is the sequence's own answer to the request; how
// the exchange ended comes through finished.
bool RadarExchange::send(const QList<QByteArray>& frames, bool afterStopOutput) {
    QList<CommandSequence::Command> commands;
    for (const QByteArray& frame : frames)
        commands.append({frame});
    return afterStopOutput ? sequence->sendAfterStopOutput(commands) : sequence->send(commands);
}
