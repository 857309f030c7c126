#pragma once

#include <QObject>

class ConfigTracker;
class RadarSession;
class RunHealth;
class mySqlite;

// Records in the run database what a run knows besides its reports: each radar's configuration
// as its answers tell it (RADAR_CONFIG), the run's link health (LINK_HEALTH) and each clearing of
// counts the radar confirmed (COUNT_CLEAR). Its client tells the health which link is current,
// counts the reconnections and finishes it at the end of the run, before the writer closes the
// file.
class RunFactsRecording : public QObject {
    Q_OBJECT
public:
    RunFactsRecording(const RadarSession& session, mySqlite* writer, QObject* parent = nullptr);

    ConfigTracker& configs() const { return *configs_; }
    RunHealth& health() const { return *health_; }

private:
    ConfigTracker* configs_;
    RunHealth* health_;
};
