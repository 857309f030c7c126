// The TCP client link against a radar played by a TCP server in the test: a refused
// connection, the keep-alive, the reconnect after the radar restarts, and commands and reports
// end to end.

#include "NetAssistant.h"
#include "NetHelper.h"
#include "NetThread.h"
#include "anlyMorvikData.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "netTestSupport.h"
#include "throttled_reader.h"
#include "ui_QW_DialogNetPort.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using Kind = MessageBoxes::Kind;

class tst_net_tcp_client : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedConnectionChangesNothing();
    void keepAliveOnlyWhileIdle();
    void reconnectsAfterTheRadarRestarts();
    void commandsAndReportsFlow();
    void aFloodWaitsForTheParser();

private:
    // The radar listens on `port` (a fresh one if 0) and keeps the connection it accepts.
    void startRadar(quint16 port = 0, bool acknowledges = false);
    void clickConnect(quint16 port);
    // Waits for `count` more ticks of the keep-alive timer.
    void waitForKeepAliveTicks(int count);

    Ui::Dialog* form = nullptr;
    std::unique_ptr<QTcpServer> radarServer;
    std::unique_ptr<StreamRadar> radar;
};

void tst_net_tcp_client::init() {
    WindowTest::init();
    form = window->showNetDialog();
    QVERIFY(form);
    form->cmb_net_type->setCurrentText(QStringLiteral("TCP Client"));
    form->cmb_remote_IP->setEditText(QStringLiteral("127.0.0.1"));
}

void tst_net_tcp_client::cleanup() {
    radar.reset();
    radarServer.reset();
    WindowTest::cleanup();
}

void tst_net_tcp_client::startRadar(quint16 port, bool acknowledges) {
    radarServer = std::make_unique<QTcpServer>();
    QVERIFY(radarServer->listen(QHostAddress::LocalHost, port));
    connect(radarServer.get(), &QTcpServer::newConnection, this, [this, acknowledges] {
        radar = std::make_unique<StreamRadar>(radarServer->nextPendingConnection(), acknowledges);
    });
}

void tst_net_tcp_client::clickConnect(quint16 port) {
    form->cmb_remote_port->setEditText(QString::number(port));
    form->Btn_connect->click();
}

void tst_net_tcp_client::waitForKeepAliveTicks(int count) {
    QSignalSpy ticks(window->netWorker()->helper()->keepAliveTimer(), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= count, 10000);
}

void tst_net_tcp_client::refusedConnectionChangesNothing() {
    const QString labelBefore = window->deviceLabel->text();
    boxes->expect(Kind::Critical, QStringLiteral("打开失败"),
                  QStringLiteral("建立连接失败，请检查设备连接、IP设置、以及端口号是否被占用"));
    clickConnect(unusedTcpPort());

    QVERIFY2(boxes->allShown(), qPrintable(boxes->describePending()));
    const auto& registry = globalVarManeger::instance();
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("打开"));
    QVERIFY(!registry.isPortOpen);
    QVERIFY(!registry.curProtocol);
    QVERIFY(!registry.curSendFun.isSet());
    QVERIFY(form->groupBox->isEnabled());
    QVERIFY(form->groupBox_2->isEnabled());
    QVERIFY(window->action("act_Serial")->isEnabled());
    QVERIFY(!window->action("act_SetParm")->isEnabled());
    QCOMPARE(window->deviceLabel->text(), labelBefore);

    // The next attempt, with a radar there, opens.
    startRadar();
    clickConnect(radarServer->serverPort());
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("关闭"));
    QVERIFY(registry.isPortOpen);
}

