// The status bar's link health field against the simulated radar: the frames it corrupts and
// the noise it adds on the line, the connections it drops, and "清空"; the device label and the
// radar field as the connection is made again.

#include "appTestSupport.h"
#include "linkHealth.h"
#include "simWindowTest.h"
#include "ui_QW_DialogNetPort.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kRadarAddress = 1;
const QString kConnected = QStringLiteral("console connected from");

// The faults that the simulator logged after the console had connected, by what they do to a
// frame: header FF FF 5A A5, address, length, then command code, payload and CRC.
struct InjectedFaults {
    int headers = 0;   // the frame is not recognised at all
    int addresses = 0; // outside the CRC: the frame passes, for another radar
    int lengths = 0;   // dropped with a CRC failure, unless the length falls below 2
    int bodies = 0;    // dropped with a CRC failure
    int noiseBursts = 0;

    int corrupted() const { return headers + addresses + lengths + bodies; }
};

InjectedFaults faultsOnTheConnection(const QString& log) {
    static const QRegularExpression corruptedAt(
        QStringLiteral(R"(fault: frame byte (\d+) of \d+ corrupted)"));
    InjectedFaults faults;
    const QStringList lines = log.split(QLatin1Char('\n'));
    bool connected = false;
    for (const QString& line : lines) {
        connected = connected || line.contains(kConnected);
        if (!connected)
            continue; // went to nobody
        if (line.contains(QStringLiteral("bytes of noise")))
            ++faults.noiseBursts;
        const QRegularExpressionMatch match = corruptedAt.match(line);
        if (!match.hasMatch())
            continue;
        const int at = match.captured(1).toInt();
        int& kind = at < 4   ? faults.headers
                    : at < 6 ? faults.addresses
                    : at < 8 ? faults.lengths
                             : faults.bodies;
        ++kind;
    }
    return faults;
}

// The console's end of the connection that the simulator accepted last.
QString lastConsoleEnd(const QString& log) {
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const int at = line->indexOf(kConnected);
        if (at >= 0)
            return line->mid(at + kConnected.size()).trimmed();
    }
    return QString();
}

} // namespace

class tst_e2e_link_health : public SimWindowTest {
    Q_OBJECT

private slots:

    void countsMatchTheFaultsOnTheLine_data();
    void countsMatchTheFaultsOnTheLine();
    void reconnectionsAreCountedAndClearedWithTheRest();
    void deviceLabelAndRadarFieldAfterAReconnection();

private:
    bool connectToRadar(const QStringList& simOptions);
    const LinkHealth::Figures& figures() const { return window->linkHealth->figures(); }
};

