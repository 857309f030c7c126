// The walk test "计数验证" end to end: the console's real window, offscreen, against the simulated
// radar playing back statistics of known counts; the tally by keys or typed in, the figures the
// window shows and the row the run database keeps.

#include "myDialogWalkTest.h"
#include "runTables.h"
#include "simWindowTest.h"
#include "ui_QW_DialogNetPort.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kRadarAddress = 1;

// A recorded run for the simulator to play back: a heartbeat that starts the playback, then three
// statistics reports five seconds apart, of line 1 (anticlockwise, clockwise) and of area 0
// (people inside):
//   at  2 s: line 5, 7   area 2
//   at  7 s: line 8, 9   area 5
//   at 12 s: line 9, 11  area 3
// Over a test started after the first and stopped after the last, the radar counted 4 and 4
// crossings of the line, and 3 people entering and 2 leaving the area.
QString recordedCounts(const QString& directory) {
    const QString file = directory + QStringLiteral("/counts.db");
    QString sql;
    for (const RunTable& table : runTables())
        if (table.fromOpening)
            sql += QString::fromLatin1(createRunTableSql(table));
    sql += QStringLiteral("INSERT INTO BREATH VALUES ('2024-03-05 10:00:00.000', 1, 1);");
    const struct {
        const char* time;
        int stream, anticlockwise, clockwise, inside;
    } reports[] = {
        {"10:00:02.000", 1, 5, 7, 2}, {"10:00:07.000", 2, 8, 9, 5}, {"10:00:12.000", 3, 9, 11, 3}};
    for (const auto& report : reports) {
        const QString time = QStringLiteral("'2024-03-05 %1'").arg(QLatin1String(report.time));
        sql += QStringLiteral("INSERT INTO STATISTICS_AREA VALUES (%1, 1, %2, 2, 0, %3);")
                   .arg(time)
                   .arg(report.stream)
                   .arg(report.inside);
        sql += QStringLiteral("INSERT INTO STATISTICS_LINE VALUES (%1, 1, %2, 1, 1, %3, %4);")
                   .arg(time)
                   .arg(report.stream)
                   .arg(report.anticlockwise)
                   .arg(report.clockwise);
    }
    queryDatabase(file, sql);
    return file;
}

QStringList resultRows(const QTableWidget* table) {
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells{table->verticalHeaderItem(row)->text()};
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Types a count into a box as the engineer does: selects what it shows and writes over it.
void typeCount(QSpinBox* box, int count) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(count));
}

} // namespace

class tst_e2e_walk_test : public SimWindowTest {
    Q_OBJECT
private slots:
    void needsAnOpenLink();
    void comparesTheTallyWithTheRadar_data();
    void comparesTheTallyWithTheRadar();
    void endsWhenItsLinkCloses();

private:
    // The walk test window over a link to the simulator playing back the counts above.
    myDialogWalkTest* openOnRecordedCounts();
};

myDialogWalkTest* tst_e2e_walk_test::openOnRecordedCounts() {
    if (!radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0"),
                       QStringLiteral("--replay"), recordedCounts(workingDirectory->path())}) ||
        !openTcpClientLink(*window, radar->port(), kRadarAddress))
        return nullptr;
    window->action("act_WalkTest")->trigger();
    auto* dialog = window->findChild<myDialogWalkTest*>();
    if (!dialog || !dialog->isVisible() || !QTest::qWaitForWindowActive(dialog))
        return nullptr;
    return dialog;
}

// The action waits for a link like the other actions on the radar; reached without one all the
// same, it says so.
void tst_e2e_walk_test::needsAnOpenLink() {
    QVERIFY(!window->action("act_WalkTest")->isEnabled());
    boxes->expect(MessageBoxes::Kind::Critical, QStringLiteral("操作错误"),
                  QStringLiteral("通讯口未打开"));
    QAction* walkTest = window->action("act_WalkTest");
    walkTest->setEnabled(true);
    walkTest->trigger();
    QVERIFY(!window->findChild<myDialogWalkTest*>());
}

void tst_e2e_walk_test::comparesTheTallyWithTheRadar_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("countsBefore"); // as the window shows the radar's counts
    QTest::addColumn<QString>("countsAfter");
    QTest::addColumn<QString>("keys"); // L and R for ← and →
    QTest::addColumn<int>("typedIn");  // -1: nothing typed
    QTest::addColumn<int>("typedOut");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QString>("row");

    QTest::newRow("line by the arrow keys: one direction exact, one short by one")
        << "线1"
        << "雷达计数：逆时针 5，顺时针 7"
        << "雷达计数：逆时针 9，顺时针 11"
        << "LRLRLLR" << -1 << -1 << QStringList{"逆时针|4|4|0|100.0%", "顺时针|3|4|1|66.7%"}
        << "1|1|line|4|3|4|4";
    QTest::newRow("area typed in, nobody seen leaving")
        << "区域0"
        << "雷达计数：区域人数 2"
        << "雷达计数：区域人数 3" << QString() << 3 << 0
        << QStringList{"进入|3|3|0|100.0%", "离开|0|2|2|—"} << "1|0|area|3|0|3|2";
}

