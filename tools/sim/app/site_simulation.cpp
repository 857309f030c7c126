/*
 * Turns a site description into one set of simulator options for each distinct link. The room is
 * worked out first, because the one walk shared by all links is built from it; then the radars are
 * taken in order and grouped by link key, and each new key gets its options from the console's URL
 * with the roles reversed. A failure at any step ends the whole job with an empty result and the
 * reason in the error text.
 */
#include "site_simulation.h"

#include "linkUrl.h"
#include "siteFile.h"

#include <QHash>
#include <QImageReader>
#include <QPolygonF>
#include <QtMath>

#include <memory>

namespace sim {
namespace {

// People need room for a stroll within the walls and for the doors.
constexpr double kSmallestRoomMetres = 2.0;
// Points on the edge of a view for its bounding box; the bounding box of a sector's chord
// polygon is within a few centimetres of the arc's.
constexpr int kArcPoints = 64;

std::optional<QRectF> planExtent(const SitePlan& plan, QString& error) {
    const QSize size = QImageReader(plan.imagePath).size();
    if (!size.isValid()) {
        error = QStringLiteral("plan.image: cannot read the size of %1").arg(plan.imagePath);
        return std::nullopt;
    }
    // Image rows run down, the site's y up.
    const double scale = plan.metresPerPixel;
    // The first corner takes the bottom row, so width and height come out positive. For an 800 by
    // 600 image at 0.05 m per pixel with its origin at pixel (100, 500), x runs from -5 to 35 and
    // y from -5 to 25, a room of 40 m by 30 m.
    const QPointF origin = plan.originPixel;
    return QRectF(QPointF(-origin.x() * scale, (origin.y() - size.height()) * scale),
                  QPointF((size.width() - origin.x()) * scale, origin.y() * scale));
}

// Each outline is the radar's own position plus 65 points along its arc, moved to site coordinates
// before boxing, so a turned radar is covered too. For a 120 degree view the angles run from -60
// through 0 to 60. Without radars the box stays null, and siteRoom then refuses it as too small.
QRectF viewsBoundingBox(const Site& site, const ViewSector& view) {
    QRectF box;
    for (const SiteRadar& radar : site.radars) {
        QPolygonF outline;
        outline << radar.pose.toSite(QPointF(0, 0));
        const double half = qDegreesToRadians(view.angleDeg / 2);
        for (int i = 0; i <= kArcPoints; ++i) {
            const double angle = -half + 2 * half * i / kArcPoints; // from the radar's y axis
            outline << radar.pose.toSite(QPointF(std::sin(angle), std::cos(angle)) *
                                         view.depthMetres);
        }
        box = box.isNull() ? outline.boundingRect() : box.united(outline.boundingRect());
    }
    return box;
}

RadarPlace placeOf(const SiteRadar& radar, const ViewSector& view) {
    // The pose is copied into the function, so a place stays usable after the site it came from is
    // gone.
    const SitePose pose = radar.pose;
    return {[pose](const QPointF& sitePoint) { return pose.toRadar(sitePoint); }, view};
}

} // namespace

// The link kind is set before the endpoint is parsed, so after a failure the options may be half
// changed and must be discarded, as simulateSite does.
bool simulatorLink(const LinkUrl& url, SimOptions& options, QString& error) {
    const QString hostPort = QStringLiteral("%1:%2").arg(url.host, url.port);
    const auto endpoint = [&](Endpoint& target) {
        const std::optional<Endpoint> parsed = parseEndpoint(hostPort, false, error);
        if (parsed)
            target = *parsed;
        return parsed.has_value();
    };
    switch (url.kind) {
    case LinkUrl::Kind::TcpClient:
        options.link = LinkKind::TcpListen;
        return endpoint(options.tcpListen);
    case LinkUrl::Kind::TcpServer:
        options.link = LinkKind::TcpConnect;
        return endpoint(options.tcpConnect);
    case LinkUrl::Kind::Udp:
        // The console binds HOST:PORT and learns of the radar from its reports; the simulator
        // sends from a port of the system's choice.
        options.link = LinkKind::Udp;
        if (!endpoint(options.udpPeer))
            return false;
        options.udpLocal = Endpoint{options.udpPeer.host, 0};
        return true;
    case LinkUrl::Kind::Serial:
        break;
    }
    options.link = LinkKind::Pty;
    options.ptyLinkPath = url.device;
    return true;
}

std::optional<QRectF> siteRoom(const Site& site, const ViewSector& view, QString& error) {
    const std::optional<QRectF> room =
        site.plan ? planExtent(*site.plan, error) : viewsBoundingBox(site, view);
    if (!room)
        return std::nullopt;
    if (room->width() < kSmallestRoomMetres || room->height() < kSmallestRoomMetres) {
        error = QStringLiteral("the site's room, %1 m by %2 m, is too small to walk in")
                    .arg(room->width())
                    .arg(room->height());
        return std::nullopt;
    }
    return room;
}

std::optional<SiteSimulation> simulateSite(const Site& site, const SimOptions& options,
                                           QString& error) {
    const std::optional<QRectF> room = siteRoom(site, options.view, error);
    if (!room)
        return std::nullopt;
    SiteSimulation simulation{site.name, *room, {}};
    const auto walk = std::make_shared<SiteWalk>(options.people, options.seed, *room);
    // Maps a link key to an index into simulation.links rather than a pointer, since appending may
    // move the elements.
    QHash<QString, int> linkOfKey;
    for (int i = 0; i < site.radars.size(); ++i) {
        const SiteRadar& radar = site.radars.at(i);
        const QString key = linkKey(radar.url);
        if (!linkOfKey.contains(key)) {
            SiteLink link{options, {}};
            // Removes the addresses copied from the caller's options, by default address 1, so
            // that the link serves just the radars the site puts on it.
            link.options.addresses.clear();
            link.options.site.walk = walk;
            if (!simulatorLink(radar.url, link.options, error)) {
                error = QStringLiteral("radars[%1].link: %2").arg(i).arg(error);
                return std::nullopt;
            }
            // Must come before the append: the current size is then the index the new link will
            // get, 0 for the first.
            linkOfKey.insert(key, simulation.links.size());
            simulation.links.append(link);
        }
        SiteLink& link = simulation.links[linkOfKey.value(key)];
        link.options.addresses.append(quint16(radar.address));
        link.options.site.places.insert(quint16(radar.address), placeOf(radar, options.view));
        link.radarNames.append(radar.name);
    }
    return simulation;
}

} // namespace sim
