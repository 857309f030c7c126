/*
 * Runs the turns of one link as a chain driven by signals: the opened link begins the first turn,
 * the command's finished signal ends it, and a poll of the session leads to the next. The index
 * `current` moves on as soon as a turn is reported, so it names the running radar or the next one
 * to run. A failed or lost link, or an interrupt between turns, ends the radars from `current` on
 * together.
 */
#include "fleetLink.h"

#include "ctlExit.h"
#include "ctlOutput.h"
#include "fleetContext.h"
#include "radarSession.h"
#include "urlLink.h"

#include <QTimer>

namespace {

// As for one radar: how often a finished turn looks whether the session has sent everything,
// and how long it waits for that at most.
constexpr int kSentPollMs = 20;
constexpr int kSentLimitMs = 5000;

} // namespace

// The parameter `turns` is empty once moved, so the list is read through this->turns. It must hold
// at least one turn: the first radar gives the link its starting address and its name in errors.
FleetLink::FleetLink(const LinkUrl& url, std::vector<Turn> turns, int timeoutSeconds,
                     QObject* parent)
    : QObject(parent)
    , timeoutSeconds(timeoutSeconds)
    , turns(std::move(turns))
    , link(new UrlLink(url, this->turns.front().radar.address))
    , turnLink(*link)
    , session(new RadarSession(turnLink))
    , sentPoll(new QTimer(this)) {
    sentPoll->setInterval(kSentPollMs);
    connect(sentPoll, &QTimer::timeout, this, &FleetLink::checkTurnSent);
    session->dropUntakenStatistics();
    useLinkIn(*link, *session);
    connect(link, &UrlLink::opened, this, &FleetLink::beginTurn);
    const QString name = this->turns.front().radar.link;
    connect(link, &UrlLink::failed, this, [this, name](const QString& reason) {
        endRemaining(ctlExit::Unreachable,
                     QStringLiteral("cannot open ") + name + QStringLiteral(": ") + reason);
    });
    connect(link, &UrlLink::lost, this,
            [this](const QString& reason) { endRemaining(ctlExit::Unreachable, reason); });
}

FleetLink::~FleetLink() {
    // The commands let go of the session, the session of the link, the link of its threads.
    context.reset();
    turns.clear();
    delete session;
    delete link;
}

void FleetLink::start() {
    // Started before the link opens, so the first radar's seconds include the opening.
    turnClock.start();
    session->start();
    const int timeoutMs = timeoutSeconds * 1000;
    // Opened from the event loop, so that no result arrives while the runner is still starting its
    // other links.
    QTimer::singleShot(0, link, [this, timeoutMs] { link->open(timeoutMs); });
}

void FleetLink::interrupt() {
    interrupted = true;
    // Between turns the flag alone is enough: beginTurn reads it before it touches the next
    // command.
    if (turnRunning)
        turns[current].command->interrupt();
}

void FleetLink::beginTurn() {
    if (ended)
        return;
    if (interrupted) {
        endRemaining(ctlExit::Unreachable, QStringLiteral("interrupted before its turn"));
        return;
    }
    Turn& turn = turns[current];
    turnLink.setAddress(turn.radar.address);
    context = std::make_unique<FleetContext>(session, link, turn.radar, timeoutSeconds);
    turnRunning = true;
    connect(turn.command.get(), &CtlCommand::finished, this, &FleetLink::endTurn);
    turn.command->start(*context);
}

void FleetLink::endTurn(int exitCode) {
    // A finish that comes after the turn has ended is dropped, so that its radar is not reported
    // twice.
    if (!turnRunning)
        return;
    turnRunning = false;
    report(turns[current].radar, exitCode, context->lastError(), context->lines());
    ++current;
    // A turn that finishes 3200 ms into its clock waits until 8200 ms at most. The clock restarts
    // only in nextTurn, after the report, so the wait counts in neither radar's seconds.
    sentDeadlineMs = turnClock.elapsed() + kSentLimitMs;
    sentPoll->start();
    checkTurnSent();
}

void FleetLink::checkTurnSent() {
    if (session->hasSentEverything() || turnClock.elapsed() >= sentDeadlineMs)
        nextTurn();
}

void FleetLink::nextTurn() {
    sentPoll->stop();
    turnClock.restart();
    if (current < turns.size()) {
        beginTurn();
        return;
    }
    ended = true;
    emit finished();
}

void FleetLink::endRemaining(int exitCode, const QString& reason) {
    if (ended)
        return;
    ended = true;
    sentPoll->stop();
    for (; current < turns.size(); ++current) {
        const SiteRadar& radar = turns[current].radar;
        ctlOutput::printError(radar.name + QStringLiteral(": ") + reason);
        // Only a radar whose turn was running has data to keep. The flag is cleared after it, so
        // the radars behind it get an empty list.
        report(radar, exitCode, reason, turnRunning ? context->lines() : QByteArrayList());
        turnRunning = false;
    }
    emit finished();
}

void FleetLink::report(const SiteRadar& radar, int exitCode, const QString& error,
                       const QByteArrayList& lines) {
    emit radarDone({radar, exitCode, error, lines, turnClock.elapsed() / 1000.0});
}