void tst_e2e_walk_test::comparesTheTallyWithTheRadar() {
    QFETCH(QString, zone);
    QFETCH(QString, countsBefore);
    QFETCH(QString, countsAfter);
    QFETCH(QString, keys);
    QFETCH(int, typedIn);
    QFETCH(int, typedOut);
    QFETCH(QStringList, result);
    QFETCH(QString, row);

    myDialogWalkTest* dialog = openOnRecordedCounts();
    QVERIFY(dialog);
    auto* zones = dialog->findChild<QComboBox*>(QStringLiteral("comboBox_zone"));
    auto* radarCounts = dialog->findChild<QLabel*>(QStringLiteral("label_radarCounts"));
    auto* results = dialog->findChild<QTableWidget*>(QStringLiteral("tableWidget_result"));

    // The radar's first report, before the start.
    QTRY_VERIFY_WITH_TIMEOUT(zones->findText(zone) >= 0, kTimeoutMs);
    zones->setCurrentIndex(zones->findText(zone));
    QTRY_COMPARE_WITH_TIMEOUT(radarCounts->text(), countsBefore, kTimeoutMs);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_start"))->click();
    for (const QChar key : keys) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dialog,
                        key == QLatin1Char('L') ? Qt::Key_Left : Qt::Key_Right);
    }
    if (typedIn >= 0) {
        typeCount(dialog->findChild<QSpinBox*>(QStringLiteral("spinBox_manualIn")), typedIn);
        typeCount(dialog->findChild<QSpinBox*>(QStringLiteral("spinBox_manualOut")), typedOut);
    }
    // The radar's last report, before the stop.
    QTRY_COMPARE_WITH_TIMEOUT(radarCounts->text(), countsAfter, kTimeoutMs);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_stop"))->click();
    QCOMPARE(resultRows(results), result);

    // The row is committed with the writer's next tick, at most 3 s later.
    const QString file = window->dataBaseName();
    QTRY_COMPARE_WITH_TIMEOUT(
        queryDatabase(file, QStringLiteral("SELECT ADDRESS, NUMBER, KIND, MANUAL_IN, MANUAL_OUT, "
                                           "RADAR_IN, RADAR_OUT FROM WALK_TEST")),
        row, kTimeoutMs);
    const QStringList times =
        queryDatabase(file, QStringLiteral("SELECT START, END FROM WALK_TEST")).split('|');
    const QRegularExpression stored(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)"));
    QCOMPARE(times.size(), 2);
    QVERIFY2(stored.match(times[0]).hasMatch() && stored.match(times[1]).hasMatch(),
             qPrintable(times.join(", ")));
    // The test began before the second report and ended after the third.
    QVERIFY2(times[0] < times[1], qPrintable(times.join(", ")));
}

// Closing the link ends a running test with what was counted until then, and the window says why.
void tst_e2e_walk_test::endsWhenItsLinkCloses() {
    myDialogWalkTest* dialog = openOnRecordedCounts();
    QVERIFY(dialog);
    auto* zones = dialog->findChild<QComboBox*>(QStringLiteral("comboBox_zone"));
    auto* radarCounts = dialog->findChild<QLabel*>(QStringLiteral("label_radarCounts"));
    auto* stop = dialog->findChild<QPushButton*>(QStringLiteral("pushButton_stop"));
    QTRY_VERIFY_WITH_TIMEOUT(zones->findText(QStringLiteral("线1")) >= 0, kTimeoutMs);
    zones->setCurrentIndex(zones->findText(QStringLiteral("线1")));
    QTRY_COMPARE_WITH_TIMEOUT(radarCounts->text(), QStringLiteral("雷达计数：逆时针 5，顺时针 7"),
                              kTimeoutMs);
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_start"))->click();
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_in"))->click();
    dialog->findChild<QPushButton*>(QStringLiteral("pushButton_in"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(radarCounts->text(), QStringLiteral("雷达计数：逆时针 8，顺时针 9"),
                              kTimeoutMs);

    window->showNetDialog()->Btn_connect->click();
    QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), kTimeoutMs);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("label_endReason"))->text(),
             QStringLiteral("连接已断开，计数验证已结束"));
    QCOMPARE(resultRows(dialog->findChild<QTableWidget*>(QStringLiteral("tableWidget_result"))),
             QStringList({"逆时针|2|3|1|50.0%", "顺时针|0|2|2|—"}));
    QTRY_COMPARE_WITH_TIMEOUT(
        queryDatabase(window->dataBaseName(),
                      QStringLiteral("SELECT ADDRESS, NUMBER, KIND, MANUAL_IN, MANUAL_OUT, "
                                     "RADAR_IN, RADAR_OUT FROM WALK_TEST")),
        QStringLiteral("1|1|line|2|0|3|2"), kTimeoutMs);
}

QTEST_MAIN(tst_e2e_walk_test)
#include "tst_e2e_walk_test.moc"
