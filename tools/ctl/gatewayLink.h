#pragma once

#include "linkUrl.h"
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
class RadarSession;
class QTimer;
class UrlLink;

// One link of a site in the gateway, with the radars it reaches: opened, and opened again after
// a failure or a silence, on its own, so that a dead link never holds up the others. Each
// radar's records go to the gateway under its name; a radar is available while it reports, and
// no longer within a few seconds of its last report or at once when its link fails. When a radar
// becomes available its version and zones are read, so that the gateway can describe it.
class GatewayLink : public QObject {
    Q_OBJECT
public:
    // A radar of the link: its index in the gateway and its address on the link.
    struct Member {
        int radar = 0;
        int address = 1;
    };

    GatewayLink(const LinkUrl& url, const QString& urlText, const QVector<Member>& members,
                MqttGateway& gateway, int openTimeoutMs, QObject* parent = nullptr);
    ~GatewayLink() override;

    void start();

signals:
    // A line for the log: the link failed, was opened again, a radar could not be read.
    void logged(QString line);

private:
    struct Radar {
        Member member;
        bool online = false;
        QElapsedTimer sinceReport; // invalid before the first report
        int reports = 0;           // since the last diagnostics
        // The target report being gathered over its frames, and the people of the last whole one.
        int reportStream = -1;
        int reportRows = 0;
        int people = -1;
        QJsonObject counts;
        bool countsKnown = false; // a statistics report has come
    };

    void open();
    void tearDown();
    void failed(const QString& reason);
    void onOpened();
    void startOutput();
    void check();
    void publishDiagnostics();
    void readNext();
    void described(Radar& radar, const RadarConfig& config);
    Radar* radarAt(quint16 address);
    void heard(Radar& radar);
    void takeTargetRows(const TargetRecord& record);
    void takeWholeReport(const TargetRecord& record);
    void takeStatistics(const StaticsRecord& record);
    void takeHeartbeat(const BreathRecord& record);
    void setPeople(Radar& radar, int people);
    void publishCounts(const Radar& radar);
    void setOnline(Radar& radar, bool online);

    const LinkUrl url;
    const QString urlText;
    MqttGateway& gateway;
    const int openTimeoutMs;
    QVector<Radar> radars;
    std::unique_ptr<JsonRecordLines> lines;
    UrlLink* link = nullptr;
    RadarSession* session = nullptr;
    bool open_ = false;
    int reopenDelayMs;
    QTimer* reopenTimer;
    QTimer* checkTimer;
    QTimer* diagnosticsTimer;
    QElapsedTimer sinceDiagnostics;
    QElapsedTimer sinceOpened;
    int checks = 0;
    QVector<int> toRead; // indexes into radars, whose configuration is read in turn
    bool reading = false;
};
