// The radar's own count change over a walk test, from the statistics it reported.

#include "radarCountChange.h"

#include <QtTest>

#include <optional>

// QTest's data columns carry their values as QVariant, so these types must be known to Qt's
// meta-type system. QVector<ZoneCounts> needs no declaration of its own, as Qt derives it from
// ZoneCounts.
Q_DECLARE_METATYPE(ZoneCounts)
Q_DECLARE_METATYPE(std::optional<ZoneCounts>)
Q_DECLARE_METATYPE(WalkTestRecord::Kind)

namespace {

using Kind = WalkTestRecord::Kind;

} // namespace

class tst_radar_count_change : public QObject {
    Q_OBJECT
private slots:
    void changeOverTheTest_data();
    void changeOverTheTest();
};

void tst_radar_count_change::changeOverTheTest_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<std::optional<ZoneCounts>>("lastBeforeStart");
    QTest::addColumn<QVector<ZoneCounts>>("reports");
    QTest::addColumn<qint64>("in");
    QTest::addColumn<qint64>("out");

    const std::optional<ZoneCounts> none;
    // The last counts before the start are the baseline: 9 - 5 and 11 - 7 both give 4.
    QTest::newRow("line from the counts before the start")
        << Kind::Line << std::optional<ZoneCounts>({5, 7}) << QVector<ZoneCounts>{{8, 9}, {9, 11}}
        << qint64(4) << qint64(4);
    // With no baseline the first report becomes one and adds nothing itself, leaving 9 - 8 = 1 and
    // 11 - 9 = 2.
    QTest::newRow("line without counts before the start: from the first report after")
        << Kind::Line << none << QVector<ZoneCounts>{{8, 9}, {9, 11}} << qint64(1) << qint64(2);
    QTest::newRow("line with no report at all")
        << Kind::Line << none << QVector<ZoneCounts>{} << qint64(0) << qint64(0);
    // In rises by 2 up to 42, drops to zero and rises by 3 more, making 5; out likewise makes 1 +
    // 1 = 2.
    QTest::newRow("line restarted: counts afresh from zero")
        << Kind::Line << std::optional<ZoneCounts>({40, 30})
        << QVector<ZoneCounts>{{42, 31}, {0, 0}, {2, 1}, {3, 1}} << qint64(5) << qint64(2);
    // Each count is judged on its own: in fell from 40 to 1, so the 1 is all new, while out merely
    // rose by 3.
    QTest::newRow("line cleared between two reports, one count already again")
        << Kind::Line << std::optional<ZoneCounts>({40, 30}) << QVector<ZoneCounts>{{1, 33}}
        << qint64(1) << qint64(3);
    // Both values lie beyond the signed 32-bit range, so this row fails if the counts are ever
    // narrowed to int.
    QTest::newRow("line counts near the top of 32 bits")
        << Kind::Line << std::optional<ZoneCounts>({4294967290u, 0})
        << QVector<ZoneCounts>{{4294967295u, 0}} << qint64(5) << qint64(0);
    // The steps from 2 are +3, -2, 0 and +1, so 4 enter and 2 leave.
    QTest::newRow("area: rises enter, falls leave")
        << Kind::Area << std::optional<ZoneCounts>({2, 0})
        << QVector<ZoneCounts>{{5, 0}, {3, 0}, {3, 0}, {4, 0}} << qint64(4) << qint64(2);
    QTest::newRow("area ignores the count out")
        << Kind::Area << std::optional<ZoneCounts>({0, 9}) << QVector<ZoneCounts>{{1, 20}}
        << qint64(1) << qint64(0);
}

void tst_radar_count_change::changeOverTheTest() {
    QFETCH(Kind, kind);
    QFETCH(std::optional<ZoneCounts>, lastBeforeStart);
    QFETCH(QVector<ZoneCounts>, reports);
    QFETCH(qint64, in);
    QFETCH(qint64, out);

    RadarCountChange change(kind, lastBeforeStart);
    for (const ZoneCounts& counts : reports)
        change.take(counts);
    QCOMPARE(change.in(), in);
    QCOMPARE(change.out(), out);
}

QTEST_GUILESS_MAIN(tst_radar_count_change)
#include "tst_radar_count_change.moc"
