#pragma once

#include "ctlCommand.h"
#include "radarConfig.h"

#include <optional>

// report RUN.db -o REPORT.html [--config FILE]: the commissioning report of a run, one
// self-contained HTML file; needs no link. Prints the path written. A missing or bad database or
// configuration file exits 2, a report that cannot be written 1.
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
    std::optional<RadarConfig> config;
};