void tst_net_tcp_client::keepAliveOnlyWhileIdle() {
    // Stopped, the scheduler leaves the radar-information burst waiting in the queue.
    window->stopSchedulerTick();
    startRadar();
    clickConnect(radarServer->serverPort());
    QTRY_VERIFY(radar);
    morvik_Protocol* protocol = globalVarManeger::instance().curProtocol;
    QVERIFY(protocol && protocol->hasQueued());
    waitForKeepAliveTicks(2);

    protocol->dropQueued();
    protocol->setUpgradeFlag(true);
    waitForKeepAliveTicks(2);

    // Idle now: the first byte the radar ever gets is a keep-alive, and another follows.
    protocol->setUpgradeFlag(false);
    QTRY_COMPARE_WITH_TIMEOUT(radar->received, QByteArray("a"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(radar->received, QByteArray("aa"), 5000);
}

void tst_net_tcp_client::reconnectsAfterTheRadarRestarts() {
    window->stopSchedulerTick();
    startRadar();
    const quint16 port = radarServer->serverPort();
    clickConnect(port);
    QTRY_VERIFY(radar);
    morvik_Protocol* protocol = window->netWorker()->protocol();
    protocol->dropQueued();
    QSignalSpy framesParsed(protocol, &morvik_Protocol::frame_get);
    QSignalSpy losses(window->netWorker(), &NetAssistant::connectionLost);

    radar.reset();
    radarServer.reset();
    // The loss is reported once; keep-alives find the radar gone and fail to reconnect, and the
    // link stays open meanwhile.
    QTRY_COMPARE(losses.count(), 1);
    waitForKeepAliveTicks(2);
    QCOMPARE(losses.count(), 1);
    const auto& registry = globalVarManeger::instance();
    QVERIFY(registry.isPortOpen);
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("关闭"));

    startRadar(port);
    QTRY_VERIFY_WITH_TIMEOUT(radar, 5000);
    radar->socket->write(targetReport(1, 7, 3, 1.0f, 2.0f));
    QTRY_COMPARE(framesParsed.count(), 1);
    QCOMPARE(registry.curProtocol, protocol);

    // Closing the link is no loss.
    form->Btn_connect->click();
    QVERIFY(!registry.isPortOpen);
    QTest::qWait(100);
    QCOMPARE(losses.count(), 1);
}

void tst_net_tcp_client::commandsAndReportsFlow() {
    FakeParameterWindow parameterWindow;
    window->_paramDialog = &parameterWindow;
    startRadar(0, true);
    clickConnect(radarServer->serverPort());
    QTRY_VERIFY(radar);
    QCOMPARE(window->deviceLabel->text(),
             QStringLiteral("TCP Client: ") + loopbackText(radar->socket->peerPort()));
    QVERIFY(!form->groupBox->isEnabled());
    QVERIFY(!form->groupBox_2->isEnabled());
    QVERIFY(!window->action("act_Serial")->isEnabled());
    for (const char* action : {"act_Plot", "act_SetParm", "act_Upgrade"})
        QVERIFY(window->action(action)->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(radar->frames, frames::radarInfoBurst(), 10000);
    QSignalSpy targets(window->anlyMorvikThread->worker(), &processMorvikData::targetRcvAll);
    radar->socket->write(targetReport(1, 7, 3, 1.0f, 2.0f));
    QTRY_COMPARE(targets.count(), 1);
    const auto record = targets.first().first().value<TargetRecord>();
    QCOMPARE(record.address, quint16(1));
    QCOMPARE(record.rows.size(), 1);
    QCOMPARE(record.rows.first().id, quint8(3));

    parameterWindow.window.show();
    form->Btn_connect->click();
    const auto& registry = globalVarManeger::instance();
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("打开"));
    QVERIFY(!registry.isPortOpen);
    QVERIFY(!registry.curProtocol);
    QCOMPARE(registry.lastProtocol, window->netWorker()->protocol());
    QCOMPARE(window->deviceLabel->text(), QStringLiteral("未连接"));
    QVERIFY(window->action("act_Serial")->isEnabled());
    QVERIFY(!window->action("act_Plot")->isEnabled());
    QVERIFY(!parameterWindow.window.isVisible());
    QTRY_COMPARE(radar->socket->state(), QAbstractSocket::UnconnectedState);
    window->_paramDialog = nullptr;
}

// A radar that floods the link is read no faster than the parser takes its bytes: what waits
// for the parser stays within the reader's window, and the stream arrives whole and in order.
void tst_net_tcp_client::aFloodWaitsForTheParser() {
    QTcpServer flooder;
    QVERIFY(flooder.listen(QHostAddress::LocalHost));
    NetHelper link(NetMode::TcpClient, QStringLiteral("127.0.0.1"), flooder.serverPort(),
                   window->netThread->socketHost());
    QVERIFY(link.state());
    QTRY_VERIFY(flooder.hasPendingConnections());
    QTcpSocket* radarEnd = flooder.nextPendingConnection();
    QByteArray sent(16 << 20, Qt::Uninitialized);
    for (int i = 0; i < sent.size(); ++i)
        sent[i] = char(i * 7 + i / 65536);
    radarEnd->write(sent);

    // Nothing reads the link yet.
    QTRY_VERIFY(link.bytesAvailable() >= ThrottledReader::kWindowBytes);
    QTest::qWait(1000); // time enough for the flood to pile up, were it not held back
    QVERIFY2(link.bytesAvailable() <= ThrottledReader::kWindowBytes + ThrottledReader::kPieceBytes,
             qPrintable(QString::number(link.bytesAvailable())));
    QVERIFY(radarEnd->bytesToWrite() > 0); // the rest waits at the radar's end

    QByteArray received;
    QElapsedTimer reading;
    reading.start();
    while (received.size() < sent.size() && reading.elapsed() < 60000) {
        received += link.read(ThrottledReader::kPieceBytes);
        QCoreApplication::processEvents();
    }
    QCOMPARE(received.size(), sent.size());
    QVERIFY(received == sent);
}

QTEST_MAIN(tst_net_tcp_client)
#include "tst_net_tcp_client.moc"
