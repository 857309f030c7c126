#include "siteLink.h"

#include "anlyMorvikData.h"
#include "commandCodes.h"
#include "commandScheduler.h"
#include "morvik_protocol.h"
#include "radarConfigurator.h"
#include "radarSession.h"
#include "turnLink.h"
#include "urlLink.h"

#include <QTimer>

namespace {

// A radar reports its targets ten times a second and its statistics every second unless told
// otherwise: five silent seconds mean it is gone. The check runs every second, so that it is
// offline within six.
constexpr int kSilenceMs = 5000;
constexpr int kCheckMs = 1000;
// A link whose radars have all been silent this long is opened afresh: a connection can die
// without either end being told.
constexpr int kDeadLinkMs = 15000;
// A silent radar on an open link is asked to report every few checks: a setting session may
// have left its output off.
constexpr int kAskSilentEveryChecks = 5;
// Opening again after a failure: 1 s, twice as long each time, at most 10 s.
constexpr int kFirstReopenMs = 1000;
constexpr int kLongestReopenMs = 10000;
// How often a turn looks whether the session has sent everything of it, and how long it waits
// for that at most: the scheduler gives a frame up after its resends well before.
constexpr int kTurnPollMs = 20;
constexpr int kLongestTurnMs = 10000;

} // namespace

SiteLink::SiteLink(const LinkUrl& url, const QString& urlText, const QVector<Member>& members,
                   int openTimeoutMs, QObject* parent)
    : QObject(parent)
    , url(url)
    , urlText(urlText)
    , openTimeoutMs(openTimeoutMs)
    , reopenDelayMs(kFirstReopenMs)
    , reopenTimer(new QTimer(this))
    , checkTimer(new QTimer(this))
    , turnPoll(new QTimer(this)) {
    for (const Member& member : members) {
        Radar radar;
        radar.member = member;
        radars.append(radar);
    }
    reopenTimer->setSingleShot(true);
    connect(reopenTimer, &QTimer::timeout, this, &SiteLink::open);
    checkTimer->setInterval(kCheckMs);
    connect(checkTimer, &QTimer::timeout, this, &SiteLink::check);
    turnPoll->setInterval(kTurnPollMs);
    connect(turnPoll, &QTimer::timeout, this, &SiteLink::checkTurnEnded);
}

SiteLink::~SiteLink() {
    tearDown();
}

void SiteLink::start() {
    checkTimer->start();
    open();
}

bool SiteLink::queue(int radar, const QByteArray& frame) {
    const int slot = slotOf(radar);
    if (!open_ || slot < 0 || frame.isEmpty())
        return false;
    enqueue({slot, frame, true});
    return true;
}

bool SiteLink::isOnline(int radar) const {
    const int slot = slotOf(radar);
    return slot >= 0 && radars.at(slot).online;
}

void SiteLink::open() {
    tearDown();
    link = new UrlLink(url, radars.first().member.address, this);
    turnLink = std::make_unique<TurnLink>(*link);
    session = new RadarSession(*turnLink, this);
    session->dropUntakenStatistics();
    connectDecoder();
    connectScheduler();
    useLinkIn(*link, *session);
    connect(link, &UrlLink::opened, this, &SiteLink::onOpened);
    connect(link, &UrlLink::failed, this, &SiteLink::failed);
    connect(link, &UrlLink::lost, this, &SiteLink::failed);
    connect(link, &UrlLink::reconnected, this, [this] {
        emit logged(urlText + QStringLiteral(": connected again"));
        startOutput();
    });
    session->start();
    link->open(openTimeoutMs);
}

