#pragma once

#include "people_counter.h"
#include "radar_frame.h"
#include "radar_settings.h"
#include "report_clock.h"
#include "report_frames.h"
#include "report_playback.h"
#include "scene.h"
#include "settings_commands.h"
#include "transmission.h"

#include <QList>

#include <optional>

namespace sim {

struct UnitConfig {
    quint16 address = 1;
    int people = 6;
    quint32 seed = 1;
    int maxRowsPerFrame = 16;
    QList<quint16> refusedCommands;   // answered 0200 and otherwise ignored, whatever they carry
    bool sharedStreamNumbers = false; // report numbers start at 0 rather than by address
    quint16 targetPeriodCode = RadarSettings::kFactoryTargetPeriodCode;
};

// One simulated radar: its scene, its counting, its settings and the answers to the console's
// commands, paced by a simulated clock in milliseconds that only moves forward.
//
// Power-on state: factory settings, output on. A restart (0288 EE, or the end of a firmware
// upgrade) is a pause of kBootMs during which the radar hears nothing and says nothing; it
// comes back with its saved settings, fresh counts and output on.
//
// With a playback the radar sends the reports of a recorded run instead of its scene's; it
// answers commands all the same.
class RadarUnit {
public:
    static constexpr qint64 kBootMs = 2000;

    struct Answer {
        Reply reply;
        bool entersUpgrade = false; // the radar now waits for a firmware image
    };

    explicit RadarUnit(const UnitConfig& config,
                       std::optional<ReportPlayback> playback = std::nullopt);

    quint16 address() const { return config_.address; }
    // Nothing while the radar is restarting or receiving firmware: it does not answer then.
    std::optional<Answer> answer(const RadarFrame& request, qint64 nowMs);
    // Moves the scene on to nowMs and returns the reports (and notices) that fell due.
    Transmissions advance(qint64 nowMs);
    // The end of a firmware upgrade: after a completed one the radar restarts and then announces
    // the new firmware with a 0000 frame; after a cancelled one it resumes at once.
    void leaveUpgrade(qint64 nowMs, bool imageInstalled);
    // The playback waits for this, so that the console does not miss the start of the run.
    void startPlayback(qint64 nowMs);
    bool playbackFinished() const { return playback_ && playback_->finished(); }

private:
    Reply answerOutput(const QByteArray& payload, qint64 nowMs, bool& entersUpgrade);
    Reply answerSystem(const QByteArray& payload, qint64 nowMs);
    Reply answerClear(quint16 code, const QByteArray& payload);
    void applySettings(const RadarSettings& before, qint64 nowMs);
    void restart(qint64 nowMs);
    void completeBootIfDue(qint64 nowMs);
    void stepScene(qint64 nowMs);
    void reportDue(qint64 nowMs, Transmissions& out);
    QVector<TargetRow> targetRows() const;
    void startReportClocks(qint64 nowMs);

    UnitConfig config_;
    RadarSettings factory_;
    RadarSettings saved_;
    RadarSettings live_;
    Scene scene_;
    PeopleCounter counter_;
    ReportClock targetClock_;
    ReportClock statisticsClock_;
    ReportClock heartbeatClock_;
    qint64 sceneMs_ = 0;
    bool outputOn_ = true;
    bool inUpgrade_ = false;
    std::optional<qint64> bootEndsMs_;
    bool announceNewFirmware_ = false;
    quint32 heartbeatNumber_ = 0;
    quint16 targetStream_;
    quint16 statisticsStream_;
    std::optional<ReportPlayback> playback_;
};

} // namespace sim
