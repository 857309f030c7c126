// The counts panel "计数曲线" against two simulated radars: its points are the statistics rows
// the console records, read back with the sqlite3 tool, and it starts afresh with a new link.

#include "countsChartView.h"
#include "countsModel.h"
#include "countsPanel.h"
#include "seriesPoints.h"
#include "simWindowTest.h"
#include "sqliteQuery.h"
#include "ui_QW_DialogNetPort.h"

#include <QAction>
#include <QChart>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLineSeries>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kDialogAddress = 1;
// Statistics come every second from each radar.
constexpr int kReportsPerRadar = 4;

// The statistics rows of a run database as "TIME|ADDRESS|ID|COUNT" for areas and
// "TIME|ADDRESS|ID|ANTICLOCKWISE|CLOCKWISE" for lines, in the order of the panel's series.
QString recordedCounts(const QString& file) {
    return queryDatabase(file, QStringLiteral("SELECT TIME, ADDRESS, ID, COUNT FROM "
                                              "STATISTICS_AREA ORDER BY ADDRESS, ID, TIME")) +
           QStringLiteral("\n--\n") +
           queryDatabase(file, QStringLiteral("SELECT TIME, ADDRESS, ID, ANTICLOCKWISE, CLOCKWISE "
                                              "FROM STATISTICS_LINE ORDER BY ADDRESS, ID, TIME"));
}

QString timeText(qreal ms) {
    return QDateTime::fromMSecsSinceEpoch(qint64(ms))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The panel's points written as recordedCounts writes the rows; a line's two series side by
// side.
QString plottedCounts(const CountsModel& model) {
    QStringList areas;
    QStringList lines;
    const QVector<CountsModel::Series>& series = model.series();
    for (int i = 0; i < series.size(); ++i) {
        const CountsModel::Key& key = series[i].key;
        const QString shape = QStringLiteral("|%1|%2|").arg(key.address).arg(key.id);
        const bool line = key.type == 1;
        const QVector<QPointF>& clockwise = line ? series[i + 1].points : series[i].points;
        for (int p = 0; p < series[i].points.size(); ++p) {
            const QPointF point = series[i].points[p];
            (line ? lines : areas)
                << timeText(point.x()) + shape + QString::number(point.y()) +
                       (line ? QStringLiteral("|") + QString::number(clockwise.value(p).y())
                             : QString());
        }
        i += line; // past the clockwise series
    }
    // The database sorts by address and number, and within them by time, as the series are.
    return areas.join(QLatin1Char('\n')) + QStringLiteral("\n--\n") + lines.join(QLatin1Char('\n'));
}

qint64 oldestPoint(const CountsModel& model) {
    qint64 oldest = std::numeric_limits<qint64>::max();
    for (const CountsModel::Series& series : model.series())
        oldest = std::min(oldest, qint64(series.points.first().x()));
    return oldest;
}

} // namespace

class tst_e2e_counts_panel : public SimWindowTest {
    Q_OBJECT
private slots:
    void pointsAreTheRecordedStatisticsRows();
    void aNewLinkStartsEmpty();

private:
    CountsModel* model() const { return window->findChild<CountsModel*>(); }
    CountsPanel* panel() const { return window->findChild<CountsPanel*>(); }
    bool connectToRadars() {
        return radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0"),
                             QStringLiteral("--address"), QStringLiteral("1-2"),
                             QStringLiteral("--people"), QStringLiteral("24")}) &&
               openTcpClientLink(*window, radar->port(), kDialogAddress);
    }
    void closeLink() { window->showNetDialog()->Btn_connect->click(); }
    // Area 0 and line 1 of both radars, each with at least `reports` points.
    bool reportedFromBoth(int reports) const {
        return model()->series().size() == 6 && model()->pointCount() >= 6 * reports;
    }
};

void tst_e2e_counts_panel::pointsAreTheRecordedStatisticsRows() {
    window->show();
    window->action("act_CountsPanel")->trigger();
    QVERIFY(connectToRadars());
    QTRY_VERIFY_WITH_TIMEOUT(reportedFromBoth(kReportsPerRadar), kTimeoutMs);
    closeLink();
    // What was on its way reaches the panel and the file alike; the file takes it with its next
    // commit, at most 3 s later. Each look at the file starts a process, so the wait counts
    // time rather than looks.
    const QString file = window->dataBaseName();
    const QDeadlineTimer deadline(kTimeoutMs);
    while (recordedCounts(file) != plottedCounts(*model()) && !deadline.hasExpired())
        QTest::qWait(200);
    QCOMPARE(plottedCounts(*model()), recordedCounts(file));

    // The chart shows the same points under the panel's names.
    const QList<QAbstractSeries*> shown = panel()->chartView()->chart()->series();
    QCOMPARE(shown.size(), 6);
    QTRY_COMPARE_WITH_TIMEOUT(seriesPoints(qobject_cast<QLineSeries*>(shown.last())).size(),
                              model()->series().last().points.size(), kTimeoutMs);
    QStringList names;
    for (int i = 0; i < shown.size(); ++i) {
        names << shown[i]->name();
        QCOMPARE(seriesPoints(qobject_cast<QLineSeries*>(shown[i])), model()->series()[i].points);
    }
    QCOMPARE(names, QStringList({"雷达1 区域0", "雷达1 线1 逆时针", "雷达1 线1 顺时针",
                                 "雷达2 区域0", "雷达2 线1 逆时针", "雷达2 线1 顺时针"}));
}

void tst_e2e_counts_panel::aNewLinkStartsEmpty() {
    QVERIFY(connectToRadars());
    QTRY_VERIFY_WITH_TIMEOUT(reportedFromBoth(2), kTimeoutMs);
    closeLink();
    // A closed link leaves its counts to be looked at.
    QVERIFY(!model()->series().isEmpty());

    const qint64 reopened = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(openTcpClientLink(*window, radar->port(), kDialogAddress));
    // Only what the new link brought, however late the last reports of the old one came.
    QTRY_VERIFY_WITH_TIMEOUT(reportedFromBoth(1) && oldestPoint(*model()) >= reopened, kTimeoutMs);
}

QTEST_MAIN(tst_e2e_counts_panel)
#include "tst_e2e_counts_panel.moc"
