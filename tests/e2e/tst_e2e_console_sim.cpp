// The console end to end: its real main window, offscreen, against the simulated radar run as a
// process, over each kind of link, from the first commands to the recorded run and the closing.

#include "DialogSerial.h"
#include "NetMode.h"
#include "SerialLink.h"
#include "anlyMorvikData.h"
#include "busReports.h"
#include "chartClasses.h"
#include "counterLabel.h"
#include "globalVarManeger.h"
#include "myDialogNetPort.h"
#include "netTestSupport.h"
#include "numberText.h"
#include "seriesPoints.h"
#include "simWindowTest.h"
#include "sqliteQuery.h"
#include "ui_QW_DialogNetPort.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QLabel>
#include <QLineSeries>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr quint16 kRadarAddress = 1;

// Where the simulated people walk: the room and the doorways just outside it, in metres.
const QRectF kFloor(QPointF(-6.0, 0.0), QPointF(6.0, 11.0));

// Every row of a run database but the time it was recorded, table by table in the order stored.
QString recordedRows(const QString& file) {
    static const QStringList kQueries{
        QStringLiteral("SELECT ADDRESS, STREAMNUM, ID, X, Y, VX, VY FROM TARGET ORDER BY rowid"),
        QStringLiteral("SELECT ADDRESS, STREAMNUM, TYPE, ID, COUNT FROM STATISTICS_AREA "
                       "ORDER BY rowid"),
        QStringLiteral("SELECT ADDRESS, STREAMNUM, TYPE, ID, ANTICLOCKWISE, CLOCKWISE "
                       "FROM STATISTICS_LINE ORDER BY rowid"),
        QStringLiteral("SELECT ADDRESS, STREAMNUM FROM BREATH ORDER BY rowid"),
    };
    QStringList tables;
    for (const QString& query : kQueries)
        tables << queryDatabase(file, query);
    return tables.join(QStringLiteral("\n--\n"));
}

QString rowCounts(const QString& file) {
    return queryDatabase(file, QStringLiteral("SELECT (SELECT COUNT(*) FROM TARGET), "
                                              "(SELECT COUNT(*) FROM STATISTICS_AREA), "
                                              "(SELECT COUNT(*) FROM STATISTICS_LINE), "
                                              "(SELECT COUNT(*) FROM BREATH)"));
}

} // namespace

class tst_e2e_console_sim : public SimWindowTest {
    Q_OBJECT

private slots:

    void aRunOverEachLink_data();
    void aRunOverEachLink();
    void carriesOnAfterTheRadarDropsTheLink_data();
    void carriesOnAfterTheRadarDropsTheLink();
    void replaysARecordedRun();
    void aNoisyLinkNeitherStallsTheViewNorDuplicatesRows();
    void radarsOnOneLineKeepTheirReportsApart();
    void closingEmptiesTheTableAndTheCounts_data();
    void closingEmptiesTheTableAndTheCounts();

private:
    // Starts the simulator, with these extra options, and connects the console to it over the
    // link; true once the link is open.
    bool connectOver(const QString& link, const QStringList& simOptions = {});
    bool openNetworkLink(const QString& mode, const QString& ip, quint16 port);
    void closeLink(const QString& link);

    void verifyAreasOnTheChart();
    void verifyTargetsOnTheChartAndInTheTable();
    void verifyCountLabels();
    void verifyRecordedRun();
    void verifyRadarField(const QString& link);
};

