/*
 * Feeds the radar bus from two sources, bytes received on the link and a periodic tick, and sends
 * what the bus returns to the link. Both paths meet in emitAll: frames go through the fault
 * injector, while transfer bytes skip its drop, noise and corruption. The same clock times both
 * sources, so the bus sees a single time line.
 */
#include "simulator.h"

#include "sim_link.h"

#include <QTime>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace sim {
namespace {

BusConfig busConfig(const SimOptions& options, FaultInjector& faults) {
    BusConfig config;
    config.addresses = options.addresses;
    config.people = options.people;
    config.seed = options.seed;
    config.maxRowsPerFrame = options.maxRowsPerFrame;
    config.refusedCommands = options.refusedCommands;
    config.sharedStreamNumbers = options.sameStreamNumbers;
    config.targetPeriodCode = quint16(options.targetPeriodMs);
    config.upgradeDir = options.upgradeDir;
    config.cancelUpgradeAt = options.faults.cancelUpgradeAt;
    // Holds the injector by reference, so the injector must outlive the bus: Simulator declares
    // faults_ before bus_, which builds it first and destroys it after the bus.
    config.rejectUpgradeBlock = [&faults] {
        const bool refused = faults.rejectBlock();
        if (refused)
            logLine(QStringLiteral("fault: firmware block refused"));
        return refused;
    };
    return config;
}

} // namespace

void logLine(const QString& line) {
    const QByteArray text =
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")).toUtf8() + line.toUtf8() +
        '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
}

Simulator::Simulator(const SimOptions& options, SimLink* link, std::optional<ReplayConfig> replay,
                     QObject* parent)
    : QObject(parent)
    , link_(link)
    , faults_(options.faults, options.seed)
    , bus_(busConfig(options, faults_), std::move(replay)) {
    connect(&bus_, &RadarBus::logLine, this, &logLine);
    connect(link_, &SimLink::event, this, &logLine);
    connect(link_, &SimLink::received, this, &Simulator::onReceived);
    connect(link_, &SimLink::channelClosed, &bus_, &RadarBus::forgetChannel);

    clock_.start();
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &Simulator::onTick);
    tick_.start(kTickMs);

    // A period of 0 leaves this timer unstarted; 30 gives a drop every 30000 ms.
    if (options.faults.dropConnectionEverySeconds > 0) {
        connect(&dropConnection_, &QTimer::timeout, this, [this] {
            logLine(QStringLiteral("fault: dropping the connection"));
            link_->dropConnections();
        });
        dropConnection_.start(options.faults.dropConnectionEverySeconds * 1000);
    }
}

void Simulator::onReceived(int channel, const QByteArray& bytes) {
    emitAll(bus_.receive(channel, bytes, clock_.elapsed()), channel);
}

// Passes the total time since the clock started, not a step of kTickMs, so late ticks add no
// drift.
void Simulator::onTick() {
    emitAll(bus_.advance(clock_.elapsed()), std::nullopt);
}

void Simulator::emitAll(const Transmissions& transmissions, std::optional<int> channel) {
    for (const Transmission& transmission : transmissions) {
        if (transmission.kind == Transmission::Kind::Transfer)
            putAnswer(transmission.bytes, channel);
        else
            emitFrame(transmission, channel);
    }
}

void Simulator::emitFrame(const Transmission& transmission, std::optional<int> channel) {
    const bool reply = transmission.kind == Transmission::Kind::Reply;
    // Drawn before noise and corruption, so a dropped answer makes no draw for them and logs one
    // line.
    if (reply && faults_.dropReply()) {
        logLine(QStringLiteral("fault: answer dropped"));
        return;
    }
    const QByteArray bytes = noise() + corrupt(transmission.bytes);
    if (reply)
        putAnswer(bytes, channel);
    else
        put(bytes, channel);
}

void Simulator::putAnswer(const QByteArray& bytes, std::optional<int> channel) {
    // Timers of the same interval fire in the order they were started, so late answers keep
    // their order.
    const int delayMs = faults_.settings().replyDelayMs;
    // With this as the context object, a pending answer is discarded if the simulator is destroyed
    // first. Without a delay the bytes go out before this call returns.
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, [this, bytes, channel] { put(bytes, channel); });
    else
        put(bytes, channel);
}

QByteArray Simulator::noise() {
    const QByteArray bytes = faults_.noise();
    if (!bytes.isEmpty())
        logLine(QStringLiteral("fault: %1 bytes of noise").arg(bytes.size()));
    return bytes;
}

QByteArray Simulator::corrupt(const QByteArray& frame) {
    const QByteArray corrupted = faults_.corrupt(frame);
    // This form of std::mismatch reads as many bytes of the copy as the frame has, so the injector
    // must keep the length. The logged position counts from zero: a change in the third byte of a
    // 12-byte frame reads as byte 2 of 12.
    const auto changed = std::mismatch(frame.cbegin(), frame.cend(), corrupted.cbegin());
    // Tests hold the console's count of damaged frames against these lines.
    if (changed.first != frame.cend())
        logLine(QStringLiteral("fault: frame byte %1 of %2 corrupted")
                    .arg(changed.first - frame.cbegin())
                    .arg(frame.size()));
    return corrupted;
}

void Simulator::put(const QByteArray& bytes, std::optional<int> channel) {
    if (channel)
        link_->send(*channel, bytes);
    else
        link_->broadcast(bytes);
}

} // namespace sim
