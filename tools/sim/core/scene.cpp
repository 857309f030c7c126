/*
 * Moves up to a wanted number of simulated people through a room in steps of 50 ms. Each person
 * follows a route of waypoints that ends outside a door: step() steers towards the first waypoint,
 * drops it on arrival and removes the person once the route is empty. people_ and walks_ run in
 * parallel, so both lists grow and shrink together. Missing people are replaced one at a time
 * through a door, provided an identifier is free. One seeded generator supplies all the chance, so
 * adding or reordering a random draw changes the walk that follows.
 */
#include "scene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sim {
namespace {

constexpr double kDt = Scene::kStepMs / 1000.0;
constexpr double kMaxAcceleration = 1.5; // m/s², keeps turns and stops smooth
// On the last leg the wanted speed shrinks with the distance, so the exact point is only crept up
// to; this radius lets the route end.
constexpr double kArrivalRadius = 0.3;
constexpr double kDoorInside = 0.5;  // metres within the wall
constexpr double kDoorOutside = 0.8; // metres beyond it

double length(const QPointF& v) {
    return std::hypot(v.x(), v.y());
}

QPointF limited(const QPointF& v, double maxLength) {
    const double size = length(v);
    return size > maxLength ? v * (maxLength / size) : v;
}

} // namespace

Scene::Scene(int people, quint32 seed, const QRectF& room)
    : room_(room.normalized())
    , wanted_(std::clamp(people, 0, kMaxPeople))
    , random_(seed) {
    // In the default room the side doors are 3.5 m and 6 m from the near wall; other rooms have
    // them at the same shares of their depth. (QRectF's top is the smallest y.)
    const double far = room_.bottom();
    const double leftDoorY = room_.top() + room_.height() * 3.5 / 9.5;
    const double rightDoorY = room_.top() + room_.height() * 6.0 / 9.5;
    const double middle = room_.center().x();
    doors_ = {{
        {QPointF(middle, far - kDoorInside), QPointF(middle, far + kDoorOutside)},
        {QPointF(room_.left() + kDoorInside, leftDoorY),
         QPointF(room_.left() - kDoorOutside, leftDoorY)},
        {QPointF(room_.right() - kDoorInside, rightDoorY),
         QPointF(room_.right() + kDoorOutside, rightDoorY)},
    }};
    for (int i = 0; i < wanted_; ++i)
        spawnInside();
}

QRectF Scene::defaultRoom() {
    return QRectF(QPointF(-5.0, 0.5), QPointF(5.0, 10.0));
}

void Scene::step() {
    // Ages the rests before anybody is released below, so a freed identifier gets its full 40
    // steps.
    ids_.step();
    // Backwards, so that removeAt() does not shift entries still to be visited.
    for (int i = people_.size() - 1; i >= 0; --i) {
        move(people_[i], walks_[i]);
        if (walks_[i].route.isEmpty()) {
            ids_.release(people_[i].id);
            people_.removeAt(i);
            walks_.removeAt(i);
        }
    }
    if (people_.size() >= wanted_)
        return;
    // Runs only while somebody is missing. A failed spawn leaves the delay at or below zero and is
    // tried again next step. The new person is already counted in the divisor: with nobody else
    // missing the next delay is 0.5 to 3 s, with three still missing a quarter of that.
    spawnDelaySeconds_ -= kDt;
    // The more people are missing, the sooner the next one comes.
    if (spawnDelaySeconds_ <= 0 && spawnAtDoor())
        spawnDelaySeconds_ =
            (0.5 + 2.5 * random_.generateDouble()) / (wanted_ - people_.size() + 1);
}

void Scene::spawnInside() {
    add(randomSpot(), strollThenLeave());
}

bool Scene::spawnAtDoor() {
    const Door& door = randomDoor();
    // The inside point comes first, so that the person enters through the doorway and not through
    // the wall.
    QVector<Waypoint> route{{door.inside, false}};
    route += strollThenLeave();
    return add(door.outside, route);
}

bool Scene::add(const QPointF& position, QVector<Waypoint> route) {
    // Taken before either list is touched, so a failure leaves them in step.
    const std::optional<int> id = ids_.take();
    if (!id)
        return false;
    Person person;
    person.id = *id;
    person.position = position;
    people_.append(person);

    Walk walk;
    walk.route = std::move(route);
    walk.speed = 0.8 + 0.5 * random_.generateDouble();
    walks_.append(walk);
    return true;
}

QVector<Scene::Waypoint> Scene::strollThenLeave() {
    QVector<Waypoint> route;
    const int spots = 1 + random_.bounded(3);
    for (int i = 0; i < spots; ++i)
        route.append({randomSpot(), true});
    const Door& exit = randomDoor();
    route << Waypoint{exit.inside, false} << Waypoint{exit.outside, false};
    return route;
}

QPointF Scene::randomSpot() {
    const QRectF walkable = room_.adjusted(0.5, 0.5, -0.5, -0.5);
    return QPointF(walkable.left() + walkable.width() * random_.generateDouble(),
                   walkable.top() + walkable.height() * random_.generateDouble());
}

void Scene::move(Person& person, Walk& walk) {
    // Needs a route that is not empty; step() removes a person as soon as it is.
    const QPointF toTarget = walk.route.first().point - person.position;
    const double distance = length(toTarget);
    QPointF wanted;
    if (walk.pauseSeconds > 0) {
        walk.pauseSeconds -= kDt;
    } else if (distance > 0) {
        // Slow down only towards the final point, so the walk through the door looks natural.
        const double speed = walk.route.size() == 1 ? std::min(walk.speed, distance) : walk.speed;
        wanted = toTarget * (speed / distance);
    }
    // Velocity changes by at most 1.5 * 0.05 = 0.075 m/s a step, so somebody walking at 1.2 m/s
    // needs 16 steps to stop for a pause.
    person.velocity += limited(wanted - person.velocity, kMaxAcceleration * kDt);
    person.position += person.velocity * kDt;
    if (length(walk.route.first().point - person.position) < kArrivalRadius)
        arrive(walk);
}

void Scene::arrive(Walk& walk) {
    const Waypoint reached = walk.route.takeFirst();
    if (reached.mayPause && random_.bounded(3) == 0)
        walk.pauseSeconds = 0.5 + 2.5 * random_.generateDouble();
}

const Scene::Door& Scene::randomDoor() {
    return doors_[random_.bounded(int(doors_.size()))];
}

} // namespace sim
