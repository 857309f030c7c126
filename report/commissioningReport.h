#pragma once

#include "radarConfig.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct RunReport;

// The commissioning report of a run: one self-contained HTML file (inline CSS and SVG, nothing
// loaded from elsewhere) with the radar, its configuration with a picture of its areas and lines,
// the counts over time, the walk tests, the link's health and the run's start and end, in
// Chinese and with the numbers as the console shows them.

// The page of a report, rendered through its template; every text from the run or a file is
// escaped.
QByteArray commissioningReportHtml(const RunReport& report);

struct ReportWriting {
    enum class Outcome { Written, BadInput, WriteFailed };
    Outcome outcome = Outcome::Written;
    QString error; // one line, empty when written
};

// Reads the run database `database` and writes its report to `output`, whole or not at all. With
// `config`, that configuration is shown (named by `configSource`), else the last one the run
// recorded for each radar.
ReportWriting writeCommissioningReport(const QString& database, const QString& output,
                                       const std::optional<RadarConfig>& config = std::nullopt,
                                       const QString& configSource = QString());