void SiteLink::connectDecoder() {
    const processMorvikData* decoder = session->decoder();
    connect(decoder, &processMorvikData::targetRowsDecoded, this,
            [this](const TargetRecord& record) {
                if (Radar* radar = radarAt(record.address)) {
                    heard(*radar);
                    emit targetsReported(radar->member.radar, record);
                }
            });
    // A report of nobody has no rows to decode, but tells that the room is empty.
    connect(decoder, &processMorvikData::targetRcvAll, this, [this](const TargetRecord& record) {
        Radar* radar = radarAt(record.address);
        if (radar && record.rows.isEmpty()) {
            heard(*radar);
            emit targetsReported(radar->member.radar, record);
        }
    });
    connect(decoder, &processMorvikData::staticsRowsDecoded, this,
            [this](const StaticsRecord& record) {
                if (Radar* radar = radarAt(record.address)) {
                    heard(*radar);
                    emit statisticsReported(radar->member.radar, record);
                }
            });
    connect(decoder, &processMorvikData::breath, this, [this](const BreathRecord& record) {
        if (Radar* radar = radarAt(record.address)) {
            heard(*radar);
            emit heartbeatReported(radar->member.radar, record);
        }
    });
    connect(decoder, &processMorvikData::areaOrLineRcv, this, [this](const AreaLineRecord& record) {
        if (const Radar* radar = radarAt(record.address)) {
            lastShape = std::make_pair(int(radar - radars.data()), int(record.number));
            emit shapeReported(radar->member.radar, record);
        }
    });
}

void SiteLink::connectScheduler() {
    const CommandScheduler* scheduler = session->scheduler();
    connect(scheduler, &CommandScheduler::commandAnswered, this, &SiteLink::takeAnswer);
    connect(scheduler, &CommandScheduler::commandGivenUp, this, [this](const QByteArray& value) {
        if (turn && turn->fromClient)
            emit commandGivenUp(radars.at(turn->slot).member.radar, value);
    });
}

void SiteLink::tearDown() {
    open_ = false;
    pending.clear();
    turn.reset();
    turnPoll->stop();
    // The session lets go of the link before the link goes.
    delete session;
    session = nullptr;
    turnLink.reset();
    delete link;
    link = nullptr;
}

void SiteLink::failed(const QString& reason) {
    const bool wasOpen = open_;
    open_ = false;
    pending.clear();
    turn.reset();
    turnPoll->stop();
    for (Radar& radar : radars)
        setOnline(radar, false);
    emit logged(QStringLiteral("%1: %2; opening it again in %3 s")
                    .arg(urlText, reason)
                    .arg(reopenDelayMs / 1000.0));
    // Not from within the link's own signal: the link goes when the timer fires.
    reopenTimer->start(wasOpen ? kFirstReopenMs : reopenDelayMs);
    reopenDelayMs = wasOpen ? kFirstReopenMs : qMin(reopenDelayMs * 2, kLongestReopenMs);
}

void SiteLink::onOpened() {
    open_ = true;
    reopenDelayMs = kFirstReopenMs;
    sinceOpened.start();
    emit logged(urlText + QStringLiteral(": open"));
    startOutput();
}

void SiteLink::startOutput() {
    for (int slot = 0; slot < radars.size(); ++slot)
        enqueue({slot, morvik_Protocol::frame_startOutput(radars.at(slot).member.address), false});
}

void SiteLink::check() {
    ++checks;
    const bool reading = turn && turn->reading;
    bool anyHeard = false;
    for (int slot = 0; slot < radars.size(); ++slot) {
        Radar& radar = radars[slot];
        const bool reporting =
            open_ && radar.sinceReport.isValid() && radar.sinceReport.elapsed() < kSilenceMs;
        setOnline(radar, reporting);
        anyHeard =
            anyHeard || (radar.sinceReport.isValid() && radar.sinceReport.elapsed() < kDeadLinkMs);
        const QByteArray start = morvik_Protocol::frame_startOutput(radar.member.address);
        if (open_ && !reporting && !reading && checks % kAskSilentEveryChecks == 0 &&
            !isWaiting(slot, start))
            enqueue({slot, start, false});
    }
    if (open_ && !anyHeard && !reading && sinceOpened.elapsed() >= kDeadLinkMs)
        failed(QStringLiteral("no radar has reported for %1 s").arg(kDeadLinkMs / 1000));
}

SiteLink::Radar* SiteLink::radarAt(quint16 address) {
    for (Radar& radar : radars) {
        if (radar.member.address == address)
            return &radar;
    }
    return nullptr;
}

