#pragma once

#include "languageNames.h"
#include "runReport.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The commissioning report of a run: one self-contained HTML file (inline CSS and SVG, nothing
// loaded from elsewhere) with the radar, its configuration with a picture of its areas and lines,
// the counts over time, the walk tests, the link's health and the run's start and end, in
// Chinese or English and with the numbers as the console shows them.

// What a report is asked for besides its run.
struct ReportOptions {
    Language language = Language::Chinese;
    // Shown instead of the configurations the run recorded (its origin File or Console).
    std::optional<ReportConfig> config;
    // Who and where, each shown when given.
    QString site;
    QString customer;
    QString engineer;
};

// The page of a report, rendered through its template; every text from the run, a file or the
// options is escaped.
QByteArray commissioningReportHtml(const RunReport& report, const ReportOptions& options);

struct ReportWriting {
    enum class Outcome { Written, BadInput, WriteFailed };
    Outcome outcome = Outcome::Written;
    QString error; // one line, empty when written
};

// Reads the run database `database` and writes its report to `output`, whole or not at all.
// Without a configuration in the options, the last one the run recorded for each radar is shown.
ReportWriting writeCommissioningReport(const QString& database, const QString& output,
                                       const ReportOptions& options = ReportOptions());
