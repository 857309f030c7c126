#include "gatewayLink.h"

#include "anlyMorvikData.h"
#include "haDiscovery.h"
#include "morvik_protocol.h"
#include "mqttGateway.h"
#include "radarConfigurator.h"
#include "radarSession.h"
#include "recordLines.h"
#include "urlLink.h"

#include <QJsonDocument>
#include <QTimer>

namespace {

// A radar reports its targets ten times a second and its statistics every second unless told
// otherwise: five silent seconds mean it is gone. The check runs every second, so that it is
// offline within six.
constexpr int kSilenceMs = 5000;
constexpr int kCheckMs = 1000;
// A link whose radars have all been silent this long is opened afresh: a connection can die
// without either end being told.
constexpr int kDeadLinkMs = 15000;
// A silent radar on an open link is asked to report every few checks: a setting session may
// have left its output off.
constexpr int kAskSilentEveryChecks = 5;
// Opening again after a failure: 1 s, twice as long each time, at most 10 s.
constexpr int kFirstReopenMs = 1000;
constexpr int kLongestReopenMs = 10000;
constexpr int kDiagnosticsMs = 10000;

} // namespace

GatewayLink::GatewayLink(const LinkUrl& url, const QString& urlText, const QVector<Member>& members,
                         MqttGateway& gateway, int openTimeoutMs, QObject* parent)
    : QObject(parent)
    , url(url)
    , urlText(urlText)
    , gateway(gateway)
    , openTimeoutMs(openTimeoutMs)
    , lines(std::make_unique<JsonRecordLines>())
    , reopenDelayMs(kFirstReopenMs)
    , reopenTimer(new QTimer(this))
    , checkTimer(new QTimer(this))
    , diagnosticsTimer(new QTimer(this)) {
    for (const Member& member : members) {
        Radar radar;
        radar.member = member;
        radars.append(radar);
    }
    reopenTimer->setSingleShot(true);
    connect(reopenTimer, &QTimer::timeout, this, &GatewayLink::open);
    checkTimer->setInterval(kCheckMs);
    connect(checkTimer, &QTimer::timeout, this, &GatewayLink::check);
    diagnosticsTimer->setInterval(kDiagnosticsMs);
    connect(diagnosticsTimer, &QTimer::timeout, this, &GatewayLink::publishDiagnostics);
}

GatewayLink::~GatewayLink() {
    tearDown();
}

void GatewayLink::start() {
    checkTimer->start();
    diagnosticsTimer->start();
    sinceDiagnostics.start();
    open();
}

void GatewayLink::open() {
    tearDown();
    link = new UrlLink(url, radars.first().member.address, this);
    session = new RadarSession(*link, this);
    // Nothing here takes the statistics the decoder keeps for a view: it would keep them all.
    connect(session->decoder(), &processMorvikData::staticsRcvAll, session,
            [decoder = session->decoder()](const StaticsRecord& record) {
                decoder->takeStatics(record.address);
            });
    const processMorvikData* decoder = session->decoder();
    connect(decoder, &processMorvikData::targetRowsDecoded, this, &GatewayLink::takeTargetRows);
    connect(decoder, &processMorvikData::targetRcvAll, this, &GatewayLink::takeWholeReport);
    connect(decoder, &processMorvikData::staticsRowsDecoded, this, &GatewayLink::takeStatistics);
    connect(decoder, &processMorvikData::breath, this, &GatewayLink::takeHeartbeat);
    useLinkIn(*link, *session);
    connect(link, &UrlLink::opened, this, &GatewayLink::onOpened);
    connect(link, &UrlLink::failed, this, &GatewayLink::failed);
    connect(link, &UrlLink::lost, this, &GatewayLink::failed);
    connect(link, &UrlLink::reconnected, this, [this] {
        emit logged(urlText + QStringLiteral(": connected again"));
        startOutput();
    });
    session->start();
    link->open(openTimeoutMs);
}

void GatewayLink::tearDown() {
    open_ = false;
    reading = false;
    toRead.clear();
    // The session lets go of the link before the link goes.
    delete session;
    session = nullptr;
    delete link;
    link = nullptr;
}

void GatewayLink::failed(const QString& reason) {
    const bool wasOpen = open_;
    open_ = false;
    for (Radar& radar : radars)
        setOnline(radar, false);
    emit logged(QStringLiteral("%1: %2; opening it again in %3 s")
                    .arg(urlText, reason)
                    .arg(reopenDelayMs / 1000.0));
    // Not from within the link's own signal: the link goes when the timer fires.
    reopenTimer->start(wasOpen ? kFirstReopenMs : reopenDelayMs);
    reopenDelayMs = wasOpen ? kFirstReopenMs : qMin(reopenDelayMs * 2, kLongestReopenMs);
}

void GatewayLink::onOpened() {
    open_ = true;
    reopenDelayMs = kFirstReopenMs;
    sinceOpened.start();
    emit logged(urlText + QStringLiteral(": open"));
    startOutput();
}

void GatewayLink::startOutput() {
    for (const Radar& radar : qAsConst(radars))
        session->queue(morvik_Protocol::frame_startOutput(radar.member.address));
}

void GatewayLink::check() {
    ++checks;
    bool anyHeard = false;
    for (Radar& radar : radars) {
        const bool reporting =
            open_ && radar.sinceReport.isValid() && radar.sinceReport.elapsed() < kSilenceMs;
        setOnline(radar, reporting);
        anyHeard =
            anyHeard || (radar.sinceReport.isValid() && radar.sinceReport.elapsed() < kDeadLinkMs);
        if (open_ && !reporting && !reading && checks % kAskSilentEveryChecks == 0)
            session->queue(morvik_Protocol::frame_startOutput(radar.member.address));
    }
    if (open_ && !anyHeard && !reading && sinceOpened.elapsed() >= kDeadLinkMs)
        failed(QStringLiteral("no radar has reported for %1 s").arg(kDeadLinkMs / 1000));
}

