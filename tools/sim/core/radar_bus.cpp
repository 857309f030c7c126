/*
 * Turns received bytes into radar answers and gathers the timed output of all radars on the link.
 * receive() feeds a reader kept for the channel, and each frame found goes to the unit with its
 * address; advance() first polls a running transfer, then moves the units on. The pointer upgrade_
 * switches between the two modes: while it is set, bytes bypass the channel readers and the units'
 * reports are dropped.
 */
#include "radar_bus.h"

#include "firmware_store.h"

namespace sim {

struct RadarBus::Upgrade {
    quint16 address = 0;
    YmodemReceiver receiver;
    FrameReader requests; // watches for a request frame while no file has started
};

RadarBus::RadarBus(const BusConfig& config, std::optional<ReplayConfig> replay, QObject* parent)
    : QObject(parent)
    , config_(config) {
    const QList<quint16> addresses = replay ? replay->run.addresses() : config.addresses;
    for (const quint16 address : addresses) {
        UnitConfig unit;
        unit.address = address;
        unit.people = replay ? 0 : config.people;
        // The unsigned product wraps, and its odd multiplier gives distinct addresses distinct
        // seeds: with seed 1, address 1 gets 1 ^ 0x9E3779B9 = 0x9E3779B8.
        unit.seed = config.seed ^ (address * 0x9E3779B9u); // each radar its own scene
        unit.maxRowsPerFrame = config.maxRowsPerFrame;
        unit.refusedCommands = config.refusedCommands;
        unit.sharedStreamNumbers = config.sharedStreamNumbers;
        unit.targetPeriodCode = config.targetPeriodCode;
        std::optional<ReportPlayback> playback;
        if (replay)
            playback.emplace(replay->run.reportsOf(address), replay->speed, config.maxRowsPerFrame);
        units_[address] = std::make_unique<RadarUnit>(unit, std::move(playback));
    }
    if (replay)
        replay_ = Replay::Waiting;
}

// Defined here because destroying upgrade_ needs the complete Upgrade type, which the header only
// declares.
RadarBus::~RadarBus() = default;

RadarUnit* RadarBus::unit(quint16 address) const {
    const auto found = units_.find(address);
    return found == units_.end() ? nullptr : found->second.get();
}

Transmissions RadarBus::receive(int channel, const QByteArray& bytes, qint64 nowMs) {
    if (upgrade_)
        return feedUpgrade(bytes, nowMs);
    FrameReader& reader = readers_[channel];
    reader.feed(bytes);
    return handleFrames(reader, nowMs);
}

void RadarBus::forgetChannel(int channel) {
    readers_.remove(channel);
}

Transmissions RadarBus::handleFrames(FrameReader& reader, qint64 nowMs) {
    Transmissions out;
    while (const std::optional<RadarFrame> frame = reader.next()) {
        out += handleFrame(*frame, nowMs);
        if (upgrade_) {
            // The frame just handled began an upgrade, so whatever followed it in the same bytes
            // already belongs to the transfer. Left in the reader, it would be lost to the
            // receiver and turn up as stale input after the upgrade.
            out += feedUpgrade(reader.takeBuffered(), nowMs);
            break;
        }
    }
    return out;
}

Transmissions RadarBus::handleFrame(const RadarFrame& frame, qint64 nowMs) {
    QString request =
        QStringLiteral("radar %1 <- %2").arg(frame.address).arg(commandText(frame.command));
    if (!frame.payload.isEmpty())
        request += QLatin1Char(' ') + QString::fromLatin1(frame.payload.toHex(' '));
    RadarUnit* addressed = unit(frame.address);
    if (!addressed) {
        emit logLine(request + QStringLiteral(": no such radar here, ignored"));
        return {};
    }
    // Comes after the address check and before the answer: a frame for an unknown radar leaves the
    // replay waiting, while a request that is then refused still starts it.
    startPlaybackOnce(nowMs);
    const std::optional<RadarUnit::Answer> answer = addressed->answer(frame, nowMs);
    if (!answer) {
        emit logLine(request + QStringLiteral(": radar busy (restart or upgrade), ignored"));
        return {};
    }
    emit logLine(request + QStringLiteral(" -> ") + commandText(answer->reply.code) +
                 (config_.refusedCommands.contains(frame.command)
                      ? QStringLiteral(" (refused as --refuse asks)")
                      : QString()));
    Transmissions out{{Transmission::Kind::Reply,
                       encodeFrame({frame.address, answer->reply.code, answer->reply.payload})}};
    if (answer->entersUpgrade)
        startUpgrade(frame.address, nowMs, out);
    return out;
}

void RadarBus::startUpgrade(quint16 address, qint64 nowMs, Transmissions& out) {
    upgrade_ = std::make_unique<Upgrade>();
    upgrade_->address = address;
    upgrade_->receiver = YmodemReceiver(config_.rejectUpgradeBlock, config_.cancelUpgradeAt);
    out.append({Transmission::Kind::Transfer, upgrade_->receiver.start(nowMs)});
    emit logLine(QStringLiteral("radar %1: waiting for a firmware image").arg(address));
}

// Needs upgrade_ to be set and may leave it reset or pointing to a new upgrade, so callers must
// test it again before use.
Transmissions RadarBus::feedUpgrade(const QByteArray& bytes, qint64 nowMs) {
    Transmissions out;
    const QByteArray answer = upgrade_->receiver.receive(bytes, nowMs);
    if (!answer.isEmpty())
        out.append({Transmission::Kind::Transfer, answer});
    if (!upgrade_->receiver.headerReceived()) {
        // Until the header arrives, the same bytes are read twice, by the receiver and as possible
        // requests; a frame for an address not on this link does not end the wait.
        upgrade_->requests.feed(bytes);
        while (const std::optional<RadarFrame> frame = upgrade_->requests.next()) {
            if (!unit(frame->address))
                continue;
            emit logLine(QStringLiteral("radar %1: upgrade called off").arg(upgrade_->address));
            // The unread bytes must be moved out before reset() destroys their reader, and the
            // radar must leave its upgrade before handleFrame(), or it would not answer a frame
            // addressed to it.
            FrameReader rest = std::move(upgrade_->requests);
            unit(upgrade_->address)->leaveUpgrade(nowMs, false);
            upgrade_.reset();
            out += handleFrame(*frame, nowMs);
            out += handleFrames(rest, nowMs);
            return out;
        }
    }
    endUpgradeIfDone(nowMs);
    return out;
}

Transmissions RadarBus::advance(qint64 nowMs) {
    Transmissions out;
    if (upgrade_) {
        const QByteArray prompt = upgrade_->receiver.poll(nowMs);
        if (!prompt.isEmpty())
            out.append({Transmission::Kind::Transfer, prompt});
        endUpgradeIfDone(nowMs);
    }
    // The units advance even during a transfer, so their scenes keep pace, but what they return is
    // discarded. As upgrade_ is tested after endUpgradeIfDone(), reports can flow again in the
    // very call that ends the transfer.
    for (const auto& [address, radar] : units_) {
        const Transmissions reports = radar->advance(nowMs);
        if (!upgrade_)
            out += reports;
    }
    reportPlaybackEndOnce();
    return out;
}

// A recorded run starts with the first request the console sends to one of its radars: then
// the console is there to see it from its start.
void RadarBus::startPlaybackOnce(qint64 nowMs) {
    if (replay_ != Replay::Waiting)
        return;
    replay_ = Replay::Running;
    for (const auto& [address, radar] : units_)
        radar->startPlayback(nowMs);
    emit logLine(QStringLiteral("replay started"));
}

void RadarBus::reportPlaybackEndOnce() {
    if (replay_ != Replay::Running)
        return;
    for (const auto& [address, radar] : units_) {
        if (!radar->playbackFinished())
            return;
    }
    replay_ = Replay::Finished;
    emit logLine(QStringLiteral("replay finished"));
}

void RadarBus::endUpgradeIfDone(qint64 nowMs) {
    const YmodemReceiver& receiver = upgrade_->receiver;
    if (receiver.status() == YmodemReceiver::Status::Running)
        return;
    // A session can complete without a file, as when the sender closes the batch at once with an
    // empty name; that counts as cancelled and causes no restart.
    const bool installed =
        receiver.status() == YmodemReceiver::Status::Completed && !receiver.fileName().isEmpty();
    if (installed)
        installImage(receiver, upgrade_->address);
    else
        emit logLine(QStringLiteral("radar %1: upgrade cancelled").arg(upgrade_->address));
    unit(upgrade_->address)->leaveUpgrade(nowMs, installed);
    // Comes last, because receiver refers into the object destroyed here.
    upgrade_.reset();
}

void RadarBus::installImage(const YmodemReceiver& receiver, quint16 address) {
    const QByteArray image = receiver.image();
    QString line = QStringLiteral("radar %1: received firmware image \"%2\", %3 bytes")
                       .arg(address)
                       .arg(receiver.fileName())
                       .arg(image.size());
    // Storing does not affect the outcome: a failed write is only logged, and the radar restarts
    // all the same.
    if (!config_.upgradeDir.isEmpty()) {
        const StoreResult stored =
            storeFirmwareImage(config_.upgradeDir, receiver.fileName(), image);
        line += stored.ok ? QStringLiteral(", written to %1").arg(stored.pathOrError)
                          : QStringLiteral(", not written: %1").arg(stored.pathOrError);
    }
    emit logLine(line);
}

} // namespace sim
