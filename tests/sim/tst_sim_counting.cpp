/*
 * Drives PeopleCounter with short scripted walks and checks the counts it keeps for trigger lines
 * and areas. Each test configures a counter with the zones built here, feeds it one list of
 * tracked people per update and reads the result back by zone number. People's positions are in
 * metres but corners and widths are in tenths of a metre, so corner (-50, 70) is the point (-5,
 * 7).
 */
#include "people_counter.h"

#include <QtTest>

using namespace sim;

using Walk = QVector<QVector<TrackPoint>>; // the tracked people, one list per update

// QTest keeps table cells as QVariant, so the type must be declared before it can be a column.
Q_DECLARE_METATYPE(Walk)

namespace {

// Line 1 runs from (-5, 7) to (5, 7) with a 0.5 m band; area 0 is a tilted quadrilateral.
std::array<AreaGeometry, kZoneCount> zones() {
    std::array<AreaGeometry, kZoneCount> zones{};
    zones[0].type = ZoneType::Area;
    zones[0].corners = {QPoint(-20, 20), QPoint(20, 30), QPoint(20, 50), QPoint(-20, 40)};
    zones[1].type = ZoneType::TriggerLine;
    zones[1].corners = {QPoint(-50, 70), QPoint(50, 70), QPoint(), QPoint()};
    return zones;
}

std::array<quint16, kZoneCount> widths() {
    std::array<quint16, kZoneCount> widths{};
    widths.fill(5);
    return widths;
}

// One person (id 4) walking through the given points.
Walk alone(const QVector<QPointF>& points) {
    Walk walk;
    for (const QPointF& point : points)
        walk.append({{4, point}});
    return walk;
}

// Searches by zone number because unset zones get no row: with zones 0, 1 and 3 set, zone 3 sits
// at index 2. A number without a row gives a default CountRow.
CountRow rowOf(const PeopleCounter& counter, int number) {
    for (const CountRow& row : counter.rows()) {
        if (row.number == number)
            return row;
    }
    return {};
}

} // namespace

class TestSimCounting : public QObject {
    Q_OBJECT

private slots:
    void countsLineCrossingsByDirection_data();
    void countsLineCrossingsByDirection();
    void countsPeopleInsideAnArea();
    void clearingAndReconfiguringResetOnlyTheirZones();
};

void TestSimCounting::countsLineCrossingsByDirection_data() {
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<quint32>("anticlockwise");
    QTest::addColumn<quint32>("clockwise");

    // P1 -> P2 points along +x, so its left-hand side is y > 7: walking away from the radar
    // across the line is anticlockwise.
    QTest::newRow("away from the radar") << alone({{0, 5}, {0, 6.5}, {0, 7.5}, {0, 9}}) << 1u << 0u;
    QTest::newRow("towards the radar") << alone({{1, 9}, {1, 7.3}, {1, 6.7}, {1, 5}}) << 0u << 1u;
    QTest::newRow("across and back") << alone({{0, 5}, {0, 9}, {0, 5}}) << 1u << 1u;
    // Neither point is near the line, but the path between them meets y = 7 at x = 0, between its
    // ends.
    QTest::newRow("across in one long step") << alone({{-3, 2}, {3, 12}}) << 1u << 0u;
    QTest::newRow("stops on the line, then goes on")
        << alone({{0, 6}, {0, 7}, {0, 7.1}, {0, 7}, {0, 9}}) << 1u << 0u;
    // The path meets y = 7 four times but ends on the side it came from.
    QTest::newRow("dithers inside the band")
        << alone({{0, 6}, {0, 7.2}, {0, 6.8}, {0, 7.2}, {0, 6}}) << 0u << 0u;
    QTest::newRow("walks along the line") << alone({{-4, 7.1}, {0, 6.9}, {4, 7.1}}) << 0u << 0u;
    // Changes side at x = 6 and again at x = -6, both past the ends at 5 and -5.
    QTest::newRow("passes beyond the end of the line")
        << alone({{6, 5}, {6, 9}, {-6, 9}, {-6, 5}}) << 0u << 0u;
    QTest::newRow("first seen beyond the line counts nothing")
        << alone({{0, 9}, {0, 10}}) << 0u << 0u;
    QTest::newRow("two people crossing opposite ways")
        << Walk{{{1, {0, 5}}, {2, {2, 9}}}, {{1, {0, 9}}, {2, {2, 5}}}} << 1u << 1u;
    // The empty update makes the counter forget person 3; without it, going from 5 to 9 would
    // count as a crossing.
    QTest::newRow("an identifier given to somebody new on the other side")
        << Walk{{{3, {0, 5}}}, {}, {{3, {0, 9}}}} << 0u << 0u;
}