int SiteLink::slotOf(int radar) const {
    for (int slot = 0; slot < radars.size(); ++slot) {
        if (radars.at(slot).member.radar == radar)
            return slot;
    }
    return -1;
}

void SiteLink::heard(Radar& radar) {
    radar.sinceReport.start();
    if (!radar.online && open_)
        setOnline(radar, true);
}

void SiteLink::setOnline(Radar& radar, bool online) {
    if (radar.online == online)
        return;
    radar.online = online;
    emit onlineChanged(radar.member.radar, online);
    // What it holds, which may have changed while it was away.
    if (online)
        enqueue({int(&radar - radars.data()), QByteArray(), false});
}

void SiteLink::enqueue(const Pending& frame) {
    pending.enqueue(frame);
    beginNextTurn();
}

bool SiteLink::isWaiting(int slot, const QByteArray& frame) const {
    return std::any_of(pending.cbegin(), pending.cend(), [slot, &frame](const Pending& waiting) {
        return waiting.slot == slot && waiting.frame == frame;
    });
}

void SiteLink::beginNextTurn() {
    if (turn || !open_)
        return;
    if (pending.isEmpty()) {
        turnPoll->stop();
        return;
    }
    const Pending first = pending.dequeue();
    turnLink->setAddress(radars.at(first.slot).member.address);
    turnClock.start();
    turnPoll->start();
    if (first.frame.isEmpty()) {
        turn = Turn{first.slot, false, true};
        readRadar(first.slot);
        return;
    }
    turn = Turn{first.slot, first.fromClient, false};
    session->queue(first.frame);
    // The radar's frames queued after it go in the same turn.
    while (!pending.isEmpty() && pending.head().slot == first.slot &&
           pending.head().fromClient == first.fromClient && !pending.head().frame.isEmpty())
        session->queue(pending.dequeue().frame);
}

void SiteLink::checkTurnEnded() {
    if (!turn || turn->reading)
        return;
    if (session->hasSentEverything() || turnClock.elapsed() >= kLongestTurnMs) {
        turn.reset();
        beginNextTurn();
    }
}

void SiteLink::readRadar(int slot) {
    const Member member = radars.at(slot).member;
    auto* configurator =
        new RadarConfigurator(*session, *link->protocol(), member.address, session);
    const auto done = [this, configurator, member] {
        configurator->deleteLater();
        if (!turn || !turn->reading)
            return;
        turn->reading = false;
        turnClock.restart();
        // The read stops the radar's output; starting it again ends the turn.
        session->queue(morvik_Protocol::frame_startOutput(member.address));
    };
    connect(configurator, &RadarConfigurator::readFinished, this,
            [this, done, member](const RadarConfig& config) {
                emit radarRead(member.radar, config);
                done();
            });
    connect(
        configurator, &RadarConfigurator::failed, this,
        [this, done, member](const QString& reason) {
            emit logged(
                QStringLiteral("%1, address %2: %3").arg(urlText).arg(member.address).arg(reason));
            done();
        });
    configurator->read(false);
}

void SiteLink::takeAnswer(const QByteArray& value, bool success) {
    if (!turn)
        return;
    if (success && value.size() > 2 && value.left(2) == commandCodes::readArea)
        tellNoShapeUnlessReported(turn->slot, quint8(value.at(2)));
    if (!turn->fromClient)
        return;
    const Member member = radars.at(turn->slot).member;
    emit commandAnswered(member.radar, value, success);
    // What the radar now holds, as it tells it, decides what is drawn.
    if (success && value.size() > 2 && value.left(2) == commandCodes::setArea)
        pending.enqueue(
            {turn->slot, morvik_Protocol::frame_area(member.address, quint8(value.at(2))), false});
}

void SiteLink::tellNoShapeUnlessReported(int slot, quint8 number) {
    const bool reported = lastShape == std::make_pair(slot, int(number));
    lastShape.reset();
    if (reported)
        return;
    AreaLineRecord none;
    none.address = quint16(radars.at(slot).member.address);
    none.number = number;
    emit shapeReported(radars.at(slot).member.radar, none);
}
