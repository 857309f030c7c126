/*
 * Simulates one radar on a clock passed in by the caller. answer() acts on a request at once, and
 * changed periods and zones take effect through applySettings(). advance() steps the scene up to
 * the given time, feeds the counter, ends a restart that is over and collects the frames that are
 * due. An upgrade and the restart pause silence the radar through inUpgrade_ and bootEndsMs_,
 * which both methods check. Settings exist in three copies, and a restart reloads live_ from
 * saved_.
 */
#include "radar_unit.h"

#include "report_frames.h"
#include "report_time.h"

#include <array>
#include <utility>

namespace sim {
namespace {

qint64 periodOf(quint16 code) {
    // A code without a period gives 0, which switches that report's clock off.
    return reportPeriodMs(code).value_or(0);
}

// Each radar numbers its reports on its own. Radars on one link start far apart, as radars
// switched on at different times would; with shared numbers they all start at 0 and so send the
// same numbers back to back, which a receiver must keep apart by address.
quint16 firstStream(const UnitConfig& config) {
    // The product is cut to 16 bits: address 1 starts at 40503, address 2 at 81006 - 65536 =
    // 15470. As the multiplier is odd, no two addresses share a start.
    return config.sharedStreamNumbers ? 0 : quint16(config.address * 40503u);
}

const QByteArray kVersionText("Morvik people radar firmware 3.2.7 (simulated)");

} // namespace

RadarUnit::RadarUnit(const UnitConfig& config, std::optional<ReportPlayback> playback)
    : config_(config)
    , factory_(RadarSettings::factoryDefaults(config.targetPeriodCode))
    , saved_(factory_)
    , live_(factory_)
    , scene_(config.people, config.seed)
    , targetStream_(firstStream(config))
    , statisticsStream_(firstStream(config))
    , playback_(std::move(playback)) {
    counter_.configure(live_.zones, live_.lineWidthsDm);
    startReportClocks(0);
}

std::optional<RadarUnit::Answer> RadarUnit::answer(const RadarFrame& request, qint64 nowMs) {
    // A restart may be over by now although advance() has not run since; finishing it here lets
    // the request be answered.
    completeBootIfDue(nowMs);
    if (inUpgrade_ || bootEndsMs_)
        return std::nullopt;

    Answer answer;
    if (config_.refusedCommands.contains(request.command)) {
        answer.reply = nakReply();
        return answer;
    }
    switch (request.command) {
    case command::Output:
        answer.reply = answerOutput(request.payload, nowMs, answer.entersUpgrade);
        break;
    case command::System:
        answer.reply = answerSystem(request.payload, nowMs);
        break;
    case command::ClearCounts:
    case command::ClearAllCounts:
        answer.reply = answerClear(request.command, request.payload);
        break;
    case command::ReadVersion:
        answer.reply =
            request.payload.isEmpty() ? Reply{command::ReadVersion, kVersionText} : nakReply();
        break;
    default: {
        // The old values are kept to find out which periods the command changed. A code for which
        // answerSettingsCommand() returns nothing gets 0200.
        const RadarSettings before = live_;
        answer.reply =
            answerSettingsCommand(request.command, request.payload, live_).value_or(nakReply());
        applySettings(before, nowMs);
    }
    }
    return answer;
}

Reply RadarUnit::answerOutput(const QByteArray& payload, qint64 nowMs, bool& entersUpgrade) {
    if (payload.size() != 1)
        return nakReply();
    switch (quint8(payload[0])) {
    case 0x00:
        outputOn_ = false;
        return ackReply();
    case 0x01:
        // Only a real change from off to on restarts the clocks; a repeated 01 must not push back
        // reports that are nearly due.
        if (!outputOn_)
            startReportClocks(nowMs);
        outputOn_ = true;
        return ackReply();
    case 0xEE:
        inUpgrade_ = true;
        entersUpgrade = true;
        return ackReply();
    default:
        return nakReply();
    }
}

Reply RadarUnit::answerSystem(const QByteArray& payload, qint64 nowMs) {
    if (payload.size() != 1)
        return nakReply();
    const RadarSettings before = live_;
    switch (quint8(payload[0])) {
    case 0x00:
        saved_ = live_;
        break;
    case 0x01: // the present values become the factory values
        factory_ = live_;
        break;
    case 0xEE:
        restart(nowMs);
        break;
    case 0xF0: // the simulated radar has no WiFi settings to restore
        break;
    case 0xFC:
        live_ = saved_ = factory_;
        applySettings(before, nowMs);
        break;
    case 0xFD:
        // Changes live_ only: a restart brings saved_.rf back unless 0288 00 comes first. The
        // clocks and the counter do not use these tables, so applySettings() is not needed.
        live_.rf = factory_.rf;
        break;
    default:
        return nakReply();
    }
    return ackReply();
}

Reply RadarUnit::answerClear(quint16 code, const QByteArray& payload) {
    if (code == command::ClearAllCounts) {
        if (!payload.isEmpty())
            return nakReply();
        counter_.clearAll();
        return ackReply();
    }
    if (payload.size() != 1 || quint8(payload[0]) >= kZoneCount)
        return nakReply();
    counter_.clear(quint8(payload[0]));
    return ackReply();
}

void RadarUnit::applySettings(const RadarSettings& before, qint64 nowMs) {
    const std::array<std::pair<ReportClock*, quint16 RadarSettings::*>, 3> clocks = {{
        {&targetClock_, &RadarSettings::targetPeriodCode},
        {&statisticsClock_, &RadarSettings::statisticsPeriodCode},
        {&heartbeatClock_, &RadarSettings::heartbeatPeriodCode},
    }};
    for (const auto& [clock, code] : clocks) {
        // Setting a period starts it afresh, so unchanged ones are left alone. With statistics
        // every 1000 ms and due at 5000, a sensitivity write at 4950 would otherwise delay them to
        // 5950.
        if (before.*code != live_.*code)
            clock->setPeriod(periodOf(live_.*code), nowMs);
    }
    counter_.configure(live_.zones, live_.lineWidthsDm);
}

void RadarUnit::startReportClocks(qint64 nowMs) {
    targetClock_.setPeriod(periodOf(live_.targetPeriodCode), nowMs);
    statisticsClock_.setPeriod(periodOf(live_.statisticsPeriodCode), nowMs);
    heartbeatClock_.setPeriod(periodOf(live_.heartbeatPeriodCode), nowMs);
}

void RadarUnit::restart(qint64 nowMs) {
    live_ = saved_;
    // configure() keeps the counts of unchanged zones, so they are cleared separately; forgetting
    // the people keeps a move made during the pause from counting as a crossing.
    counter_.configure(live_.zones, live_.lineWidthsDm);
    counter_.clearAll();
    counter_.forgetPeople();
    heartbeatNumber_ = 0;
    // The clocks wait for completeBootIfDue(): a restart at 5000 ends with the first call at 7000
    // or later, and the periods run from that call.
    bootEndsMs_ = nowMs + kBootMs;
}

void RadarUnit::completeBootIfDue(qint64 nowMs) {
    if (!bootEndsMs_ || nowMs < *bootEndsMs_)
        return;
    bootEndsMs_.reset();
    outputOn_ = true;
    startReportClocks(nowMs);
}

void RadarUnit::leaveUpgrade(qint64 nowMs, bool imageInstalled) {
    inUpgrade_ = false;
    if (!imageInstalled)
        return;
    restart(nowMs);
    announceNewFirmware_ = true;
}

void RadarUnit::startPlayback(qint64 nowMs) {
    if (playback_)
        playback_->start(nowMs);
}

Transmissions RadarUnit::advance(qint64 nowMs) {
    // Must run before the boot is completed here: it needs bootEndsMs_ to leave out the steps that
    // fall inside the pause.
    stepScene(nowMs);
    completeBootIfDue(nowMs);
    Transmissions out;
    const bool quiet = inUpgrade_ || bootEndsMs_;
    if (!quiet && announceNewFirmware_) {
        announceNewFirmware_ = false;
        out.append({Transmission::Kind::Reply, encodeFrame({address(), command::Ack, {}})});
    }
    const bool reporting = !quiet && outputOn_;
    if (playback_) {
        for (const QByteArray& frame : playback_->advance(nowMs, reporting))
            out.append({Transmission::Kind::Report, frame});
    } else if (reporting) {
        reportDue(nowMs, out);
    }
    return out;
}

void RadarUnit::stepScene(qint64 nowMs) {
    // Catches up in fixed steps, so a late call makes several and the counter sees the positions
    // in between, not just the last.
    while (sceneMs_ + Scene::kStepMs <= nowMs) {
        scene_.step();
        sceneMs_ += Scene::kStepMs;
        // A radar that is restarting or taking firmware does not see anybody.
        if (inUpgrade_ || (bootEndsMs_ && sceneMs_ < *bootEndsMs_))
            continue;
        QVector<TrackPoint> tracks;
        for (const Person& person : scene_.people())
            tracks.append({person.id, person.position});
        counter_.update(tracks);
    }
}

void RadarUnit::reportDue(qint64 nowMs, Transmissions& out) {
    const auto addReports = [&out](const QVector<QByteArray>& frames) {
        for (const QByteArray& frame : frames)
            out.append({Transmission::Kind::Report, frame});
    };
    // One stream number is taken per report, however many frames it is split into, and it wraps
    // from 65535 to 0. The heartbeat number is raised before use, so the first one after a restart
    // is 1.
    if (targetClock_.takeDue(nowMs))
        addReports(
            targetReportFrames(address(), targetStream_++, targetRows(), config_.maxRowsPerFrame));
    if (statisticsClock_.takeDue(nowMs))
        addReports(statisticsReportFrames(address(), statisticsStream_++, counter_.rows(),
                                          config_.maxRowsPerFrame));
    if (heartbeatClock_.takeDue(nowMs))
        addReports({heartbeatFrame(address(), ++heartbeatNumber_)});
}

QVector<TargetRow> RadarUnit::targetRows() const {
    QVector<TargetRow> rows;
    for (const Person& person : scene_.people()) {
        rows.append({quint8(person.id), float(person.velocity.x()), float(person.velocity.y()),
                     float(person.position.x()), float(person.position.y())});
    }
    return rows;
}

} // namespace sim
