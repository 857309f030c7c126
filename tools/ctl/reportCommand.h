#pragma once

#include "commissioningReport.h"
#include "ctlCommand.h"

// report RUN.db -o REPORT.html [--config FILE] [--language zh|en] [--site-name NAME]
// [--customer NAME] [--engineer NAME]: the commissioning report of a run, one self-contained HTML
// file, in the system's language unless told; needs no link. Prints the path written. A missing
// or bad database or configuration file exits 2, a report that cannot be written 1.
class ReportCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    bool needsLink() const override { return false; }
    void start(CtlContext& context) override;

private:
    QString database;
    QString output;
    QString configPath;
    ReportOptions options;
};
