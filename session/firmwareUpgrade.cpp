#include "firmwareUpgrade.h"

#include "YModemMorvik.h"
#include "commandCatalogue.h"
#include "commandScheduler.h"
#include "morvik_protocol.h"
#include "radarSession.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// How often a start looks whether the link's commands have settled.
constexpr int kStartPollMs = 50;
constexpr int kAbortWatchMs = 10;
// The scheduler forwards the two CANs the sender left after a stop in two ticks of 100 ms (those
// of its own aborts as soon as it queues them); a link that stopped ticking (it closed) gets no
// more than this.
constexpr int kAbortDeliveryMs = 1000;

} // namespace

FirmwareUpgrade::FirmwareUpgrade(RadarSession& session, morvik_Protocol& protocol, int address,
                                 QObject* parent)
    : QObject(parent)
    , session(session)
    , protocol(&protocol)
    , address(address)
    , startPoll(new QTimer(this))
    , abortWatch(new QTimer(this)) {
    CommandScheduler* scheduler = session.scheduler();
    connect(scheduler, &CommandScheduler::commandAnswered, this,
            &FirmwareUpgrade::do_commandAnswered);
    connect(scheduler, &CommandScheduler::commandGivenUp, this,
            &FirmwareUpgrade::do_commandGivenUp);
    connect(scheduler, &CommandScheduler::upgradeEnded, this, [this] {
        if (completed)
            emit newFirmwareRunning();
    });
    connect(&session, &RadarSession::linkSwitched, this, &FirmwareUpgrade::do_linkSwitched);
    startPoll->setInterval(kStartPollMs);
    connect(startPoll, &QTimer::timeout, this, &FirmwareUpgrade::do_startPoll);
    abortWatch->setInterval(kAbortWatchMs);
    connect(abortWatch, &QTimer::timeout, this, &FirmwareUpgrade::do_abortWatch);
}

FirmwareUpgrade::~FirmwareUpgrade() {
    sender.reset(); // the sender uses the protocol object's queues: it ends first
}

void FirmwareUpgrade::start(const QString& path) {
    if (stage != Stage::Idle)
        return;
    imagePath = path;
    const QList<QByteArray> preamble = morvik_Protocol::afterStopOutput(
        address, {morvik_Protocol::frame_RetoreOrUpGrade(address)});
    for (const QByteArray& frame : preamble) {
        if (!session.queue(frame)) {
            finish(Ending::NoLink);
            return;
        }
    }
    protocol->expectUpgrade();
    stage = Stage::Preamble;
    startPoll->start();
}

void FirmwareUpgrade::do_commandAnswered(const QByteArray& value, bool success) {
    const bool upgradeCommand = commandCatalogue::isCommand(value, CommandKey::EnterUpgrade);
    if (stage != Stage::Preamble ||
        (!upgradeCommand && !commandCatalogue::isCommand(value, CommandKey::StopOutput)))
        return;
    radarAnswered = true;
    if (!upgradeCommand)
        return;
    upgradeCommandSettled = true;
    if (success) {
        emit upgradeCommandAccepted();
        return;
    }
    startPoll->stop();
    releaseRadar(Ending::Refused);
}

void FirmwareUpgrade::do_commandGivenUp(const QByteArray& value) {
    // A radar already waiting for an image may answer no frame, yet ask for the image: the
    // transfer starts all the same.
    if (stage == Stage::Preamble && commandCatalogue::isCommand(value, CommandKey::EnterUpgrade))
        upgradeCommandSettled = true;
}

void FirmwareUpgrade::do_startPoll() {
    // The radar's answers to the preamble must reach the scheduler as answers: were upgrade mode
    // on, they would reach the sender as YMODEM bytes.
    if (!upgradeCommandSettled || session.scheduler()->commandsPending())
        return;
    startPoll->stop();
    beginTransfer();
}

void FirmwareUpgrade::beginTransfer() {
    if (!protocol) {
        finish(Ending::NoLink);
        return;
    }
    stage = Stage::Transfer;
    protocol->setUpgradeFlag(true);
    const morvik_Protocol::UpgradeQueues queues = protocol->upgradeQueues();
    sender = std::make_unique<YmodemThread>(imagePath, queues.controlBytes, queues.packets);
    connect(sender.get(), &YmodemThread::showText, this, &FirmwareUpgrade::line);
    connect(sender.get(), &YmodemThread::UpgradeEnd, this, &FirmwareUpgrade::do_transferEnded);
    connect(sender.get(), &YmodemThread::UpgradeFailed, this, &FirmwareUpgrade::do_transferFailed);
    connect(sender.get(), &YmodemThread::progress, this, &FirmwareUpgrade::do_progress);
    connect(sender.get(), &YmodemThread::packetQueued, session.scheduler(),
            &CommandScheduler::forwardUpgradePackets);
    // Upgrade mode may have begun with the radar's answer: what it sent since answers this sender.
    progress.start(QFileInfo(imagePath).size());
    clock.start();
    emit handshakeStarted();
    emit progressed(progress);
    sender->start();
}

