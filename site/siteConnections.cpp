/*
 * Groups a site's radars by the link that reaches them and builds one SiteLink for each group, so
 * that a shared connection is opened once. The constructor only builds and wires the links;
 * start() opens them. From then on calls go down through linkOf by the radar's index in the site,
 * and signals come up already carrying that index, so they are passed on unchanged.
 */
#include "siteConnections.h"

#include "siteLink.h"

#include <QMap>

SiteConnections::SiteConnections(const Site& site, int openTimeoutMs, QObject* parent)
    : SiteLinks(parent)
    , linkOf(site.radars.size(), nullptr) {
    // Radars whose links are one share its connection; the links in the order of their first
    // radar.
    QMap<QString, int> linkIndex;
    // With radars 0 and 2 on one serial port and radar 1 on another, this becomes {{0, 2}, {1}}
    // and linkOf ends as {A, B, A}.
    QVector<QVector<SiteLink::Member>> members;
    // These point into `site`, so they hold only while the constructor runs.
    QVector<const SiteRadar*> firstRadars;
    for (int index = 0; index < site.radars.size(); ++index) {
        const SiteRadar& radar = site.radars.at(index);
        const QString key = linkKey(radar.url);
        if (!linkIndex.contains(key)) {
            linkIndex.insert(key, members.size());
            members.append(QVector<SiteLink::Member>());
            firstRadars.append(&radar);
        }
        members[linkIndex.value(key)].append({index, radar.address});
    }
    for (int group = 0; group < members.size(); ++group) {
        const SiteRadar& first = *firstRadars.at(group);
        auto* link = new SiteLink(first.url, first.link, members.at(group), openTimeoutMs, this);
        forwardSignals(link);
        links.append(link);
        for (const SiteLink::Member& member : members.at(group))
            linkOf[member.radar] = link;
    }
}

void SiteConnections::forwardSignals(SiteLink* link) {
    connect(link, &SiteLink::onlineChanged, this, &SiteLinks::onlineChanged);
    connect(link, &SiteLink::targetsReported, this, &SiteLinks::targetsReported);
    connect(link, &SiteLink::statisticsReported, this, &SiteLinks::statisticsReported);
    connect(link, &SiteLink::shapeReported, this, &SiteLinks::shapeReported);
    connect(link, &SiteLink::commandAnswered, this, &SiteLinks::commandAnswered);
    connect(link, &SiteLink::commandGivenUp, this, &SiteLinks::commandGivenUp);
    connect(link, &SiteLink::logged, this, &SiteLinks::logged);
    connect(link, &SiteLink::heartbeatReported, this, &SiteConnections::heartbeatReported);
    connect(link, &SiteLink::radarRead, this, &SiteConnections::radarRead);
}

void SiteConnections::start() {
    for (SiteLink* link : qAsConst(links))
        link->start();
}

bool SiteConnections::queue(int radar, const QByteArray& frame) {
    // The range check comes first because at() needs a valid index. The link itself answers false
    // while it is not open or when the frame is empty.
    return radar >= 0 && radar < linkOf.size() && linkOf.at(radar)->queue(radar, frame);
}

bool SiteConnections::isOnline(int radar) const {
    return radar >= 0 && radar < linkOf.size() && linkOf.at(radar)->isOnline(radar);
}
