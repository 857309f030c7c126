#pragma once

#include "morvik_records.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class JsonRecordLines;
class MqttGateway;
struct RadarConfig;
struct Site;
class SiteConnections;
class QTimer;

// Every radar of a site in the gateway, reached over the site's connections: each radar's
// records go to the gateway under its name, a radar is available while it reports, and once it
// has been read on coming online the gateway describes it with its version and zones.
class GatewayRadars : public QObject {
    Q_OBJECT
public:
    GatewayRadars(const Site& site, MqttGateway& gateway, int openTimeoutMs,
                  QObject* parent = nullptr);
    ~GatewayRadars() override;

    void start();
    int linkCount() const;

signals:
    // A line for the log: a link failed, was opened again, a radar could not be read.
    void logged(const QString& line);

private:
    struct Radar {
        int reports = 0; // since the last diagnostics
        // The target report being gathered over its frames, and the people of the last whole one.
        int reportStream = -1;
        int reportRows = 0;
        int people = -1;
        QJsonObject counts;
        bool countsKnown = false; // a statistics report has come
    };

    void publishDiagnostics();
    void described(int radar, const RadarConfig& config);
    void takeTargets(int radar, const TargetRecord& record);
    void takeStatistics(int radar, const StaticsRecord& record);
    void takeHeartbeat(int radar, const BreathRecord& record);
    void setPeople(int radar, int people);
    void publishCounts(int radar);

    MqttGateway& gateway;
    SiteConnections* links;
    QVector<Radar> radars;
    std::unique_ptr<JsonRecordLines> lines;
    QTimer* diagnosticsTimer;
    QElapsedTimer sinceDiagnostics;
};
