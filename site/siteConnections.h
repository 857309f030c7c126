#pragma once

#include "siteFile.h"
#include "siteLinks.h"

#include <QVector>

struct RadarConfig;
class SiteLink;

// Every radar of a site reached at once: one session per link, the radars of a shared link
// taking turns on it. Besides what every SiteLinks tells, it tells each radar's heartbeats and
// the configuration read from it when it came online.
class SiteConnections : public SiteLinks {
    Q_OBJECT
public:
    // A link that has not opened within `openTimeoutMs` is tried again later.
    explicit SiteConnections(const Site& site, int openTimeoutMs = kDefaultOpenTimeoutMs,
                             QObject* parent = nullptr);

    void start() override;
    bool queue(int radar, const QByteArray& frame) override;
    bool isOnline(int radar) const override;
    // Links opened, one for each set of radars that share one.
    int linkCount() const { return links.size(); }

    static constexpr int kDefaultOpenTimeoutMs = 5000;

signals:
    void heartbeatReported(int radar, const BreathRecord& record);
    void radarRead(int radar, const RadarConfig& config);

private:
    void forwardSignals(SiteLink* link);

    QVector<SiteLink*> links;
    QVector<SiteLink*> linkOf; // by radar index
};