void TestSimCounting::countsLineCrossingsByDirection() {
    QFETCH(Walk, walk);
    QFETCH(quint32, anticlockwise);
    QFETCH(quint32, clockwise);

    PeopleCounter counter;
    counter.configure(zones(), widths());
    for (const QVector<TrackPoint>& people : qAsConst(walk))
        counter.update(people);
    const CountRow line = rowOf(counter, 1);
    QCOMPARE(line.type, ZoneType::TriggerLine);
    QCOMPARE(line.countIn, anticlockwise);
    QCOMPARE(line.countOut, clockwise);
}

void TestSimCounting::countsPeopleInsideAnArea() {
    PeopleCounter counter;
    counter.configure(zones(), widths());
    // For an area, countIn is the number of people inside at this update, not a running total, so
    // it can fall back to 0.
    const auto inArea = [&counter](const QVector<TrackPoint>& people) {
        counter.update(people);
        const CountRow area = rowOf(counter, 0);
        return std::make_pair(area.countIn, area.countOut);
    };
    const std::pair<quint32, quint32> none{0, 0};

    QCOMPARE(inArea({{1, {0, 1}}}), none);
    QCOMPARE(inArea({{1, {0, 3}}}), std::make_pair(1u, 0u));
    // At x = 1.5 the area spans y from 2.875 to 4.875, at x = -1.5 from 2.125 to 4.125, so all
    // three are inside.
    QCOMPARE(inArea({{1, {0, 3}}, {2, {1.5, 3.0}}, {3, {-1.5, 4.0}}}), std::make_pair(3u, 0u));
    // Below the tilted lower edge at the right, above the tilted upper edge at the left.
    QCOMPARE(inArea({{1, {1.5, 2.6}}, {2, {-1.5, 4.3}}}), none);
    QCOMPARE(inArea({}), none);
}

void TestSimCounting::clearingAndReconfiguringResetOnlyTheirZones() {
    std::array<AreaGeometry, kZoneCount> geometry = zones();
    geometry[3] = geometry[1];
    // The left-hand side is x < 0, so going from x = -1 to x = 1 is clockwise and counts as out.
    geometry[3].corners = {QPoint(0, 0), QPoint(0, 100), QPoint(), QPoint()}; // along y at x = 0

    PeopleCounter counter;
    counter.configure(geometry, widths());
    counter.update({{1, {-1, 5}}});
    counter.update({{1, {1, 9}}}); // crosses line 1 and line 3
    QCOMPARE(rowOf(counter, 1).countIn, 1u);
    QCOMPARE(rowOf(counter, 3).countOut, 1u);

    counter.clear(3);
    QCOMPARE(rowOf(counter, 1).countIn, 1u);
    QCOMPARE(rowOf(counter, 3).countOut, 0u);

    counter.update({{1, {-1, 5}}});
    geometry[1].corners[1] = QPoint(60, 70);
    counter.configure(geometry, widths());
    QCOMPARE(rowOf(counter, 1).countOut, 0u);
    QCOMPARE(rowOf(counter, 3).countIn, 1u);

    counter.clearAll();
    const QVector<CountRow> rows = counter.rows();
    QCOMPARE(rows.size(), 3);
    for (const CountRow& row : rows)
        QCOMPARE(row.countIn + row.countOut, 0u);
    QCOMPARE(rows[0].number, quint8(0));
    QCOMPARE(rows[2].number, quint8(3));
}

QTEST_GUILESS_MAIN(TestSimCounting)
#include "tst_sim_counting.moc"
