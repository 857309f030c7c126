// What the console's run database holds besides the reports, end to end: the real main window,
// offscreen, against the simulated radar over TCP. The radar's configuration as the run's answers
// told it, and the run's link health, made with their first rows; a run without a link leaves the
// four report tables alone.

#include "configReview.h"
#include "linkHealth.h"
#include "radarConfig.h"
#include "runTableRows.h"
#include "simWindowTest.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr quint16 kRadarAddress = 1;

} // namespace

class tst_e2e_run_facts : public SimWindowTest {
    Q_OBJECT

private slots:
    void theRunKeepsTheRadarsConfiguration();
    void theRunKeepsItsLinkHealthUnderFaults();
    void aRunWithoutALinkKeepsTheFourReportTables();

private:
    // Closes the window as the engineer does, which ends the run; returns its database.
    QString endTheRun();
};

QString tst_e2e_run_facts::endTheRun() {
    const QString file = window->dataBaseName();
    window->close();
    return file;
}

// Saved with "保存配置…", the configuration the console read is the one the run database holds
// last, every field known.
void tst_e2e_run_facts::theRunKeepsTheRadarsConfiguration() {
    QVERIFY(radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")}));
    QVERIFY(openTcpClientLink(*window, radar->port(), kRadarAddress));
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("site.json"));
    boxes->expect(MessageBoxes::Kind::Information, QStringLiteral("完成"),
                  QStringLiteral("配置已保存"));
    window->findChild<ConfigReview*>()->saveRadarConfig(path, false);
    QTRY_VERIFY_WITH_TIMEOUT(boxes->allShown(), kTimeoutMs);
    const ConfigLoad saved = loadConfigFile(path);
    QVERIFY2(saved.error.isEmpty(), qPrintable(saved.error));
    // The radar reports again after the read.
    QTRY_VERIFY_WITH_TIMEOUT(window->linkHealth->figures().reportsPerSecond > 0, kTimeoutMs);

    const QString file = endTheRun();
    const QStringList row = runTableRows::lastRow(file, QStringLiteral("RADAR_CONFIG"));
    QCOMPARE(row.size(), 3);
    QCOMPARE(row[1], QString::number(kRadarAddress));
    const ConfigLoad recorded = parseConfig(row[2].toUtf8());
    QVERIFY2(recorded.error.isEmpty(), qPrintable(recorded.error));
    QCOMPARE(recorded.config.unknown, QStringList());
    QCOMPARE(QString::fromUtf8(configJson(recorded.config)),
             QString::fromUtf8(configJson(saved.config)));

    const QStringList health = runTableRows::lastRow(file, QStringLiteral("LINK_HEALTH"));
    QCOMPARE(health.size(), 5);
    QVERIFY2(health[1].toInt() > 0, qPrintable(health.join('|')));
    QCOMPARE(health.mid(2), (QStringList{"0", "0", "0"}));
}

// The run's last row holds at least what the status bar showed of the link, and both faults.
void tst_e2e_run_facts::theRunKeepsItsLinkHealthUnderFaults() {
    QVERIFY(radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--corrupt-frames"), QStringLiteral("0.2"),
                          QStringLiteral("--drop-connection-every"), QStringLiteral("2")}));
    QVERIFY(openTcpClientLink(*window, radar->port(), kRadarAddress));
    const LinkHealth::Figures& shown = window->linkHealth->figures();
    QTRY_VERIFY_WITH_TIMEOUT(shown.crcFailures > 0 && shown.reconnections > 0, kTimeoutMs);
    const quint64 crcFailuresShown = shown.crcFailures;
    const int reconnectionsShown = shown.reconnections;

    const QStringList health = runTableRows::lastRow(endTheRun(), QStringLiteral("LINK_HEALTH"));
    QCOMPARE(health.size(), 5);
    QVERIFY2(health[1].toInt() > 0 && health[2].toULongLong() >= crcFailuresShown &&
                 health[4].toInt() >= reconnectionsShown,
             qPrintable(health.join('|')));
}

void tst_e2e_run_facts::aRunWithoutALinkKeepsTheFourReportTables() {
    QCOMPARE(runTableRows::tableNames(endTheRun()),
             (QStringList{"TARGET", "STATISTICS_AREA", "STATISTICS_LINE", "BREATH"}));
}

QTEST_MAIN(tst_e2e_run_facts)
#include "tst_e2e_run_facts.moc"
