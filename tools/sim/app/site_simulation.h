#pragma once

#include "sim_options.h"

#include <QRectF>
#include <QStringList>
#include <QVector>

#include <optional>

struct LinkUrl;
struct Site;

namespace sim {

// One link of a simulated site: the simulator's options for it (its link, the addresses of its
// radars and their places) and the names of its radars, in the site's order.
struct SiteLink {
    SimOptions options;
    QStringList radarNames;
};

// A site as the simulator serves it: one walk through the site's room, watched by every radar
// on its own link.
struct SiteSimulation {
    QString name;
    QRectF room; // site coordinates, metres
    QVector<SiteLink> links;
};

// The simulator's side of a link that the console opens with `url`: it listens where the
// console connects, connects where the console listens, reports to the UDP port the console
// binds, and makes a pseudo-terminal at the console's serial device.
bool simulatorLink(const LinkUrl& url, SimOptions& options, QString& error);

// The room the people of a site walk through: the plan's extent when the site has a plan,
// else the bounding box of the radars' views. Nothing, with the reason, when the plan's
// image cannot be read or the room is too small to walk in.
std::optional<QRectF> siteRoom(const Site& site, const ViewSector& view, QString& error);

// The links and radars of a site, each link with `options` as the rest of its options; the
// people walk through the room. Nothing, with the reason naming the key, when a link is one
// the simulator cannot serve.
std::optional<SiteSimulation> simulateSite(const Site& site, const SimOptions& options,
                                           QString& error);

} // namespace sim
