/*
 * Turns what a site's connections report into what the gateway publishes. Signals from the
 * connections arrive with a radar index; records are counted, rendered as text and published,
 * while people and zone counts gather in one JSON object per radar. A repeating timer turns the
 * record tallies into a rate and clears them. The constructor makes all the connections, so
 * start() only has to set the clocks and the links going.
 */
#include "gatewayRadars.h"

#include "haDiscovery.h"
#include "mqttGateway.h"
#include "radarConfig.h"
#include "recordLines.h"
#include "siteConnections.h"

#include <QJsonDocument>
#include <QTimer>

namespace {

constexpr int kDiagnosticsMs = 10000;

} // namespace

// One Radar entry is made per radar of the site, and the handlers index that vector directly, so
// an index from the links must lie within the site's radar list. The gateway is held by reference
// and must outlive this object.
GatewayRadars::GatewayRadars(const Site& site, MqttGateway& gateway, int openTimeoutMs,
                             QObject* parent)
    : QObject(parent)
    , gateway(gateway)
    , links(new SiteConnections(site, openTimeoutMs, this))
    , radars(site.radars.size())
    , lines(std::make_unique<JsonRecordLines>())
    , diagnosticsTimer(new QTimer(this)) {
    diagnosticsTimer->setInterval(kDiagnosticsMs);
    connect(diagnosticsTimer, &QTimer::timeout, this, &GatewayRadars::publishDiagnostics);
    // The this-> is needed: a bare gateway would name the constructor's parameter, which the
    // lambda does not capture.
    connect(links, &SiteLinks::onlineChanged, this,
            [this](int radar, bool online) { this->gateway.setAvailable(radar, online); });
    connect(links, &SiteLinks::targetsReported, this, &GatewayRadars::takeTargets);
    connect(links, &SiteLinks::statisticsReported, this, &GatewayRadars::takeStatistics);
    connect(links, &SiteConnections::heartbeatReported, this, &GatewayRadars::takeHeartbeat);
    connect(links, &SiteConnections::radarRead, this, &GatewayRadars::described);
    connect(links, &SiteLinks::logged, this, &GatewayRadars::logged);
}

// Defined here because the unique_ptr needs the complete JsonRecordLines, which the header only
// declares.
GatewayRadars::~GatewayRadars() = default;

void GatewayRadars::start() {
    diagnosticsTimer->start();
    // Must run before the first timeout, since publishDiagnostics() restarts this clock and
    // divides by what it measured.
    sinceDiagnostics.start();
    links->start();
}

int GatewayRadars::linkCount() const {
    return links->linkCount();
}

void GatewayRadars::publishDiagnostics() {
    const double seconds = sinceDiagnostics.restart() / 1000.0;
    for (int index = 0; index < radars.size(); ++index) {
        Radar& radar = radars[index];
        // Rounded to one decimal: 104 records in 10.02 s give 10.379, times ten rounds to 104,
        // published as 10.4.
        const QJsonObject diagnostics{
            {QStringLiteral("reports_per_second"), qRound(radar.reports / seconds * 10) / 10.0}};
        gateway.publishDiagnostics(index,
                                   QJsonDocument(diagnostics).toJson(QJsonDocument::Compact));
        radar.reports = 0;
    }
}

void GatewayRadars::described(int radar, const RadarConfig& config) {
    haDiscovery::RadarDescription description;
    description.firmware = config.firmware;
    for (int zone = 0; zone < RadarConfig::kShapeCount; ++zone) {
        const ConfigShape::Kind kind = config.shapes[size_t(zone)].kind;
        if (kind == ConfigShape::Kind::Area)
            description.areas.append(zone);
        else if (kind == ConfigShape::Kind::Line)
            description.lines.append(zone);
    }
    gateway.describe(radar, description);
}

// Frames of stream 7 with 3 and 2 rows add up to 5, and setPeople(5) comes only when a frame of
// stream 8 arrives. The record itself is published at once, whole report or not.
void GatewayRadars::takeTargets(int index, const TargetRecord& record) {
    Radar& radar = radars[index];
    ++radar.reports;
    // Minus one means no report is being gathered, so the next frame with rows starts afresh
    // without publishing an old sum.
    if (record.rows.isEmpty()) {
        // A report of nobody: the room is empty.
        radar.reportStream = -1;
        radar.reportRows = 0;
        setPeople(index, 0);
    } else {
        // A report split over several frames has one stream number: its people are known once
        // the next report begins.
        const int stream = record.rows.first().streamNum;
        if (stream != radar.reportStream) {
            if (radar.reportStream >= 0)
                setPeople(index, radar.reportRows);
            radar.reportStream = stream;
            radar.reportRows = 0;
        }
        radar.reportRows += record.rows.size();
    }
    const QByteArray& text = lines->lines(record);
    gateway.publishRecord(index, "targets", text.chopped(1));
}

// People starts at -1, so even a first count of 0 passes as a change. Before any statistics the
// count is only stored, and goes out with them.
void GatewayRadars::setPeople(int index, int people) {
    Radar& radar = radars[index];
    if (radar.people == people)
        return;
    radar.people = people;
    radar.counts.insert(QStringLiteral("people"), people);
    publishCounts(index);
}

void GatewayRadars::takeStatistics(int index, const StaticsRecord& record) {
    Radar& radar = radars[index];
    ++radar.reports;
    constexpr quint8 kLine = 1;
    constexpr quint8 kArea = 2;
    // Inserting replaces a key's value, so a zone missing from this report keeps its last counts.
    for (const StaticsRow& row : record.rows) {
        if (row.type == kArea) {
            radar.counts.insert(haDiscovery::areaKey(row.id), qint64(row.cntIn));
        } else if (row.type == kLine) {
            radar.counts.insert(haDiscovery::lineKey(row.id, false), qint64(row.cntIn));
            radar.counts.insert(haDiscovery::lineKey(row.id, true), qint64(row.cntOut));
        }
    }
    // Set before publishCounts(), which publishes nothing while it is false.
    radar.countsKnown = true;
    publishCounts(index);
    const QByteArray& text = lines->lines(record);
    gateway.publishRecord(index, "statistics", text.chopped(1));
}

void GatewayRadars::takeHeartbeat(int index, const BreathRecord& record) {
    ++radars[index].reports;
    const QByteArray& text = lines->lines(record);
    gateway.publishRecord(index, "heartbeat", text.chopped(1));
}

void GatewayRadars::publishCounts(int index) {
    const Radar& radar = radars.at(index);
    // Before the first statistics report the zones' entities would find nothing to read.
    if (radar.countsKnown)
        gateway.publishCounts(index, QJsonDocument(radar.counts).toJson(QJsonDocument::Compact));
}
