#include "radarExchange.h"

#include "commandScheduler.h"
#include "ctlCommand.h"
#include "ctlExit.h"
#include "morvik_protocol.h"
#include "radarSession.h"

RadarExchange::RadarExchange(CtlContext& context, QObject* parent)
    : QObject(parent)
    , context(context) {
    CommandScheduler* scheduler = context.session->scheduler();
    connect(scheduler, &CommandScheduler::commandAnswered, this, &RadarExchange::takeAnswer);
    connect(scheduler, &CommandScheduler::commandGivenUp, this, &RadarExchange::takeGiveUp);
}

bool RadarExchange::send(const QList<QByteArray>& preamble, const QList<QByteArray>& frames) {
    for (const QByteArray& frame : preamble)
        expected.append({frame, false});
    for (const QByteArray& frame : frames)
        expected.append({frame, true});
    for (const Expected& item : qAsConst(expected)) {
        if (!context.session->queue(item.frame))
            return false;
    }
    return true;
}

QString RadarExchange::commandText(const QByteArray& frame) {
    const QByteArray code = frame.mid(8, 2).toHex().toUpper();
    const bool hasPayload = frame.size() > 12;
    return hasPayload ? QString::fromLatin1(code + ' ' + frame.mid(10, 1).toHex().toUpper())
                      : QString::fromLatin1(code);
}

// The scheduler names a frame by its command code and the byte after it. A second answer to a
// frame already answered (to a resend) names no frame still awaited.
bool RadarExchange::isAwaited(const QByteArray& value) const {
    return !expected.isEmpty() && expected.first().frame.mid(8, 3) == value;
}

void RadarExchange::takeAnswer(const QByteArray& value, bool success) {
    if (!isAwaited(value))
        return;
    const Expected item = expected.takeFirst();
    if (item.judged && !success && firstRefused.isEmpty())
        firstRefused = item.frame;
    if (!expected.isEmpty())
        return;
    if (firstRefused.isEmpty())
        emit finished(ctlExit::Done, QString());
    else
        emit finished(ctlExit::Refused,
                      QStringLiteral("the radar refused ") + commandText(firstRefused));
}

void RadarExchange::takeGiveUp(const QByteArray& value) {
    if (!isAwaited(value))
        return;
    const QByteArray frame = expected.first().frame;
    expected.clear();
    // The rest of the burst is dropped, and with it the start of output that would follow it:
    // it is asked for on its own, in case the radar hears without being heard.
    context.protocol()->frame_buf.clear();
    context.session->queue(morvik_Protocol::frame_startOutput(context.address));
    emit finished(ctlExit::Unreachable,
                  QStringLiteral("the radar did not answer ") + commandText(frame));
}
