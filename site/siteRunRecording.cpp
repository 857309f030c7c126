/*
 * Hands what a site's links report to a database worker on the writer's thread. The constructor
 * queues the site's rows before connectTo() can bring in a report. After that, targets, statistics
 * and heartbeats go on under the radar's number, while shapes and configurations pass through that
 * radar's ConfigAssembly, which decides whether a new configuration row is due. Records take the
 * queued way through toWriter(), which the finished flag shuts for good.
 */
#include "siteRunRecording.h"

#include "mySql.h"
#include "runFacts.h"
#include "siteConnections.h"

#include <QDateTime>

SiteRunRows siteRunRows(const Site& site) {
    SiteRunRows rows;
    rows.name = site.name;
    rows.file = site.path;
    if (site.plan)
        rows.plan = SiteRunRows::Plan{site.plan->imagePath, site.plan->metresPerPixel,
                                      site.plan->originPixel};
    for (int i = 0; i < site.radars.size(); ++i) {
        const SiteRadar& radar = site.radars[i];
        // The index is the number recordNumbered() later puts into the records; the link address
        // is only kept beside it. Two radars with address 1 on two links become 0 and 1.
        rows.radars.append({i, radar.name, radar.link, quint16(radar.address), radar.pose.x,
                            radar.pose.y, radar.pose.headingDeg, radar.pose.mirror});
    }
    return rows;
}

SiteRunRecording::SiteRunRecording(const Site& site, const QString& runFile, QObject* parent)
    : QObject(parent)
    , writer(new mySqlThread(QStringLiteral("wr"), runFile, this)) {
    registerMorvikMetaTypes();
    registerRunFactTypes();
    for (int i = 0; i < site.radars.size(); ++i)
        configs.append(ConfigAssembly(i));
    writer->start();
    writer->initSql();
    const SiteRunRows rows = siteRunRows(site);
    toWriter([rows](mySqlite* worker) { worker->recordSite(rows); });
}

SiteRunRecording::~SiteRunRecording() {
    finish();
}

void SiteRunRecording::connectTo(const SiteLinks& links) {
    connect(&links, &SiteLinks::targetsReported, this, &SiteRunRecording::recordTargets);
    connect(&links, &SiteLinks::statisticsReported, this, &SiteRunRecording::recordStatistics);
    connect(&links, &SiteLinks::shapeReported, this, &SiteRunRecording::recordShape);
    // Null when the links are not a SiteConnections: then neither heartbeats nor read
    // configurations are connected.
    if (const auto* connections = qobject_cast<const SiteConnections*>(&links)) {
        connect(connections, &SiteConnections::heartbeatReported, this,
                &SiteRunRecording::recordHeartbeat);
        connect(connections, &SiteConnections::radarRead, this, &SiteRunRecording::recordRead);
    }
}

template <typename Write> void SiteRunRecording::toWriter(Write write) {
    if (finished)
        return;
    // With the worker as context the call runs on the worker's thread, in the order queued. It
    // runs after this method has returned, so `write` must own what it captures.
    mySqlite* worker = writer->worker();
    QMetaObject::invokeMethod(
        worker, [worker, write] { write(worker); }, Qt::QueuedConnection);
}

bool SiteRunRecording::knowsRadar(int radar) const {
    return radar >= 0 && radar < configs.size();
}

// The record is a copy: its address becomes the radar's number in the run.
template <typename Record>
void SiteRunRecording::recordNumbered(int radar, Record record,
                                      void (mySqlite::*insert)(const Record&)) {
    if (!knowsRadar(radar))
        return;
    record.address = quint16(radar);
    toWriter([record, insert](mySqlite* worker) { (worker->*insert)(record); });
}

void SiteRunRecording::recordTargets(int radar, const TargetRecord& record) {
    recordNumbered(radar, record, &mySqlite::insertTarData);
}

void SiteRunRecording::recordStatistics(int radar, const StaticsRecord& record) {
    recordNumbered(radar, record, &mySqlite::insertStaData);
}

void SiteRunRecording::recordHeartbeat(int radar, const BreathRecord& record) {
    recordNumbered(radar, record, &mySqlite::insertBreath);
}

void SiteRunRecording::recordShape(int radar, const AreaLineRecord& record) {
    // The range check comes first because it guards the index into configs.
    if (knowsRadar(radar) && configs[radar].takeShape(record))
        recordConfig(radar);
}

void SiteRunRecording::recordRead(int radar, const RadarConfig& config) {
    if (knowsRadar(radar) && configs[radar].takeConfig(config))
        recordConfig(radar);
}

void SiteRunRecording::recordConfig(int radar) {
    // Time and JSON are taken here, on the caller's thread: the row tells when the configuration
    // changed, not when the writer got to it, and configs is never read from the writer's thread.
    const RadarConfigRow row{runTableTime(QDateTime::currentDateTime()), quint16(radar),
                             configJson(configs[radar].withUnknownFields())};
    toWriter([row](mySqlite* worker) { worker->recordRadarConfig(row); });
}

QString SiteRunRecording::committedRunFile() {
    if (finished)
        return QString();
    // Filled in before the blocking call returns. Records queued earlier are handled first, so the
    // commit covers them. Called on the writer's own thread, this would deadlock.
    QString file;
    // Waited for: the writer answers within its busy time-out even while a reader holds the file.
    QMetaObject::invokeMethod(writer->worker(), &mySqlite::commitForReader,
                              Qt::BlockingQueuedConnection, &file);
    return file;
}

void SiteRunRecording::finish() {
    if (finished)
        return;
    // Queued before the flag is set, since toWriter() drops everything afterwards.
    toWriter([](mySqlite* worker) { worker->close(); });
    finished = true;
    writer->finish();
}
