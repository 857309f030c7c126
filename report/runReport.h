#pragma once

#include "countSeries.h"
#include "radarConfig.h"
#include "walkTest.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

// What a commissioning report tells of one run, read from its run database.

// The counts over time of one area (one series) or one line (逆时针 and 顺时针).
struct CountPlot {
    quint16 address = 0;
    int number = 0;
    bool isLine = false;
    QVector<CountPoint> counts;    // an area's count, a line's 逆时针
    QVector<CountPoint> clockwise; // a line's 顺时针; empty for an area
    int changes = 0;               // points before any reduction, over both series
};

// The configuration shown, and where it came from.
struct ReportConfig {
    QString source; // "配置文件 site.json", "雷达 1 于 2026-… 读取", ...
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
    QVector<WalkTestRecord> walkTests;
    std::optional<LinkHealthFigures> health;
};

// At most this many points per series in a plot.
constexpr int kMaxPlotPoints = 4000;

// Reads the run database at `path` (checked to be one) into a report; with `config`, that
// configuration is the one shown, named by `configSource`. Returns the reason when the file
// cannot be read.
QString readRunReport(const QString& path, const std::optional<RadarConfig>& config,
                      const QString& configSource, RunReport* report);