bool tst_e2e_console_sim::connectOver(const QString& link, const QStringList& simOptions) {
    const QString loopback = QStringLiteral("127.0.0.1");
    if (link == netModeText(NetMode::TcpClient)) {
        return radar->start(QStringList{QStringLiteral("--tcp-listen"), loopback + ":0"} +
                            simOptions) &&
               openNetworkLink(link, loopback, radar->port());
    }
    if (link == netModeText(NetMode::TcpServer)) {
        const quint16 consolePort = unusedTcpPort();
        return openNetworkLink(link, loopback, consolePort) &&
               radar->start(
                   QStringList{QStringLiteral("--tcp-connect"), loopbackText(consolePort)} +
                   simOptions);
    }
    if (link == netModeText(NetMode::Udp)) {
        const quint16 consolePort = unusedUdpPort();
        return openNetworkLink(link, loopback, consolePort) &&
               radar->start(QStringList{QStringLiteral("--udp"), loopback + ":0",
                                        QStringLiteral("--udp-peer"), loopbackText(consolePort)} +
                            simOptions);
    }
    // The serial link, to the pseudo-terminal the simulator makes.
    const QString path = workingDirectory->path() + QStringLiteral("/radar-pty");
    return radar->start(QStringList{QStringLiteral("--pty"), path} + simOptions) &&
           openSerialLink(*window, path, kRadarAddress);
}

bool tst_e2e_console_sim::openNetworkLink(const QString& mode, const QString& ip, quint16 port) {
    Ui::Dialog* form = window->showNetDialog();
    form->cmb_net_type->setCurrentText(mode);
    const bool remote = mode == netModeText(NetMode::TcpClient);
    (remote ? form->cmb_remote_IP : form->cmb_local_IP)->setEditText(ip);
    (remote ? form->cmb_remote_port : form->cmb_local_port)->setEditText(QString::number(port));
    form->spinBox_radarAddress->setValue(kRadarAddress);
    form->Btn_connect->click();
    return form->Btn_connect->text() == QStringLiteral("关闭");
}

void tst_e2e_console_sim::closeLink(const QString& link) {
    if (link != QLatin1String("serial")) {
        window->showNetDialog()->Btn_connect->click();
        return;
    }
    useSerialDialog(window->action("act_Serial"), [](QmyDialogSerial* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
    });
}

void tst_e2e_console_sim::aRunOverEachLink_data() {
    QTest::addColumn<QString>("link");
    for (const NetMode mode : {NetMode::TcpClient, NetMode::TcpServer, NetMode::Udp})
        QTest::newRow(qPrintable(netModeText(mode))) << netModeText(mode);
    QTest::newRow("serial over a pseudo-terminal") << QStringLiteral("serial");
}

void tst_e2e_console_sim::aRunOverEachLink() {
    QFETCH(QString, link);
    QVERIFY(connectOver(link));
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    for (const auto verify :
         {&tst_e2e_console_sim::verifyAreasOnTheChart,
          &tst_e2e_console_sim::verifyTargetsOnTheChartAndInTheTable,
          &tst_e2e_console_sim::verifyCountLabels, &tst_e2e_console_sim::verifyRecordedRun}) {
        (this->*verify)();
        if (QTest::currentTestFailed())
            return;
    }
    verifyRadarField(link);
}

void tst_e2e_console_sim::verifyRadarField(const QString& link) {
    // The radar's end of the link: where the console connected to, the client or peer it chose,
    // or the serial port.
    QString radarEnd = QStringLiteral("127.0.0.1:%1").arg(radar->port());
    if (link == netModeText(NetMode::TcpServer))
        radarEnd = window->_NetDialog->form()->cmb_remote_IP->currentText();
    else if (link == QLatin1String("serial"))
        radarEnd = window->serialLink->portName();
    QVERIFY(!radarEnd.isEmpty());
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("radarLabel"))->text(),
             QStringLiteral("雷达%1 @ %2").arg(kRadarAddress).arg(radarEnd));
}

void tst_e2e_console_sim::verifyAreasOnTheChart() {
    // The simulator's factory zones: area 0 and trigger line 1; the other numbers are unused.
    QTRY_COMPARE_WITH_TIMEOUT(window->view().walls().shapes().value(kRadarAddress).keys(),
                              (QList<int>{0, 1}), kTimeoutMs);
    const QMap<int, WallEntry> shapes = window->view().walls().shapes().value(kRadarAddress);
    QCOMPARE(seriesPoints(shapes[0].outline),
             (QVector<QPointF>{{-2.5, 2.0}, {2.0, 2.5}, {3.0, 5.5}, {-2.0, 5.0}, {-2.5, 2.0}}));
    QCOMPARE(shapes[0].label->text(), QStringLiteral("区域0"));
    QCOMPARE(seriesPoints(shapes[1].outline), (QVector<QPointF>{{-5.0, 7.0}, {5.0, 7.0}}));
    QCOMPARE(shapes[1].label->text(), QStringLiteral("线1"));
}

