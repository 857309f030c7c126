// The counts over time that the counts panel plots, without any widget: the series a statistics
// stream makes, the ten-minute window and the memory it bounds, and clearing.

#include "countsModel.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

namespace {

using Points = QVector<QPointF>;

// The base of both the text the model reads and the times the tests expect. Both are taken as
// local time, so the expectations hold in whatever time zone the tests run.
const QDateTime kStart(QDate(2026, 3, 1), QTime(10, 0, 0));

// The decoder's time text: local time with microseconds.
QString timeText(qint64 sinceStartMs) {
    // Three digits of milliseconds and a fixed 456 make the six of the decoder: 500 gives
    // "2026-03-01 10:00:00.500456". The expected times are whole milliseconds.
    return kStart.addMSecs(sinceStartMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
           QStringLiteral("456");
}

// The x a point is expected to have: milliseconds since the epoch, small enough for a double to
// hold exactly.
qreal at(qint64 sinceStartMs) {
    return qreal(kStart.addMSecs(sinceStartMs).toMSecsSinceEpoch());
}

StaticsRecord record(quint16 address, qint64 sinceStartMs, const QVector<StaticsRow>& rows) {
    return {address, timeText(sinceStartMs), rows};
}

// Type 2 makes one series, from the first count; the second is left 0.
StaticsRow area(quint8 id, quint32 count) {
    return {7, 2, id, count, 0};
}

// Type 1 makes two series, the first count anticlockwise and the second clockwise.
StaticsRow line(quint8 id, quint32 anticlockwise, quint32 clockwise) {
    return {7, 1, id, anticlockwise, clockwise};
}

// Names come in the model's own order, so comparing them checks the order of the series too.
QStringList names(const CountsModel& model) {
    QStringList shown;
    for (const CountsModel::Series& series : model.series())
        shown << model.name(series.key);
    return shown;
}

QVector<Points> points(const CountsModel& model) {
    QVector<Points> shown;
    for (const CountsModel::Series& series : model.series())
        shown << series.points;
    return shown;
}

} // namespace

// Each test builds its own model, so none depends on what another has added.
class tst_counts_model : public QObject {
    Q_OBJECT
private slots:
    void seriesFollowTheStatisticsStream();
    void severalRadarsAreNamed();
    void pointsOlderThanTheWindowAreDropped_data();
    void pointsOlderThanTheWindowAreDropped();
    void memoryStaysBoundedOverHours();
    void clearEmptiesEverything();
    void aGapBreaksTheLines();
};

void tst_counts_model::seriesFollowTheStatisticsStream() {
    CountsModel model;
    QSignalSpy changes(&model, &CountsModel::changed);
    // The line comes first in the record, yet the area is expected first: the order is not that of
    // arrival.
    model.add(record(1, 0, {line(1, 2, 1), area(0, 3)}));
    model.add(record(1, 1000, {area(0, 4), {7, 0, 2, 9, 9}})); // type 0 is no shape
    model.add(record(1, 2000, {line(1, 3, 1)}));
    // A clock set back puts its point where its time says, not at the end.
    model.add(record(1, 500, {area(0, 5)}));
    // A record whose time cannot be read adds no point, does not raise the highest count to 6 and
    // signals no change.
    model.add({1, QStringLiteral("no time"), {area(0, 6)}});
    model.add(record(1, 3000, {{7, 0, 2, 9, 9}})); // nothing to plot: no change

    QCOMPARE(names(model), QStringList({"区域0", "线1 逆时针", "线1 顺时针"}));
    QCOMPARE(points(model), QVector<Points>({{{at(0), 3}, {at(500), 5}, {at(1000), 4}},
                                             {{at(0), 2}, {at(2000), 3}},
                                             {{at(0), 1}, {at(2000), 1}}}));
    // The records at 0, 1000, 2000 and 500 ms each signal once; the one without a time and the one
    // with only type 0 do not.
    QCOMPARE(changes.count(), 4);
    // The late record at 500 ms came after this one and must not move the newest time back.
    QCOMPARE(model.newestMs(), qint64(at(2000)));
    QCOMPARE(model.highestCount(), 5u);
}

void tst_counts_model::severalRadarsAreNamed() {
    CountsModel model;
    model.add(record(2, 0, {area(3, 1)}));
    QCOMPARE(names(model), QStringList({"区域3"}));
    model.add(record(1, 0, {line(0, 4, 5), area(3, 2)}));
    QCOMPARE(names(model),
             QStringList({"雷达1 线0 逆时针", "雷达1 线0 顺时针", "雷达1 区域3", "雷达2 区域3"}));
}

void tst_counts_model::pointsOlderThanTheWindowAreDropped_data() {
    QTest::addColumn<QVector<StaticsRecord>>("stream");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::addColumn<QVector<Points>>("expectedPoints");

    const qint64 window = CountsModel::kWindowMs;
    QTest::newRow("a point exactly ten minutes old stays")
        << QVector<StaticsRecord>{record(1, 0, {area(0, 1)}), record(1, window, {area(0, 2)})}
        << QStringList{"区域0"} << QVector<Points>{{{at(0), 1}, {at(window), 2}}};
    // The newest point is at window + 1, so the oldest time kept is 1: the point at 0 goes, the
    // one at 1 is exactly ten minutes old and stays.
    QTest::newRow("one a millisecond older goes")
        << QVector<StaticsRecord>{record(1, 0, {area(0, 1)}), record(1, 1, {area(0, 2)}),
                                  record(1, window + 1, {area(0, 3)})}
        << QStringList{"区域0"} << QVector<Points>{{{at(1), 2}, {at(window + 1), 3}}};
    // Age is measured from the newest point of any radar, so radar 1's report removes the series
    // of radar 2. With one radar left, the name has no radar in it.
    QTest::newRow("a radar silent for longer than the window leaves no series")
        << QVector<StaticsRecord>{record(2, 0, {line(1, 1, 1)}), record(1, 0, {area(0, 1)}),
                                  record(1, window + 1000, {area(0, 2)})}
        << QStringList{"区域0"} << QVector<Points>{{{at(window + 1000), 2}}};
}

void tst_counts_model::pointsOlderThanTheWindowAreDropped() {
    QFETCH(QVector<StaticsRecord>, stream);
    QFETCH(QStringList, expectedNames);
    QFETCH(QVector<Points>, expectedPoints);
    CountsModel model;
    for (const StaticsRecord& one : stream)
        model.add(one);
    QCOMPARE(names(model), expectedNames);
    QCOMPARE(points(model), expectedPoints);
}

void tst_counts_model::memoryStaysBoundedOverHours() {
    // Two radars reporting every second for three hours.
    CountsModel model;
    constexpr qint64 kPeriodMs = 1000;
    constexpr qint64 kHours = 3;
    // The end is included, so the last record falls at exactly three hours, the time checked for
    // the last point.
    for (qint64 t = 0; t <= kHours * 3600 * 1000; t += kPeriodMs) {
        model.add(record(1, t, {area(0, quint32(t / kPeriodMs % 7)), line(1, 1, 2)}));
        model.add(record(2, t, {area(0, 1)}));
    }
    // Both ends of the window count: 600 periods of a second hold 601 points.
    const int pointsInWindow = int(CountsModel::kWindowMs / kPeriodMs) + 1;
    // Radar 1 has its area and two directions of its line, radar 2 its area.
    QCOMPARE(model.series().size(), 4);
    for (const CountsModel::Series& series : model.series()) {
        QCOMPARE(series.points.size(), pointsInWindow);
        QCOMPARE(series.points.last().x(), at(kHours * 3600 * 1000));
        // The size alone would not show storage still held for dropped points; the capacity does.
        QVERIFY(series.points.capacity() < 2 * pointsInWindow);
    }
}

void tst_counts_model::clearEmptiesEverything() {
    CountsModel model;
    model.add(record(1, 0, {area(0, 4), line(1, 2, 3)}));
    // Made after the record is added, so it counts the signal of the clearing alone.
    QSignalSpy changes(&model, &CountsModel::changed);
    model.clear();
    QCOMPARE(changes.count(), 1);
    QVERIFY(model.series().isEmpty());
    // With no points there is no newest time, which the model tells by -1.
    QCOMPARE(model.newestMs(), qint64(-1));
    QCOMPARE(model.highestCount(), 0u);
    // It fills again from the next record on, alone.
    model.add(record(1, 5000, {area(0, 1)}));
    QCOMPARE(points(model), QVector<Points>({{{at(5000), 1}}}));
}

void tst_counts_model::aGapBreaksTheLines() {
    CountsModel model;
    model.breakLines(); // before any point: nothing to break
    model.add(record(1, 0, {area(0, 1), line(1, 1, 2)}));
    model.add(record(1, 1000, {area(0, 2)}));
    model.breakLines();
    model.breakLines(); // once is enough
    model.add(record(1, 60000, {area(0, 5)}));
    model.add(record(1, 61000, {area(0, 6), line(1, 3, 4)}));

    const QVector<CountsModel::Series>& series = model.series();
    using Pieces = QVector<Points>;
    // Neither the break before the first point nor the repeated one leaves an empty piece.
    QCOMPARE(CountsModel::piecesOf(series[0]),
             (Pieces{{{at(0), 1}, {at(1000), 2}}, {{at(60000), 5}, {at(61000), 6}}}));
    // The break reaches every series: the line had no report at 1000 or 60000 ms, yet its points
    // at 0 and 61000 ms are still kept apart.
    QCOMPARE(CountsModel::piecesOf(series[1]), (Pieces{{{at(0), 1}}, {{at(61000), 3}}}));

    // When the points before a break leave the window, the break goes with them.
    model.add(record(1, CountsModel::kWindowMs + 30000, {area(0, 7)}));
    // The newest point at window + 30000 puts the limit at 30000 ms: the points at 0 and 1000 go,
    // and the three left form one piece.
    QCOMPARE(CountsModel::piecesOf(model.series()[0]),
             (Pieces{{{at(60000), 5}, {at(61000), 6}, {at(CountsModel::kWindowMs + 30000), 7}}}));
    QVERIFY(model.series()[0].breaks.isEmpty());
}

// The model needs no widget, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(tst_counts_model)
#include "tst_counts_model.moc"
