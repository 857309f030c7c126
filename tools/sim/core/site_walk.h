#pragma once

#include "scene.h"
#include "track_ids.h"

#include <QHash>

#include <deque>
#include <functional>
#include <memory>

namespace sim {

// The people of a simulated site, walking through one room in the site's coordinates. Every
// radar of the site looks at the same walk, each on its own clock.
class SiteWalk {
public:
    SiteWalk(int people, quint32 seed, const QRectF& room);

    // The people after `step` steps of Scene::kStepMs. A step that the walk has already left
    // further behind than it remembers gives the oldest one it has.
    const QVector<Person>& peopleAt(qint64 step);
    const QRectF& room() const { return scene_.room(); }

private:
    static constexpr int kRememberedSteps = 40;

    Scene scene_;
    qint64 step_ = 0;
    std::deque<QVector<Person>> history_; // the last one is step_
};

// A radar's field of view in its own coordinates: a sector of its y half-plane, symmetric about
// the y axis.
struct ViewSector {
    double angleDeg = 120;
    double depthMetres = 10;

    bool contains(const QPointF& radarPoint) const;
};

// Where a radar of a site stands and how far it sees.
struct RadarPlace {
    std::function<QPointF(const QPointF&)> toRadar; // site coordinates to the radar's
    ViewSector sector;
};

// What one radar sees of its site's walk: the people within its sector, in its own coordinates,
// with identifiers of its own (TrackIds), so that somebody who leaves the view and comes back is
// a new track.
class RadarView {
public:
    explicit RadarView(RadarPlace place);

    // One call per step of the walk.
    QVector<Person> see(const QVector<Person>& sitePeople);

private:
    RadarPlace place_;
    TrackIds ids_{Scene::kIdRestSteps};
    QHash<int, int> ownIds_; // a person's identifier in the walk to the one the radar gave
};

// The radars of a site on one link, by address, and the walk they look at.
struct SiteRadars {
    std::shared_ptr<SiteWalk> walk;
    QHash<quint16, RadarPlace> places;
};

} // namespace sim