void tst_e2e_console_sim::verifyTargetsOnTheChartAndInTheTable() {
    // A track grows by one position with every report, ten a second.
    constexpr int kTrackPositions = 5;
    const auto hasTrack = [this] {
        const QVector<TrackSlot> trackSlots = window->view().trackSlots().value(kRadarAddress);
        return std::any_of(trackSlots.cbegin(), trackSlots.cend(), [](const TrackSlot& slot) {
            return slot.shown->positions().size() >= kTrackPositions;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(hasTrack(), kTimeoutMs);
    const QStandardItemModel* table = window->view().targetModel();
    const QVector<TrackSlot> trackSlots = window->view().trackSlots().value(kRadarAddress);
    QVERIFY(!table->item(0, 0)->text().isEmpty());
    // Every filled row of the table shows where the marker of its target stands, or stood a
    // report or two ago: the table takes the reports on ten times a second at most.
    constexpr int kTableLag = 3; // positions, at ten reports a second
    for (int row = 0; row < table->rowCount() && !table->item(row, 0)->text().isEmpty(); ++row) {
        const int id = table->headerData(row, Qt::Vertical).toInt();
        QVERIFY(id >= 0 && id < trackSlots.size());
        const TrackLayer::Track* shown = trackSlots[id].shown;
        QVERIFY(!shown->isEmpty());
        const QPointF position = shown->positions().last(); // where the marker stands
        QVERIFY2(
            kFloor.contains(position),
            qPrintable(
                QStringLiteral("target %1 at %2, %3").arg(id).arg(position.x()).arg(position.y())));
        const QStringList cells{table->item(row, 0)->text(), table->item(row, 1)->text()};
        QStringList recent;
        const QVector<QPointF> positions = shown->positions();
        for (int back = 1; back <= std::min(kTableLag, int(positions.size())); ++back) {
            const QPointF stood = positions[positions.size() - back];
            recent << morvik::fixedDecimalText(stood.x(), 2) + QLatin1Char(' ') +
                          morvik::fixedDecimalText(stood.y(), 2);
        }
        QVERIFY2(
            recent.contains(cells.join(QLatin1Char(' '))),
            qPrintable(QStringLiteral("target %1: the table shows %2, the track ends %3")
                           .arg(id)
                           .arg(cells.join(QLatin1Char(' ')), recent.join(QStringLiteral(", ")))));
    }
}

void tst_e2e_console_sim::verifyCountLabels() {
    // Area 0 shows the people inside it, line 1 its crossings each way; the others stay empty.
    static const QRegularExpression crossings(QStringLiteral("^逆时针: \\d+ \n\r顺时针: \\d+$"));
    const QList<QLabel*>& labels = window->view().countLabels();
    QTRY_VERIFY_WITH_TIMEOUT(crossings.match(labels[1]->text()).hasMatch(), kTimeoutMs);
    bool isNumber = false;
    labels[0]->text().toUInt(&isNumber);
    QVERIFY2(isNumber, qPrintable(labels[0]->text()));
    for (int unused = 2; unused < labels.size(); ++unused)
        QCOMPARE(labels[unused]->text(), QString());
}

void tst_e2e_console_sim::verifyRecordedRun() {
    const QString file = window->dataBaseName();
    // A heartbeat comes every 5 s, and the file is committed every 3 s.
    QTRY_VERIFY_WITH_TIMEOUT(
        queryDatabase(file, QStringLiteral("SELECT COUNT(*) FROM BREATH WHERE ADDRESS = 1"))
                .toInt() > 0,
        kTimeoutMs);
    QVERIFY(queryDatabase(file, QStringLiteral("SELECT COUNT(*) FROM TARGET WHERE ADDRESS = 1"))
                .toInt() > 0);
    QCOMPARE(
        queryDatabase(file, QStringLiteral("SELECT COUNT(*) FROM TARGET WHERE "
                                           "X NOT BETWEEN -6 AND 6 OR Y NOT BETWEEN 0 AND 11")),
        QStringLiteral("0"));
    QCOMPARE(queryDatabase(file, QStringLiteral("SELECT DISTINCT ADDRESS || ':' || ID "
                                                "FROM STATISTICS_AREA")),
             QStringLiteral("1:0"));
    QCOMPARE(queryDatabase(file, QStringLiteral("SELECT DISTINCT ADDRESS || ':' || ID "
                                                "FROM STATISTICS_LINE")),
             QStringLiteral("1:1"));
}

void tst_e2e_console_sim::carriesOnAfterTheRadarDropsTheLink_data() {
    QTest::addColumn<QString>("link");
    // What the simulator logs for each new connection.
    QTest::addColumn<QString>("connected");
    // How often the console reads the radar: again when it is handed a new TCP-server client,
    // not when its TCP client connects its socket again.
    QTest::addColumn<int>("bursts");
    QTest::newRow("TCP Client: the console reconnects")
        << netModeText(NetMode::TcpClient) << QStringLiteral("console connected from") << 1;
    QTest::newRow("TCP Server: the radar reconnects")
        << netModeText(NetMode::TcpServer) << QStringLiteral("connected to the console at") << 2;
}

void tst_e2e_console_sim::carriesOnAfterTheRadarDropsTheLink() {
    QFETCH(QString, link);
    QFETCH(QString, connected);
    QFETCH(int, bursts);
    QVERIFY(connectOver(link, {QStringLiteral("--drop-connection-every"), QStringLiteral("6")}));
    QTRY_VERIFY2_WITH_TIMEOUT(radar->logLinesWith(connected) >= 2, qPrintable(radar->log()),
                              kTimeoutMs);
    QVERIFY(radar->logLinesWith(QStringLiteral("fault: dropping the connection")) >= 1);

    // Reports flow again.
    const processMorvikData* decoder = window->anlyMorvikThread->worker();
    const qint64 targetsAtReconnection = decoder->tarCnt.loadAcquire();
    constexpr int kReportsPerSecond = 10;
    QTRY_VERIFY_WITH_TIMEOUT(
        decoder->tarCnt.loadAcquire() >= targetsAtReconnection + kReportsPerSecond, kTimeoutMs);
    QVERIFY(globalVarManeger::instance().isPortOpen);
    QStringList expected;
    for (int burst = 0; burst < bursts; ++burst)
        expected += kInformationBurst;
    // One more command would be the start of a burst too many.
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands().mid(0, expected.size() + 1), expected,
                              kTimeoutMs);
}

void tst_e2e_console_sim::replaysARecordedRun() {
    const QString tcpClient = netModeText(NetMode::TcpClient);
    QVERIFY(connectOver(tcpClient));
    const QString recording = window->dataBaseName();
    // Until every kind of report has been committed; a heartbeat comes every 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(
        queryDatabase(recording, QStringLiteral("SELECT COUNT(*) FROM BREATH")).toInt() > 0 &&
            queryDatabase(recording, QStringLiteral("SELECT COUNT(*) FROM STATISTICS_LINE"))
                    .toInt() > 0,
        kTimeoutMs);
    // Closing the console ends its run with what it committed last.
    window.reset();
    radar.reset();
    const QString recorded = recordedRows(recording);
    const QString counts = rowCounts(recording);

    window = std::make_unique<TestWindow>();
    radar = std::make_unique<SimProcess>();
    QVERIFY(connectOver(tcpClient, {QStringLiteral("--replay"), recording,
                                    QStringLiteral("--speed"), QStringLiteral("4")}));
    QTRY_COMPARE_WITH_TIMEOUT(radar->logLinesWith(QStringLiteral("replay finished")), 1,
                              kTimeoutMs);
    const QString replayed = window->dataBaseName();
    QVERIFY(replayed != recording);
    // The last rows reach the file with the next commit, at most 3 s later. Each look at the
    // file starts a process, so the wait counts time rather than looks.
    const QDeadlineTimer deadline(kTimeoutMs);
    while (rowCounts(replayed) != counts && !deadline.hasExpired())
        QTest::qWait(200);
    QCOMPARE(recordedRows(replayed), recorded);
}

void tst_e2e_console_sim::aNoisyLinkNeitherStallsTheViewNorDuplicatesRows() {
    // Eight radars of two people, ten reports a second each, for about 30 s: a tenth of the
    // frames corrupted anywhere, length fields included, and a tenth preceded by random bytes.
    // Small frames make corrupted length fields frequent.
    constexpr int kReportsToWatch = 2400;
    constexpr qint64 kLongestAllowedPauseMs = 1000;
    QVERIFY(
        connectOver(netModeText(NetMode::TcpClient),
                    {QStringLiteral("--address"), QStringLiteral("1-8"), QStringLiteral("--people"),
                     QStringLiteral("2"), QStringLiteral("--corrupt-frames"), QStringLiteral("0.1"),
                     QStringLiteral("--noise"), QStringLiteral("0.1")}));
    // The radar's output pauses while the console reads its settings.
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);

    const processMorvikData* decoder = window->anlyMorvikThread->worker();
    QElapsedTimer sinceLastReport;
    qint64 longestPauseMs = 0;
    int shown = 0;
    const QObject watcher; // ends the connection with this function
    connect(decoder, &processMorvikData::targetRcvAll, &watcher, [&] {
        if (shown++ > 0)
            longestPauseMs = std::max(longestPauseMs, sinceLastReport.elapsed());
        sinceLastReport.restart();
    });
    QTRY_VERIFY_WITH_TIMEOUT(shown >= kReportsToWatch, 6 * kTimeoutMs);
    QVERIFY2(longestPauseMs <= kLongestAllowedPauseMs,
             qPrintable(QStringLiteral("the view waited %1 ms for a report").arg(longestPauseMs)));

    // Once the radar has stopped and the last rows are committed, the file holds each decoded row
    // once. (Closing the link would clear the counters.)
    QVERIFY(radar->stop());
    const QString file = window->dataBaseName();
    const auto rowsIn = [&file](const char* table) {
        return queryDatabase(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table))
            .toLongLong();
    };
    QTRY_COMPARE_WITH_TIMEOUT(rowsIn("TARGET"), decoder->tarCnt.loadAcquire(), kTimeoutMs);
    QCOMPARE(rowsIn("STATISTICS_AREA") + rowsIn("STATISTICS_LINE"), decoder->staCnt.loadAcquire());
    QVERIFY(decoder->staCnt.loadAcquire() > 0);
}

