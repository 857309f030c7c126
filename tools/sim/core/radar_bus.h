#pragma once

#include "frame_reader.h"
#include "radar_unit.h"
#include "recorded_run.h"
#include "transmission.h"
#include "ymodem_receiver.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace sim {

struct BusConfig {
    QList<quint16> addresses{1};
    int people = 6;
    quint32 seed = 1;
    int maxRowsPerFrame = 16;
    QList<quint16> refusedCommands;   // fault injection: every radar refuses these
    bool sharedStreamNumbers = false; // every radar numbers its reports from 0
    quint16 targetPeriodCode = RadarSettings::kFactoryTargetPeriodCode;
    QString upgradeDir;                       // empty: received images are checked and dropped
    std::function<bool()> rejectUpgradeBlock; // fault injection, may be empty
    double cancelUpgradeAt = 0;               // fault injection, see YmodemReceiver
};

// A recorded run to play back: its radars take the place of `addresses`, and they send its
// reports instead of watching a scene.
struct ReplayConfig {
    RecordedRun run;
    double speed = 1.0;
};

// The radars on one link: reads the requests of each channel (a connection, a datagram peer),
// hands each frame to the radar it is addressed to and collects what the radars send back.
// While one radar takes a firmware image, the link carries only that transfer: every radar
// keeps quiet and all received bytes go to the YMODEM receiver. Until block 0 arrives, a valid
// request frame for one of the radars calls the upgrade off and is answered as usual.
class RadarBus : public QObject {
    Q_OBJECT

public:
    explicit RadarBus(const BusConfig& config, std::optional<ReplayConfig> replay = std::nullopt,
                      QObject* parent = nullptr);
    ~RadarBus() override;

    // What receive() returns answers the channel the bytes came from.
    Transmissions receive(int channel, const QByteArray& bytes, qint64 nowMs);
    // What advance() returns is for every listener.
    Transmissions advance(qint64 nowMs);
    void forgetChannel(int channel);

signals:
    void logLine(const QString& line);

private:
    struct Upgrade;

    RadarUnit* unit(quint16 address) const;
    Transmissions handleFrames(FrameReader& reader, qint64 nowMs);
    Transmissions handleFrame(const RadarFrame& frame, qint64 nowMs);
    Transmissions feedUpgrade(const QByteArray& bytes, qint64 nowMs);
    void startUpgrade(quint16 address, qint64 nowMs, Transmissions& out);
    void endUpgradeIfDone(qint64 nowMs);
    void installImage(const YmodemReceiver& receiver, quint16 address);
    void startPlaybackOnce(qint64 nowMs);
    void reportPlaybackEndOnce();

    BusConfig config_;
    std::map<quint16, std::unique_ptr<RadarUnit>> units_;
    QHash<int, FrameReader> readers_;
    std::unique_ptr<Upgrade> upgrade_;
    enum class Replay { None, Waiting, Running, Finished };
    Replay replay_ = Replay::None;
};

} // namespace sim
