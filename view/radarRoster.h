#pragma once

#include <QVector>
#include <QtGlobal>

// The radars that report on the link, in the order they were first heard, with their reports per
// second. Several radars may share one link (an RS-485 bus, a gateway): once more than one is
// heard the view names each target's radar and shows the chosen radar's table and counts.
//
// The CRC does not cover the address field, so a link that corrupts frames brings reports from
// radars that do not exist. An address counts as heard only after a few reports, and is forgotten
// after a long silence, so that such a frame neither makes the link look shared nor keeps memory.
class RadarRoster {
public:
    static constexpr int kReportsToBeHeard = 3;
    static constexpr qint64 kSampleMs = 1000;

    struct Radar {
        quint16 address = 0;
        double reportsPerSecond = 0; // over the last whole sample, 0 before the first
    };
    struct Passage {
        QVector<quint16> forgotten; // addresses silent for longer than the limit
        bool heardChanged = false;  // a heard radar was forgotten
        bool sampled = false;       // the rates are new
    };

    // A report (targets, statistics or a heartbeat) from the address; true when it makes the
    // address a heard radar.
    bool noteReport(quint16 address);
    // Time passes on the display's clock: the rates are taken every kSampleMs, and an address
    // silent for longer than silenceLimitMs is forgotten.
    Passage advance(qint64 ms, qint64 silenceLimitMs);
    // A new link: every address must be heard again, while its silence goes on counting.
    void restart();

    // The radars heard, in the order they were first heard.
    QVector<Radar> heard() const;
    // More than one radar is heard: the view tells them apart.
    bool isShared() const;
    // Whether the view shows the address's table and counts when `chosen` is the radar commanded:
    // every report while one radar is heard, the chosen radar's only while several are.
    bool shows(quint16 address, int chosen) const { return !isShared() || address == chosen; }

private:
    struct Entry {
        quint16 address = 0;
        qint64 reports = 0;          // since first heard, up to kReportsToBeHeard
        qint64 reportsInSample = 0;  // since the last sample
        double reportsPerSecond = 0; // at the last sample
        qint64 silentMs = 0;
        bool isHeard() const { return reports >= kReportsToBeHeard; }
    };

    QVector<Entry> entries_;
    qint64 sinceSampleMs_ = 0;
};
