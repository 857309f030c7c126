#pragma once

#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <QVector>

#include <array>
#include <optional>

namespace sim {

struct Person {
    int id = 0;
    QPointF position; // metres, x across, y away from the radar
    QPointF velocity; // metres per second
};

// People walking through a room in front of the radar: they come in through one of its doors,
// stroll between a few spots (sometimes pausing), and leave through a door; whoever leaves is
// replaced a little later, so that about the chosen number of people are in view. Identifiers
// are handed out in turn, and one that was freed rests for a while before anybody gets it, so
// that a track never jumps from where one person left to where another comes in. The same seed
// gives the same walk.
class Scene {
public:
    static constexpr int kMaxPeople = 32;
    static constexpr int kStepMs = 50;

    Scene(int people, quint32 seed);

    void step();
    const QVector<Person>& people() const { return people_; }

    // The walls; doors lead out of it and people are removed just outside.
    static QRectF room();

private:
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
    std::optional<int> takeFreeId();

    int wanted_;
    QRandomGenerator random_;
    QVector<Person> people_;
    QVector<Walk> walks_; // parallel to people_
    double spawnDelaySeconds_ = 0;
    int nextId_ = 0;
    std::array<int, kMaxPeople> idRestSteps_{}; // a freed identifier waits before it returns
};

} // namespace sim