void tst_e2e_console_sim::radarsOnOneLineKeepTheirReportsApart() {
    // Three radars on one serial line, 20 reports a second each, all sending the same stream
    // numbers back to back; a report of 20 people takes three frames.
    constexpr int kRadars = 3;
    constexpr int kReportsToWatch = kRadars * 20 * 5;
    // Every report the view is given: one radar's rows under one number, each id once.
    const processMorvikData* decoder = window->anlyMorvikThread->worker();
    QStringList faults;
    QHash<QString, QStringList> shownIds; // "address/stream": the ids of its fullest report
    const QObject watcher;                // ends the connection with this function
    connect(decoder, &processMorvikData::targetRcvAll, &watcher, [&](const TargetRecord& report) {
        if (report.rows.isEmpty())
            return;
        const quint16 stream = report.rows.first().streamNum;
        QSet<quint8> ids;
        QStringList idTexts;
        for (const TargetRow& row : report.rows) {
            if (row.streamNum != stream || ids.contains(row.id) || report.rows.size() > 32)
                faults << QStringLiteral("radar %1: report of %2 rows under stream %3 and %4")
                              .arg(report.address)
                              .arg(report.rows.size())
                              .arg(stream)
                              .arg(row.streamNum);
            ids.insert(row.id);
            idTexts << QString::number(row.id);
        }
        shownIds[QStringLiteral("%1/%2").arg(report.address).arg(stream)] = idTexts;
    });
    QVERIFY(
        connectOver(QStringLiteral("serial"),
                    {QStringLiteral("--address"), QStringLiteral("1-3"), QStringLiteral("--people"),
                     QStringLiteral("20"), QStringLiteral("--max-rows-per-frame"),
                     QStringLiteral("8"), QStringLiteral("--same-stream-numbers"),
                     QStringLiteral("--target-period"), QStringLiteral("50")}));
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);

    QTRY_VERIFY_WITH_TIMEOUT(shownIds.size() >= kReportsToWatch, 2 * kTimeoutMs);
    QVERIFY(radar->stop());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 5).join(QLatin1Char('\n'))));

    // The run database, once it holds every decoded row: each report is the rows of one radar
    // under one number, no more than 32, each id once, and they are the rows the view was given.
    const QString file = window->dataBaseName();
    QTRY_COMPARE_WITH_TIMEOUT(
        queryDatabase(file, QStringLiteral("SELECT COUNT(*) FROM TARGET")).toLongLong(),
        decoder->tarCnt.loadAcquire(), kTimeoutMs);
    QCOMPARE(joinedReports(file), 0);
    const QStringList recorded =
        queryDatabase(file, QStringLiteral("SELECT ADDRESS || '/' || STREAMNUM, "
                                           "GROUP_CONCAT(ID, ' ') FROM (SELECT * FROM TARGET "
                                           "ORDER BY rowid) GROUP BY ADDRESS, STREAMNUM"))
            .split(QLatin1Char('\n'));
    // The view's last reports may still be on their way.
    QTRY_COMPARE_WITH_TIMEOUT(shownIds.size(), recorded.size(), kTimeoutMs);
    for (const QString& report : recorded) {
        const QStringList fields = report.split(QLatin1Char('|'));
        QCOMPARE(fields.value(1), shownIds.value(fields.value(0)).join(QLatin1Char(' ')));
    }
    // The radars did send the same numbers: most numbers came from all three.
    QVERIFY(numbersOfEveryRadar(file, kRadars) >= kReportsToWatch / kRadars / 2);
}