void GatewayLink::publishDiagnostics() {
    const double seconds = sinceDiagnostics.restart() / 1000.0;
    for (Radar& radar : radars) {
        const QJsonObject diagnostics{
            {QStringLiteral("reports_per_second"), qRound(radar.reports / seconds * 10) / 10.0}};
        gateway.publishDiagnostics(radar.member.radar,
                                   QJsonDocument(diagnostics).toJson(QJsonDocument::Compact));
        radar.reports = 0;
    }
}

GatewayLink::Radar* GatewayLink::radarAt(quint16 address) {
    for (Radar& radar : radars) {
        if (radar.member.address == address)
            return &radar;
    }
    return nullptr;
}

void GatewayLink::heard(Radar& radar) {
    radar.sinceReport.start();
    ++radar.reports;
    if (!radar.online && open_)
        setOnline(radar, true);
}

void GatewayLink::setOnline(Radar& radar, bool online) {
    if (radar.online == online)
        return;
    radar.online = online;
    gateway.setAvailable(radar.member.radar, online);
    if (!online)
        return;
    // Its version and zones, which may have changed while it was away.
    toRead.append(int(&radar - radars.data()));
    if (!reading)
        readNext();
}

void GatewayLink::readNext() {
    if (toRead.isEmpty() || !open_ || !link->protocol())
        return;
    Radar& radar = radars[toRead.takeFirst()];
    reading = true;
    auto* configurator =
        new RadarConfigurator(*session, *link->protocol(), radar.member.address, session);
    const int index = int(&radar - radars.data());
    const auto next = [this, configurator] {
        configurator->deleteLater();
        reading = false;
        // The read stops the radar's output.
        startOutput();
        readNext();
    };
    connect(configurator, &RadarConfigurator::readFinished, this,
            [this, index, next](const RadarConfig& config) {
                described(radars[index], config);
                next();
            });
    connect(configurator, &RadarConfigurator::failed, this,
            [this, index, next](const QString& reason) {
                emit logged(QStringLiteral("%1, address %2: %3")
                                .arg(urlText)
                                .arg(radars[index].member.address)
                                .arg(reason));
                next();
            });
    configurator->read(false);
}

void GatewayLink::described(Radar& radar, const RadarConfig& config) {
    haDiscovery::RadarDescription description;
    description.firmware = config.firmware;
    for (int zone = 0; zone < RadarConfig::kShapeCount; ++zone) {
        const ConfigShape::Kind kind = config.shapes[size_t(zone)].kind;
        if (kind == ConfigShape::Kind::Area)
            description.areas.append(zone);
        else if (kind == ConfigShape::Kind::Line)
            description.lines.append(zone);
    }
    gateway.describe(radar.member.radar, description);
}

void GatewayLink::takeTargetRows(const TargetRecord& record) {
    Radar* radar = radarAt(record.address);
    if (!radar)
        return;
    heard(*radar);
    // A report split over several frames has one stream number: its people are known once the
    // next report begins.
    const int stream = record.rows.first().streamNum;
    if (stream != radar->reportStream) {
        if (radar->reportStream >= 0)
            setPeople(*radar, radar->reportRows);
        radar->reportStream = stream;
        radar->reportRows = 0;
    }
    radar->reportRows += record.rows.size();
    const QByteArray& text = lines->lines(record);
    gateway.publishRecord(radar->member.radar, "targets", text.chopped(1));
}

void GatewayLink::takeWholeReport(const TargetRecord& record) {
    // A report of nobody has no rows to decode, but tells that the room is empty.
    if (!record.rows.isEmpty())
        return;
    Radar* radar = radarAt(record.address);
    if (!radar)
        return;
    heard(*radar);
    radar->reportStream = -1;
    radar->reportRows = 0;
    setPeople(*radar, 0);
    const QByteArray& text = lines->lines(record);
    gateway.publishRecord(radar->member.radar, "targets", text.chopped(1));
}

void GatewayLink::setPeople(Radar& radar, int people) {
    if (radar.people == people)
        return;
    radar.people = people;
    radar.counts.insert(QStringLiteral("people"), people);
    publishCounts(radar);
}

void GatewayLink::takeStatistics(const StaticsRecord& record) {
    Radar* radar = radarAt(record.address);
    if (!radar)
        return;
    heard(*radar);
    constexpr quint8 kLine = 1;
    constexpr quint8 kArea = 2;
    for (const StaticsRow& row : record.rows) {
        if (row.type == kArea) {
            radar->counts.insert(haDiscovery::areaKey(row.id), qint64(row.cntIn));
        } else if (row.type == kLine) {
            radar->counts.insert(haDiscovery::lineKey(row.id, false), qint64(row.cntIn));
            radar->counts.insert(haDiscovery::lineKey(row.id, true), qint64(row.cntOut));
        }
    }
    radar->countsKnown = true;
    publishCounts(*radar);
    const QByteArray& text = lines->lines(record);
    gateway.publishRecord(radar->member.radar, "statistics", text.chopped(1));
}

void GatewayLink::takeHeartbeat(const BreathRecord& record) {
    Radar* radar = radarAt(record.address);
    if (!radar)
        return;
    heard(*radar);
    const QByteArray& text = lines->lines(record);
    gateway.publishRecord(radar->member.radar, "heartbeat", text.chopped(1));
}

void GatewayLink::publishCounts(const Radar& radar) {
    // Before the first statistics report the zones' entities would find nothing to read.
    if (radar.countsKnown)
        gateway.publishCounts(radar.member.radar,
                              QJsonDocument(radar.counts).toJson(QJsonDocument::Compact));
}
