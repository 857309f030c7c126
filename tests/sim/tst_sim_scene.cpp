/*
 * Steps the simulated scene by calling it directly, so minutes of walking pass without waiting on
 * a clock. One test follows the people from step to step and checks identifiers, bounds, speed and
 * attendance; another runs scenes side by side to tie the walk to its seed. The last feeds each
 * step's positions to a people counter set up with the factory zones and checks that its counts
 * move. Seeds are fixed, so a failure can be repeated.
 */
#include "people_counter.h"
#include "radar_settings.h"
#include "scene.h"

#include <QSet>
#include <QtTest>

#include <cmath>

using namespace sim;

namespace {

// Integer division: a step of 100 ms would give 600, and a step that does not divide 60000 rounds
// the count down.
constexpr int kStepsPerMinute = 60 * 1000 / Scene::kStepMs;

QSet<int> idsOf(const QVector<Person>& people) {
    QSet<int> ids;
    for (const Person& person : people)
        ids.insert(person.id);
    return ids;
}

double speed(const Person& person) {
    return std::hypot(person.velocity.x(), person.velocity.y());
}

} // namespace

class TestSimScene : public QObject {
    Q_OBJECT

private slots:
    void peopleWalkPlausibly_data();
    void peopleWalkPlausibly();
    void sameSeedSameWalk();
    void defaultZonesCountTheScene();
};

void TestSimScene::peopleWalkPlausibly_data() {
    QTest::addColumn<int>("people");
    QTest::newRow("nobody") << 0;
    QTest::newRow("six") << 6;
    // Identifiers must be distinct and lie in 0 to 31, so 32 people present at once use every one
    // of them.
    QTest::newRow("the most") << 32;
}

void TestSimScene::peopleWalkPlausibly() {
    QFETCH(int, people);
    Scene scene(people, 11);
    QCOMPARE(scene.people().size(), people);

    // Positions at the previous step by identifier, filled before the first step so that the
    // people already there are not taken for arrivals.
    QHash<int, QPointF> last;
    for (const Person& person : scene.people())
        last.insert(person.id, person.position);
    int arrivals = 0;
    double fastest = 0;
    qint64 presence = 0;
    for (int step = 0; step < 10 * kStepsPerMinute; ++step) {
        scene.step();
        const QVector<Person>& now = scene.people();
        QVERIFY(now.size() <= people);
        presence += now.size();
        // A set drops duplicates, so the sizes match only if no two people present share an
        // identifier.
        QCOMPARE(idsOf(now).size(), now.size());
        for (const Person& person : now) {
            QVERIFY2(person.id >= 0 && person.id < 32, qPrintable(QString::number(person.id)));
            QVERIFY(person.position.x() > -20 && person.position.x() < 20);
            QVERIFY(person.position.y() > 0 && person.position.y() < 31);
            QVERIFY(Scene::defaultRoom().adjusted(-1, -1, 1, 1).contains(person.position));
            fastest = std::max(fastest, speed(person));
            // No jumps: a known identifier moves on from where it was.
            if (last.contains(person.id)) {
                const QPointF moved = person.position - last[person.id];
                QVERIFY(std::hypot(moved.x(), moved.y()) <= 1.5 * Scene::kStepMs / 1000.0);
            } else {
                // An identifier missing from the step before counts as an arrival, even if
                // somebody had it earlier in the walk.
                ++arrivals;
            }
        }
        // Rebuilt from scratch so that those who left are forgotten; otherwise a reused identifier
        // would be measured against its former holder's position and look like a jump.
        last.clear();
        for (const Person& person : now)
            last.insert(person.id, person.position);
    }
    QVERIFY(fastest <= 1.5);
    if (people > 0) {
        QVERIFY(fastest >= 0.7);
        QVERIFY2(arrivals > people, "hardly anybody came in ten minutes");
        // The sum of people present over all steps, divided by the steps: with six people the
        // average must reach 4.8.
        const double averagePresent = double(presence) / (10 * kStepsPerMinute);
        QVERIFY2(averagePresent >= 0.8 * people, qPrintable(QString::number(averagePresent)));
    }
}

void TestSimScene::sameSeedSameWalk() {
    Scene first(6, 42);
    Scene second(6, 42);
    Scene other(6, 43);
    bool differs = false;
    for (int step = 0; step < kStepsPerMinute; ++step) {
        first.step();
        second.step();
        other.step();
        QCOMPARE(first.people().size(), second.people().size());
        for (int i = 0; i < first.people().size(); ++i) {
            QCOMPARE(first.people()[i].id, second.people()[i].id);
            QCOMPARE(first.people()[i].position, second.people()[i].position);
        }
        differs = differs || other.people().size() != first.people().size() ||
                  other.people().constFirst().position != first.people().constFirst().position;
    }
    // One differing step is enough; without this check, a scene that ignored its seed would pass.
    QVERIFY(differs);
}

void TestSimScene::defaultZonesCountTheScene() {
    const RadarSettings settings = RadarSettings::factoryDefaults();
    PeopleCounter counter;
    counter.configure(settings.zones, settings.lineWidthsDm);
    Scene scene(6, 7);
    quint32 mostInArea = 0;
    for (int step = 0; step < 5 * kStepsPerMinute; ++step) {
        scene.step();
        QVector<TrackPoint> tracks;
        for (const Person& person : scene.people())
            tracks.append({person.id, person.position});
        counter.update(tracks);
        // Keeps the peak over the run, so the check does not hang on the value at the last step.
        mostInArea = std::max(mostInArea, counter.rows().at(0).countIn);
    }
    const QVector<CountRow> rows = counter.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].type, ZoneType::Area);
    QCOMPARE(rows[1].type, ZoneType::TriggerLine);
    QVERIFY(mostInArea > 0);
    QVERIFY(rows[1].countIn > 0);
    QVERIFY(rows[1].countOut > 0);
}

QTEST_GUILESS_MAIN(TestSimScene)
#include "tst_sim_scene.moc"
