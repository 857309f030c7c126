/*
 * Shares one simulated walk among several radars, each of which may ask for a slightly different
 * step. SiteWalk advances the scene on demand and keeps the latest 40 snapshots for those behind.
 * RadarView turns a snapshot into what one radar sees, mapping the walk's identifiers to its own.
 */
#include "site_walk.h"

#include <QSet>
#include <QtMath>

#include <cmath>

namespace sim {

SiteWalk::SiteWalk(int people, quint32 seed, const QRectF& room)
    : scene_(people, seed, room) {
    history_.push_back(scene_.people());
}

const QVector<Person>& SiteWalk::peopleAt(qint64 step) {
    while (step_ < step) {
        scene_.step();
        ++step_;
        history_.push_back(scene_.people());
        if (history_.size() > kRememberedSteps)
            history_.pop_front();
    }
    // With step_ at 100, step 97 is 3 back from the end; anything more than 39 back is held at the
    // oldest snapshot.
    const qint64 back = std::min<qint64>(step_ - step, qint64(history_.size()) - 1);
    return history_[history_.size() - 1 - size_t(back)];
}

bool ViewSector::contains(const QPointF& radarPoint) const {
    if (radarPoint.y() <= 0 || std::hypot(radarPoint.x(), radarPoint.y()) > depthMetres)
        return false;
    // atan2 takes x first to measure from the y axis: 120 degrees allows 60 to either side.
    return qRadiansToDegrees(std::atan2(std::abs(radarPoint.x()), radarPoint.y())) <= angleDeg / 2;
}

RadarView::RadarView(RadarPlace place)
    : place_(std::move(place)) {}

QVector<Person> RadarView::see(const QVector<Person>& sitePeople) {
    ids_.step();
    QVector<Person> seen;
    QSet<int> stillSeen;
    for (const Person& person : sitePeople) {
        const QPointF position = place_.toRadar(person.position);
        if (!place_.sector.contains(position))
            continue;
        auto own = ownIds_.find(person.id);
        if (own == ownIds_.end()) {
            // Without a free identifier the person stays unseen and is tried again next step.
            const std::optional<int> id = ids_.take();
            if (!id)
                continue;
            own = ownIds_.insert(person.id, *id);
        }
        stillSeen.insert(person.id);
        // The pose only turns and mirrors a velocity: the radar does not move.
        const QPointF velocity = place_.toRadar(person.position + person.velocity) - position;
        seen.append({own.value(), position, velocity});
    }
    for (auto own = ownIds_.begin(); own != ownIds_.end();) {
        if (stillSeen.contains(own.key())) {
            ++own;
            continue;
        }
        ids_.release(own.value());
        own = ownIds_.erase(own);
    }
    return seen;
}

} // namespace sim
