#include "radarExchange.h"

#include "commandScheduler.h"
#include "ctlExit.h"
#include "radarSession.h"

namespace {

// What the scheduler names a frame by: its command code and the byte after it.
QByteArray schedulerValue(const QByteArray& frame) {
    return frame.mid(8, 3);
}

} // namespace

RadarExchange::RadarExchange(RadarSession& session, QObject* parent)
    : QObject(parent)
    , session(session) {
    CommandScheduler* scheduler = session.scheduler();
    connect(scheduler, &CommandScheduler::commandAnswered, this,
            [this](const QByteArray& value, bool success) { takeOutcome(value, true, success); });
    connect(scheduler, &CommandScheduler::commandGivenUp, this,
            [this](const QByteArray& value) { takeOutcome(value, false, false); });
}

bool RadarExchange::send(const QList<QByteArray>& preamble, const QList<QByteArray>& frames) {
    for (const QByteArray& frame : preamble)
        expected.append({frame, false});
    for (const QByteArray& frame : frames)
        expected.append({frame, true});
    for (const Expected& item : qAsConst(expected)) {
        if (!session.queue(item.frame))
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

// A second answer to a frame already answered (to a resend) names no frame still waiting.
void RadarExchange::takeOutcome(const QByteArray& value, bool answered, bool success) {
    if (expected.isEmpty() || schedulerValue(expected.first().frame) != value)
        return;
    const Expected item = expected.takeFirst();
    if (item.counts && !answered && firstUnanswered.isEmpty())
        firstUnanswered = item.frame;
    if (item.counts && answered && !success && firstRefused.isEmpty())
        firstRefused = item.frame;
    if (!expected.isEmpty())
        return;
    if (!firstUnanswered.isEmpty())
        emit finished(ctlExit::Unreachable,
                      QStringLiteral("the radar did not answer ") + commandText(firstUnanswered));
    else if (!firstRefused.isEmpty())
        emit finished(ctlExit::Refused,
                      QStringLiteral("the radar refused ") + commandText(firstRefused));
    else
        emit finished(ctlExit::Done, QString());
}
