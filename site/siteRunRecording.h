#pragma once

#include "configAssembly.h"
#include "morvik_records.h"
#include "runFacts.h"
#include "siteFile.h"

#include <QObject>
#include <QString>
#include <QVector>

class mySqlThread;
class mySqlite;
class SiteLinks;

// Records a site run into one run file as the console records its runs, each radar under its
// number in the site (its ADDRESS in the run's tables), so that radars with one address on
// different links stay apart: every radar's target and statistics reports, and what it told of
// its areas and lines as its configuration (RADAR_CONFIG); from SiteConnections besides, its
// heartbeats and the configuration read from it when it came online; and the site with its radars
// as the run began (SITE, SITE_RADAR). The writer works on a thread of its own; the records reach
// it by value through queued calls. Lives on the thread of the SiteLinks it is connected to. A
// report of the run so far is writeCommissioningReport() of committedRunFile().
class SiteRunRecording : public QObject {
    Q_OBJECT
public:
    SiteRunRecording(const Site& site, const QString& runFile, QObject* parent = nullptr);
    ~SiteRunRecording() override;

    // Records what the links tell of every radar of the site: what every SiteLinks tells, and
    // what SiteConnections tells besides.
    void connectTo(const SiteLinks& links);
    // Commits what the writer holds and returns the file it records into now (a run goes on in a
    // new file when one is full), for a report of the run so far; empty once finished.
    QString committedRunFile();
    // Commits and closes the file and ends the writer; later records are not recorded.
    void finish();

public slots:
    void recordTargets(int radar, const TargetRecord& record);
    void recordStatistics(int radar, const StaticsRecord& record);
    void recordShape(int radar, const AreaLineRecord& record);
    void recordHeartbeat(int radar, const BreathRecord& record);
    void recordRead(int radar, const RadarConfig& config);

private:
    bool knowsRadar(int radar) const;
    void recordConfig(int radar);
    // Runs `write` on the writer's thread, after everything handed to it before.
    template <typename Write> void toWriter(Write write);
    template <typename Record>
    void recordNumbered(int radar, Record record, void (mySqlite::*insert)(const Record&));

    mySqlThread* writer;
    QVector<ConfigAssembly> configs; // per radar, in the site's order
    bool finished = false;
};

// The SITE and SITE_RADAR rows of a site.
SiteRunRows siteRunRows(const Site& site);
