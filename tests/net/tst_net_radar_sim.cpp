// The console and the simulated radar (morvik-sim, run as a process) over each network mode: the
// radar answers the commands the console sends when the link becomes current, and its reports
// are decoded.

#include "anlyMorvikData.h"
#include "morvik_records.h"
#include "netTestSupport.h"
#include "ui_QW_DialogNetPort.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;

// The simulator as a child process, stopped when the test ends.
class Simulator {
public:
    explicit Simulator(const QStringList& arguments) {
        process.start(QStringLiteral(MORVIK_SIM_EXECUTABLE),
                      arguments + QStringList{QStringLiteral("--seed"), QStringLiteral("1")});
    }
    ~Simulator() {
        process.terminate();
        process.waitForFinished(kTimeoutMs);
    }

    // The port of its first line on standard output, which tells where it is.
    quint16 port() {
        QByteArray output;
        while (!output.contains('\n') && process.waitForReadyRead(kTimeoutMs))
            output += process.readAllStandardOutput();
        static const QRegularExpression where(QStringLiteral(R"(127\.0\.0\.1:(\d+))"));
        return quint16(where.match(QString::fromUtf8(output)).captured(1).toUInt());
    }

private:
    QProcess process;
};

} // namespace

class tst_net_radar_sim : public WindowTest {
    Q_OBJECT

private slots:
    void reachesTheRadar_data();
    void reachesTheRadar();
};

void tst_net_radar_sim::reachesTheRadar_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("TCP Client") << "TCP Client";
    QTest::newRow("TCP Server") << "TCP Server";
    QTest::newRow("UDP") << "UDP";
}

void tst_net_radar_sim::reachesTheRadar() {
    QFETCH(QString, mode);
    Ui::Dialog* form = window->showNetDialog();
    QVERIFY(form);
    processMorvikData* decoder = window->anlyMorvikThread->worker();
    QSignalSpy reportTimes(decoder, &processMorvikData::timeGet);
    QSignalSpy targets(decoder, &processMorvikData::targetRcvAll);
    form->cmb_net_type->setCurrentText(mode);

    std::unique_ptr<Simulator> radar;
    if (mode == QLatin1String("TCP Client")) {
        radar = std::make_unique<Simulator>(
            QStringList{QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0")});
        form->cmb_remote_IP->setEditText(QStringLiteral("127.0.0.1"));
        form->cmb_remote_port->setEditText(QString::number(radar->port()));
        form->Btn_connect->click();
    } else {
        const quint16 consolePort =
            mode == QLatin1String("UDP") ? unusedUdpPort() : unusedTcpPort();
        form->cmb_local_IP->setEditText(QStringLiteral("127.0.0.1"));
        form->cmb_local_port->setEditText(QString::number(consolePort));
        form->Btn_connect->click();
        const QStringList link =
            mode == QLatin1String("UDP")
                ? QStringList{QStringLiteral("--udp"), QStringLiteral("127.0.0.1:0"),
                              QStringLiteral("--udp-peer"), loopbackText(consolePort)}
                : QStringList{QStringLiteral("--tcp-connect"), loopbackText(consolePort)};
        radar = std::make_unique<Simulator>(link);
    }
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("关闭"));

    // The read of the target report period is answered with the radar's 100 ms...
    QTRY_VERIFY_WITH_TIMEOUT(!reportTimes.isEmpty(), kTimeoutMs);
    QCOMPARE(reportTimes.first().first().value<ReportTimeRecord>().code, quint16(100));
    // ...and its target reports are decoded.
    QTRY_VERIFY_WITH_TIMEOUT(!targets.isEmpty(), kTimeoutMs);
    QCOMPARE(targets.first().first().value<TargetRecord>().address, quint16(1));
}

QTEST_MAIN(tst_net_radar_sim)
#include "tst_net_radar_sim.moc"
