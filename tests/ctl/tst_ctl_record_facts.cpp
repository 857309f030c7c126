// morvik-ctl record against morvik-sim: besides the reports, the run database holds the radar's
// configuration, read once at the start, and the run's link health, also under the faults the
// simulator injects.

#include "ctlRun.h"
#include "netTestSupport.h"
#include "radarConfig.h"
#include "runTableRows.h"
#include "simProcess.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Records a short run from a simulator started with the faults of one data row, then reads the run
// database back. Each row checks the last link health row against what its faults should cause.
// Only the row without faults goes on to the configuration: it saves the radar's own through a
// second command and compares that with the recorded one, so the simulator must outlive the
// recording.
class tst_ctl_record_facts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordKeepsTheConfigurationAndTheLinkHealth_data();
    void recordKeepsTheConfigurationAndTheLinkHealth();

private:
    std::unique_ptr<SimProcess> radar;
    std::unique_ptr<QTemporaryDir> directory;
};

// Runs before each data row, so no row sees the simulator, faults or run.db of another.
void tst_ctl_record_facts::init() {
    radar = std::make_unique<SimProcess>();
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
}

void tst_ctl_record_facts::cleanup() {
    radar.reset();
    directory.reset();
}

void tst_ctl_record_facts::recordKeepsTheConfigurationAndTheLinkHealth_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<bool>("corrupted"); // some CRC failures
    QTest::addColumn<bool>("dropped");   // some reconnections, else none

    QTest::newRow("a clean link") << QStringList() << "4" << false << false;
    QTest::newRow("corrupted frames")
        << QStringList{"--corrupt-frames", "0.2"} << "4" << true << false;
    QTest::newRow("a dropped connection")
        << QStringList{"--drop-connection-every", "2"} << "7" << false << true;
}

void tst_ctl_record_facts::recordKeepsTheConfigurationAndTheLinkHealth() {
    QFETCH(QStringList, faults);
    QFETCH(QString, seconds);
    QFETCH(bool, corrupted);
    QFETCH(bool, dropped);
    // Port 0 lets the system pick a free port, which radar->port() then gives for the URL.
    QVERIFY(radar->start(QStringList{"--tcp-listen", "127.0.0.1:0"} + faults));
    const QString url = QStringLiteral("tcp://") + loopbackText(radar->port());
    const QString file = directory->filePath(QStringLiteral("run.db"));

    const CtlRun run = runCtl({"--connect", url, "record", "--seconds", seconds, "--db", file});
    QVERIFY2(run.exitCode == 0, qPrintable(failureText(run)));

    const QStringList health = runTableRows::lastRow(file, QStringLiteral("LINK_HEALTH"));
    // The columns are TIME, REPORTS, CRC_FAILURES, RESYNCS and RECONNECTIONS, so indexes 1, 2 and
    // 4 below are reports, CRC failures and reconnections.
    QCOMPARE(health.size(), 5);
    QVERIFY2(health[1].toInt() > 0, qPrintable(health.join('|'))); // reports
    if (corrupted)
        QVERIFY2(health[2].toInt() > 0, qPrintable(health.join('|')));
    // Checked both ways: corrupted frames alone must cause no reconnection, so that row expects 0
    // here.
    QCOMPARE(health[4].toInt() > 0, dropped);
    // A faulty link may lose an answer three times and leave a field unread.
    if (!faults.isEmpty())
        return;
    QCOMPARE(health[2], QStringLiteral("0"));

    const QString saved = directory->filePath(QStringLiteral("saved.json"));
    const CtlRun save = runCtl({"--connect", url, "config", "save", saved});
    QVERIFY2(save.exitCode == 0, qPrintable(failureText(save)));
    const ConfigLoad simulators = loadConfigFile(saved);
    QVERIFY2(simulators.error.isEmpty(), qPrintable(simulators.error));
    // Ordered by rowid so that rows.last() is the row inserted last, if the table holds several.
    const QList<QStringList> rows = runTableRows::select(
        file, QStringLiteral("SELECT CONFIG FROM RADAR_CONFIG WHERE ADDRESS = 1 ORDER BY rowid"));
    QVERIFY(!rows.isEmpty());
    const ConfigLoad recorded = parseConfig(rows.last().first().toUtf8());
    QVERIFY2(recorded.error.isEmpty(), qPrintable(recorded.error));
    QCOMPARE(recorded.config.unknown, QStringList());
    // Both sides pass through configJson, so differences in the layout of the stored texts do not
    // count.
    QCOMPARE(QString::fromUtf8(configJson(recorded.config)),
             QString::fromUtf8(configJson(simulators.config)));
}

QTEST_GUILESS_MAIN(tst_ctl_record_facts)
#include "tst_ctl_record_facts.moc"
