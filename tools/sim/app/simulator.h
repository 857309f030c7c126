#pragma once

#include "fault_injector.h"
#include "radar_bus.h"
#include "sim_options.h"

#include <QElapsedTimer>
#include <QTimer>

#include <optional>

namespace sim {

class SimLink;

// Runs the radars on a link: feeds what the link receives to the radars, moves their clock on
// every tick, and puts what they say on the link, through the fault injector.
class Simulator : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMs = 10;

    Simulator(const SimOptions& options, SimLink* link,
              std::optional<ReplayConfig> replay = std::nullopt, QObject* parent = nullptr);

    // Runs on another simulator's clock, so that the radars of several links see their site's
    // walk step by step together and report at the same moments.
    void shareClock(const QElapsedTimer& clock) { clock_ = clock; }

private:
    void onReceived(int channel, const QByteArray& bytes);
    void onTick();
    // `channel` is the requester for answers; without one, everybody gets the bytes.
    void emitAll(const Transmissions& transmissions, std::optional<int> channel);
    void emitFrame(const Transmission& transmission, std::optional<int> channel);
    void put(const QByteArray& bytes, std::optional<int> channel);
    // An answer frame or the YMODEM receiver's bytes, as late as the reply delay says.
    void putAnswer(const QByteArray& bytes, std::optional<int> channel);
    // The faults drawn for one outgoing frame, each logged.
    QByteArray noise();
    QByteArray corrupt(const QByteArray& frame);

    SimLink* link_;
    FaultInjector faults_;
    RadarBus bus_;
    QElapsedTimer clock_;
    QTimer tick_;
    QTimer dropConnection_;
};

// One line of the log on standard error, with the time of day.
void logLine(const QString& line);

} // namespace sim
