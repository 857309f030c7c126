/*
 * Connects the sources of a run's facts to the database writer by signals alone: configuration
 * changes, link health rows and count clearings. The sources are created with this object as
 * parent; the writer stays the caller's.
 */
#include "runFactsRecording.h"

#include "configTracker.h"
#include "countClearing.h"
#include "mySql.h"
#include "radarSession.h"
#include "runHealth.h"

RunFactsRecording::RunFactsRecording(const RadarSession& session, mySqlite* writer, QObject* parent)
    : QObject(parent)
    , configs_(new ConfigTracker(this))
    , health_(new RunHealth(this)) {
    configs_->follow(session);
    health_->countReportsOf(session.decoder());
    connect(configs_, &ConfigTracker::changed, writer, &mySqlite::recordRadarConfig);
    connect(health_, &RunHealth::changed, writer, &mySqlite::recordLinkHealth);
    connect(new CountClearing(*session.scheduler(), this), &CountClearing::cleared, writer,
            &mySqlite::insertCountClear);
}
