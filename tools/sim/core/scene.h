#pragma once

#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <QVector>

#include "track_ids.h"

#include <array>

namespace sim {

struct Person {
    int id = 0;
    QPointF position; // metres, x across, y away from the radar
    QPointF velocity; // metres per second
};

// People walking through a room (by default the one in front of the radar): they come in
// through one of its three doors (in the far wall and in either side wall), stroll between a few
// spots (sometimes pausing), and leave through a door; whoever leaves is replaced a little later,
// so that about the chosen number of people are in the room. Identifiers are handed out as
// TrackIds does. The same seed gives the same walk.
class Scene {
public:
    static constexpr int kMaxPeople = TrackIds::kCount;
    static constexpr int kStepMs = 50;
    // How long a freed identifier rests.
    static constexpr int kIdRestSteps = 2000 / kStepMs;

    Scene(int people, quint32 seed, const QRectF& room = defaultRoom());

    void step();
    const QVector<Person>& people() const { return people_; }

    // The walls; doors lead out of it and people are removed just outside.
    const QRectF& room() const { return room_; }
    // The room in front of a radar, x -5...5 m and y 0.5...10 m.
    static QRectF defaultRoom();

private:
    struct Door {
        QPointF inside;  // just within the wall
        QPointF outside; // where a person appears or vanishes
    };

    struct Waypoint {
        QPointF point;
        bool mayPause = false; // a spot in the room, not a doorway
    };
    struct Walk {
        QVector<Waypoint> route; // remaining points; the last one is outside a door
        double speed = 1.0;
        double pauseSeconds = 0;
    };

    void spawnInside();
    bool spawnAtDoor();
    bool add(const QPointF& position, QVector<Waypoint> route);
    QVector<Waypoint> strollThenLeave();
    QPointF randomSpot();
    void move(Person& person, Walk& walk);
    void arrive(Walk& walk);
    const Door& randomDoor();

    QRectF room_;
    std::array<Door, 3> doors_;
    int wanted_;
    QRandomGenerator random_;
    QVector<Person> people_;
    QVector<Walk> walks_; // parallel to people_
    double spawnDelaySeconds_ = 0;
    TrackIds ids_{kIdRestSteps};
};

} // namespace sim
