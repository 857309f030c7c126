#pragma once

#include "countSeries.h"
#include "radarConfig.h"
#include "runFacts.h"
#include "walkTest.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

// What a commissioning report tells of one run, read from its run database.

// The counts over time of one area (one series) or one line (逆时针 and 顺时针). A line is shown
// by its crossings during the run, counted from the run's first value on; a fall of the radar's
// running total (the counts cleared, or the radar restarted) counts on from the new value.
struct CountPlot {
    quint16 address = 0;
    int number = 0;
    bool isLine = false;
    QVector<CountPoint> counts;    // an area's count, a line's crossings 逆时针
    QVector<CountPoint> clockwise; // a line's crossings 顺时针; empty for an area
    QVector<qint64> clears;        // when its counts were cleared on command
    QVector<qint64> resets;        // a line's: when its running totals fell back otherwise
    qint64 totalAnticlockwise = 0; // a line's running totals as last reported
    qint64 totalClockwise = 0;
    int changes = 0; // points before any reduction, over both series
};

// The configuration shown, and where it came from.
struct ReportConfig {
    enum class Origin { File, Console, Recorded };
    Origin origin = Origin::Recorded;
    QString fileName; // a file's name, without its directory
    quint16 address = 0;
    QString time; // when a recorded configuration was read
    std::optional<RadarConfig> config;
    QString error; // why a recorded configuration could not be read; empty when it could
};

// The last LINK_HEALTH row.
struct LinkHealthFigures {
    QString time;
    qint64 reports = 0;
    qint64 crcFailures = 0;
    qint64 resyncs = 0;
    qint64 reconnections = 0;
};

struct RunReport {
    QString fileName; // the run database's name, without its directory
    QString start;    // times as the run stores them; empty when the run holds no row
    QString end;
    QList<quint16> addresses;      // every radar the run heard of, ascending
    QList<QString> firmware;       // per address, empty when the run did not record it
    QSet<quint16> firmwareUnknown; // addresses whose recorded configuration does not know it
    QList<ReportConfig> configs;   // the file's, or the last recorded per radar
    QVector<CountPlot> plots;      // by address, then number
    qint64 plotsFirstMs = 0;       // the one time axis of every plot
    qint64 plotsLastMs = 0;
    QVector<WalkTestRecord> walkTests;
    std::optional<LinkHealthFigures> health;
    // A site run's site and radars; their numbers are the run's addresses.
    std::optional<SiteRunRows> site;

    // How the report names the radar of an address: a site run's radar by its name, another
    // run's by its address.
    QString radarName(quint16 address) const;
};

// At most this many points per series in a plot.
constexpr int kMaxPlotPoints = 4000;

// Reads the run database at `path` (checked to be one) into a report; with `shown`, that
// configuration is the one shown instead of the recorded ones. Returns the reason when the file
// cannot be read.
QString readRunReport(const QString& path, const std::optional<ReportConfig>& shown,
                      RunReport* report);
