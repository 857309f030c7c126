/*
 * Turns successive sets of tracked positions into counts for each zone. configure() sets the
 * outlines and must come before update(), which treats each zone by its type: an area is recounted
 * from nothing every time, while a line keeps running totals. For that, a line remembers each
 * person's last side and place outside its dead band. The geometry helpers work in metres and hold
 * no state.
 */
#include "people_counter.h"

#include <QSet>

#include <cmath>

namespace sim {
namespace {

double cross(const QPointF& a, const QPointF& b) {
    return a.x() * b.y() - a.y() * b.x();
}

double dot(const QPointF& a, const QPointF& b) {
    return a.x() * b.x() + a.y() * b.y();
}

// Signed distance of p from the line through a and b: positive on the left of a -> b.
double signedDistance(const QPointF& a, const QPointF& b, const QPointF& p) {
    // a and b must differ, or the length is zero. With a = (-5, 7), b = (5, 7) and p = (0, 8) the
    // cross product is 10 and the length 10, so p lies 1 m to the left.
    const QPointF direction = b - a;
    return cross(direction, p - a) / std::hypot(direction.x(), direction.y());
}

// Whether the path from -> to, whose ends lie on opposite sides of the line a-b, passes
// between a and b.
bool pathCutsSegment(const QPointF& a, const QPointF& b, const QPointF& from, const QPointF& to) {
    const double dFrom = signedDistance(a, b, from);
    const double dTo = signedDistance(a, b, to);
    // The distances have opposite signs, so the divisor cannot be zero. From -0.5 to 1.5 the
    // factor is 0.25: the line is met a quarter of the way along.
    const QPointF crossing = from + (to - from) * (dFrom / (dFrom - dTo));
    const QPointF direction = b - a;
    const double along = dot(crossing - a, direction) / dot(direction, direction);
    return along >= 0.0 && along <= 1.0;
}

// Even-odd rule: a point is inside when a ray from it crosses the outline an odd number of
// times, which also gives a sensible answer for a quadrilateral drawn crossed over.
bool insideQuadrilateral(const AreaGeometry& geometry, const QPointF& p) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const QPointF a = geometry.cornerMetres(i);
        const QPointF b = geometry.cornerMetres(j);
        // The strict comparison on both ends skips horizontal edges, which keeps the division
        // below from dividing by zero.
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
            inside = !inside;
    }
    return inside;
}

} // namespace

void PeopleCounter::configure(const std::array<AreaGeometry, kZoneCount>& zones,
                              const std::array<quint16, kZoneCount>& lineWidthsDm) {
    for (int i = 0; i < kZoneCount; ++i) {
        Zone& zone = zones_[i];
        if (zone.geometry != zones[i]) {
            // Remembered sides go too, as they refer to the old line.
            zone = Zone();
            zone.geometry = zones[i];
        }
        // Tenths of a metre, halved: 5 becomes 0.25 m.
        zone.halfWidth = lineWidthsDm[i] / 20.0;
    }
}

void PeopleCounter::update(const QVector<TrackPoint>& people) {
    for (Zone& zone : zones_) {
        if (zone.geometry.type == ZoneType::Area)
            updateArea(zone, people);
        else if (zone.geometry.type == ZoneType::TriggerLine)
            updateLine(zone, people);
    }
}

void PeopleCounter::updateArea(Zone& zone, const QVector<TrackPoint>& people) {
    zone.countIn = 0;
    for (const TrackPoint& person : people) {
        if (insideQuadrilateral(zone.geometry, person.position))
            ++zone.countIn;
    }
}

void PeopleCounter::updateLine(Zone& zone, const QVector<TrackPoint>& people) {
    const QPointF a = zone.geometry.cornerMetres(0);
    const QPointF b = zone.geometry.cornerMetres(1);
    if (a == b)
        return;

    QSet<int> present;
    for (const TrackPoint& person : people) {
        // Noted before the band test, so that a person standing on the line keeps the remembered
        // side.
        present.insert(person.id);
        const double distance = signedDistance(a, b, person.position);
        if (std::abs(distance) <= zone.halfWidth)
            continue;
        const int sign = distance > 0 ? 1 : -1;
        auto known = zone.sides.find(person.id);
        // A first sighting only records a side. With a half width of 0.25, distances -0.4, 0.1 and
        // 0.3 skip the middle one and count one crossing in at the third.
        if (known != zone.sides.end() && known->sign != sign &&
            pathCutsSegment(a, b, known->where, person.position)) {
            if (sign > 0)
                ++zone.countIn;
            else
                ++zone.countOut;
        }
        // Stored even when the path missed the segment, so walking round its end is not counted
        // later.
        zone.sides.insert(person.id, Side{sign, person.position});
    }
    // A person missing from this update is forgotten; the same id starts afresh if it returns.
    for (auto it = zone.sides.begin(); it != zone.sides.end();)
        it = present.contains(it.key()) ? std::next(it) : zone.sides.erase(it);
}

// The number indexes the array unchecked, so callers must keep it below kZoneCount.
void PeopleCounter::clear(int number) {
    zones_[number].countIn = 0;
    zones_[number].countOut = 0;
}

void PeopleCounter::clearAll() {
    for (int i = 0; i < kZoneCount; ++i)
        clear(i);
}

void PeopleCounter::forgetPeople() {
    for (Zone& zone : zones_)
        zone.sides.clear();
}

QVector<CountRow> PeopleCounter::rows() const {
    QVector<CountRow> rows;
    for (int i = 0; i < kZoneCount; ++i) {
        const Zone& zone = zones_[i];
        if (zone.geometry.type != ZoneType::None)
            rows.append({zone.geometry.type, quint8(i), zone.countIn, zone.countOut});
    }
    return rows;
}

} // namespace sim