bool tst_e2e_link_health::connectToRadar(const QStringList& simOptions) {
    return radar->start(QStringList{QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")} +
                        simOptions) &&
           openTcpClientLink(*window, radar->port(), kRadarAddress);
}

void tst_e2e_link_health::countsMatchTheFaultsOnTheLine_data() {
    QTest::addColumn<QStringList>("simOptions");
    QTest::newRow("corrupted frames and noise")
        << QStringList{"--corrupt-frames", "0.25", "--noise", "0.25"};
    QTest::newRow("noise alone") << QStringList{"--noise", "0.3"};
}

void tst_e2e_link_health::countsMatchTheFaultsOnTheLine() {
    QFETCH(QStringList, simOptions);
    constexpr int kFaultsToWatch = 30;
    QVERIFY(connectToRadar(simOptions));
    const auto faultsSoFar = [this] {
        const InjectedFaults faults = faultsOnTheConnection(radar->log());
        return faults.corrupted() + faults.noiseBursts;
    };
    QTRY_VERIFY_WITH_TIMEOUT(faultsSoFar() >= kFaultsToWatch, kTimeoutMs);
    // The simulator delivers what it has sent before it ends; once a whole second has passed
    // without a report, the console has read it all.
    QVERIFY(radar->stop());
    QTRY_COMPARE_WITH_TIMEOUT(figures().reportsPerSecond, 0.0, kTimeoutMs);

    const InjectedFaults faults = faultsOnTheConnection(radar->log());
    const QString summary =
        QStringLiteral("corrupted header %1, address %2, length %3, body %4; noise %5; "
                       "counted CRC failures %6, resyncs %7")
            .arg(faults.headers)
            .arg(faults.addresses)
            .arg(faults.lengths)
            .arg(faults.bodies)
            .arg(faults.noiseBursts)
            .arg(figures().crcFailures)
            .arg(figures().resyncs);
    qInfo().noquote() << summary;
    const auto crcFailures = int(figures().crcFailures);
    const auto resyncs = int(figures().resyncs);
    QVERIFY2(crcFailures >= faults.bodies && crcFailures <= faults.bodies + faults.lengths,
             qPrintable(summary));
    if (faults.corrupted() == 0) {
        // Every burst of noise stands before a frame, which is found behind it.
        QVERIFY2(resyncs == faults.noiseBursts, qPrintable(summary));
    } else {
        // A damaged frame next to noise or to another damaged frame is skipped in one go.
        QVERIFY2(resyncs > 0 &&
                     resyncs <= faults.noiseBursts + faults.corrupted() - faults.addresses,
                 qPrintable(summary));
    }
    QVERIFY2(window->linkHealth->text().contains(
                 QStringLiteral("CRC:%1 重同步:%2").arg(crcFailures).arg(resyncs)),
             qPrintable(window->linkHealth->text()));
}

void tst_e2e_link_health::reconnectionsAreCountedAndClearedWithTheRest() {
    QVERIFY(connectToRadar({QStringLiteral("--drop-connection-every"), QStringLiteral("2")}));
    QVERIFY(window->linkHealth->toolTip().contains(QStringLiteral("重连")));
    // About eleven reports a second while the connection stands: ten target reports and a
    // statistics report, a heartbeat every five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        figures().reportsPerSecond >= 9.0 && figures().reportsPerSecond <= 13.0, kTimeoutMs);

    QTRY_VERIFY_WITH_TIMEOUT(radar->logLinesWith(kConnected) >= 3, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(figures().reconnections, radar->logLinesWith(kConnected) - 1,
                              kTimeoutMs);
    const QDateTime last = figures().lastReconnection;
    QVERIFY(last.isValid());
    QVERIFY(qAbs(last.secsTo(QDateTime::currentDateTime())) < 10);
    QTRY_VERIFY_WITH_TIMEOUT(window->linkHealth->text().endsWith(
                                 QStringLiteral(" 重连:%1").arg(figures().reconnections)),
                             kTimeoutMs);
    // Its time is told in the tool tip, where it takes no room from the bar.
    QVERIFY(window->linkHealth->toolTip().endsWith(
        QStringLiteral("最近一次重连：%1")
            .arg(figures().lastReconnection.toString(QStringLiteral("HH:mm:ss")))));

    window->findChild<QPushButton*>(QStringLiteral("BtnClear"))->click();
    QCOMPARE(figures().reconnections, 0);
    QVERIFY(!figures().lastReconnection.isValid());
    QCOMPARE(window->linkHealth->text(), QStringLiteral("报告/秒:0.0 CRC:0 重同步:0 重连:0"));

    // Closing the link empties the field; the next link starts from zero again.
    window->showNetDialog()->Btn_connect->click();
    QCOMPARE(window->linkHealth->text(), QString());
    QVERIFY(openTcpClientLink(*window, radar->port(), kRadarAddress));
    QCOMPARE(window->linkHealth->text(), QStringLiteral("报告/秒:0.0 CRC:0 重同步:0 重连:0"));
}

void tst_e2e_link_health::deviceLabelAndRadarFieldAfterAReconnection() {
    QVERIFY(connectToRadar({QStringLiteral("--drop-connection-every"), QStringLiteral("2")}));
    const QLabel* device = window->deviceLabel;
    const QLabel* radarField = window->findChild<QLabel*>(QStringLiteral("radarLabel"));
    QVERIFY(radarField);
    const QString radarEnd =
        QStringLiteral("雷达%1 @ 127.0.0.1:%2").arg(kRadarAddress).arg(radar->port());
    QTRY_COMPARE_WITH_TIMEOUT(device->text(), "TCP Client: " + lastConsoleEnd(radar->log()),
                              kTimeoutMs);
    const QString firstDevice = device->text();
    QCOMPARE(radarField->text(), radarEnd);

    // Each new connection comes from a local port of its own, which the device label follows;
    // the radar's end stays the same.
    QTRY_VERIFY_WITH_TIMEOUT(figures().reconnections >= 1, kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(device->text(), "TCP Client: " + lastConsoleEnd(radar->log()),
                              kTimeoutMs);
    QVERIFY(device->text() != firstDevice);
    QCOMPARE(radarField->text(), radarEnd);
}

QTEST_MAIN(tst_e2e_link_health)
#include "tst_e2e_link_health.moc"
