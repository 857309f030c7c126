#pragma once

#include "fleetResult.h"

#include <QList>
#include <QObject>
#include <QStringList>

struct CtlCommandEntry;
struct CtlOptions;
class FleetLink;

// morvik-ctl --site SITE.json [--only NAME,...] COMMAND: the command on each radar of a site. The
// site file and every radar's words are checked before any link opens; then the links open side
// by side, the radars of one link take their turns on it, and once all are done the result is
// printed, one row per radar in the site's order: a table, or JSON lines with --json. The exit
// code is the worst of the radars': 3 over 2 over 1 over 0.
class FleetRunner : public QObject {
    Q_OBJECT
public:
    explicit FleetRunner(QObject* parent = nullptr);

    // The exit code when nothing is to run (a usage error or a bad file), else -1: the event loop
    // runs the commands and exits with the worst code.
    int begin(const CtlOptions& options, const CtlCommandEntry& entry);
    void interrupt();

private:
    QString prepare(const CtlOptions& options, const CtlCommandEntry& entry);
    void collect(const FleetResult& result);
    void linkFinished();
    void printResults() const;

    QString commandName;
    bool json = false;
    QStringList order; // the radars' names in the site's order
    QList<FleetLink*> links;
    QList<FleetResult> results;
    int linksRunning = 0;
    bool interrupted = false;
};