void tst_e2e_console_sim::closingEmptiesTheTableAndTheCounts_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("TCP Client") << netModeText(NetMode::TcpClient);
    QTest::newRow("serial over a pseudo-terminal") << QStringLiteral("serial");
}

void tst_e2e_console_sim::closingEmptiesTheTableAndTheCounts() {
    QFETCH(QString, link);
    QVERIFY(connectOver(link));
    const QStandardItemModel* table = window->view().targetModel();
    const QList<QLabel*>& countLabels = window->view().countLabels();
    const auto counterTexts = [this] {
        QStringList texts;
        for (const CounterLabel* counter : window->statusLabel)
            texts << counter->text();
        return texts;
    };
    const QStringList zeroCounters{"目标包:0", "统计包:0", "心跳包:0", "总包:0"};
    QTRY_VERIFY_WITH_TIMEOUT(!table->item(0, 0)->text().isEmpty() &&
                                 !countLabels[0]->text().isEmpty() &&
                                 counterTexts() != zeroCounters,
                             kTimeoutMs);

    closeLink(link);
    const auto tableIsAsAtStart = [table] {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->headerData(row, Qt::Vertical).toString() != QString::number(row))
                return false;
            for (int column = 0; column < table->columnCount(); ++column) {
                if (!table->item(row, column)->text().isEmpty())
                    return false;
            }
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(tableIsAsAtStart(), kTimeoutMs);
    for (const QLabel* label : countLabels)
        QCOMPARE(label->text(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(counterTexts(), zeroCounters, kTimeoutMs);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("radarLabel"))->text(), QString());
}

QTEST_MAIN(tst_e2e_console_sim)
#include "tst_e2e_console_sim.moc"