void FirmwareUpgrade::do_progress(qint64 acknowledgedBytes, qint64 sentBytes) {
    progress.update(acknowledgedBytes, sentBytes, clock.elapsed());
    emit progressed(progress);
}

void FirmwareUpgrade::do_transferEnded() {
    if (stage != Stage::Transfer)
        return;
    progress.complete();
    emit progressed(progress);
    // The radar restarts with the new firmware and reports by itself: it is not let go.
    leaveUpgradeMode();
    completed = true;
    finish(Ending::Completed);
}

void FirmwareUpgrade::do_transferFailed() {
    if (stage != Stage::Transfer)
        return;
    sender->stop(); // it has ended by itself: this only waits for its thread
    windUp(failureOf(sender->result()));
}

FirmwareUpgrade::Ending FirmwareUpgrade::failureOf(qint64 result) const {
    switch (result) {
    case Ymodem::kCancelledByReceiver:
        return Ending::CancelledByRadar;
    case Ymodem::kTooManyNaks:
        return Ending::TooManyNaks;
    case Ymodem::kUnreadableFile:
        return Ending::UnreadableFile;
    default:
        // No block queued means the radar never asked for the image.
        return !radarAnswered && sender->task().sent_packets() == 0 ? Ending::Unanswered
                                                                    : Ending::NoAnswer;
    }
}

void FirmwareUpgrade::interrupt() {
    stopFor(Ending::Interrupted);
}

void FirmwareUpgrade::linkLost() {
    stopFor(Ending::LinkLost);
}

void FirmwareUpgrade::stopFor(Ending reason) {
    switch (stage) {
    case Stage::Idle:
        finish(reason);
        return;
    case Stage::Preamble:
        startPoll->stop();
        releaseRadar(reason);
        return;
    case Stage::Transfer:
        if (const std::optional<Ending> ending = stopSender(reason))
            windUp(*ending);
        return;
    default:
        return; // already winding up
    }
}

std::optional<FirmwareUpgrade::Ending> FirmwareUpgrade::stopSender(Ending reason) {
    const bool wasRunning = sender->isRunning();
    sender->stop();
    if (sender->completed()) {
        do_transferEnded(); // it completed just before the stop: nothing to cancel
        return std::nullopt;
    }
    // A sender that ended by itself has told why.
    return wasRunning ? reason : failureOf(sender->result());
}

void FirmwareUpgrade::do_linkSwitched(morvik_Protocol* current) {
    if (current == protocol || stage == Stage::Idle || stage == Stage::Done)
        return;
    // The radar of the previous link is out of reach: nothing more is sent to it, and the new
    // link's radar is told to report by the link switching.
    std::optional<Ending> ending = stage == Stage::Aborting ? pending : Ending::LinkLost;
    if (stage == Stage::Transfer && !(ending = stopSender(Ending::LinkLost)))
        return;
    forgetAnnouncement();
    if (protocol)
        protocol->dropQueued(); // the sender's abort, which cannot leave any more
    leaveUpgradeMode();
    finish(*ending);
}

void FirmwareUpgrade::forgetAnnouncement() {
    if (protocol) {
        protocol->forgetUpgradeEnd();
    }
}

void FirmwareUpgrade::windUp(Ending ending) {
    pending = ending;
    tellFailure(ending);
    // No end of this upgrade is to be reported when the radar answers next.
    forgetAnnouncement();
    // The radar is told to abort (by the sender, after too many NAKs or no answer, or in its
    // place after a stop) while the link is still in upgrade mode.
    stage = Stage::Aborting;
    abortDeadline = QDeadlineTimer(kAbortDeliveryMs);
    abortWatch->start();
    do_abortWatch();
}

void FirmwareUpgrade::do_abortWatch() {
    if (protocol && protocol->hasQueued() && !abortDeadline.hasExpired())
        return;
    abortWatch->stop();
    // Packets that did not leave in upgrade mode must not go out later as frames.
    if (protocol)
        protocol->dropQueued();
    leaveUpgradeMode();
    releaseRadar(pending);
}

void FirmwareUpgrade::leaveUpgradeMode() {
    if (protocol)
        protocol->setUpgradeFlag(false);
}

void FirmwareUpgrade::releaseRadar(Ending ending) {
    leaveUpgradeMode(); // upgrade mode may have begun with the radar's answer
    session.queue(morvik_Protocol::frame_startOutput(address));
    finish(ending);
}

void FirmwareUpgrade::finish(Ending ending) {
    if (stage == Stage::Done)
        return;
    stage = Stage::Done;
    startPoll->stop();
    abortWatch->stop();
    if (ending != Ending::Completed)
        tellFailure(ending);
    emit finished(ending);
}

void FirmwareUpgrade::tellFailure(Ending ending) {
    if (failureTold)
        return;
    failureTold = true;
    emit failing(ending);
}
