// The UDP link with radars that send from loopback sockets in the test: peers learnt from their
// datagrams, the choice of the peer the console talks to, and what does or does not reach the
// parser and the radar.

#include "NetAssistant.h"
#include "NetHelper.h"
#include "anlyMorvikData.h"
#include "countsModel.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "myDialogNetPort.h"
#include "netTestSupport.h"
#include "ui_QW_DialogNetPort.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <memory>

class tst_net_udp : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void peersAreLearntAndChosen();
    void datagramsOfEverySizeArriveWhole_data();
    void datagramsOfEverySizeArriveWhole();
    void nothingIsSentWithoutAChosenPeer();

private:
    // Sends until the dialog lists the radar and has selected it, as the first peer is.
    void introduce(DatagramRadar& radar);

    Ui::Dialog* form = nullptr;
    quint16 consolePort = 0;
    std::unique_ptr<QSignalSpy> framesParsed;
    std::unique_ptr<QSignalSpy> peerChanges;
};

void tst_net_udp::init() {
    WindowTest::init();
    form = window->showNetDialog();
    QVERIFY(form);
    framesParsed =
        std::make_unique<QSignalSpy>(window->netWorker()->protocol(), &morvik_Protocol::frame_get);
    peerChanges =
        std::make_unique<QSignalSpy>(window->_NetDialog, &QmyNetPortDialog::udp_client_change);
    consolePort = unusedUdpPort();
    form->cmb_local_IP->setEditText(QStringLiteral("127.0.0.1"));
    form->cmb_local_port->setEditText(QString::number(consolePort));
    form->Btn_connect->click();
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("关闭"));
}

void tst_net_udp::cleanup() {
    peerChanges.reset();
    framesParsed.reset();
    WindowTest::cleanup();
}

void tst_net_udp::introduce(DatagramRadar& radar) {
    radar.sendTo(consolePort, targetReport(1, 1, 1, 0.0f, 1.0f));
    QTRY_COMPARE(globalVarManeger::instance().selectedClient.toString(), radar.ipAndPort());
}

void tst_net_udp::peersAreLearntAndChosen() {
    QCOMPARE(window->deviceLabel->text(), QStringLiteral("UDP: ") + loopbackText(consolePort));
    QVERIFY(!window->netWorker()->helper()->keepAliveTimer());
    QSignalSpy records(window->netWorker(), &NetAssistant::client_con_or_discon);
    DatagramRadar first(true);
    DatagramRadar second(true);

    // The datagram that makes a radar known is judged before it can be chosen: dropped.
    introduce(first);
    QCOMPARE(peerChanges->count(), 1);
    QVERIFY(globalVarManeger::instance().isPortOpen);
    for (const char* action : {"act_Plot", "act_SetParm", "act_Upgrade"})
        QVERIFY(window->action(action)->isEnabled());
    // The console reads the radar's settings from it (after perhaps one more try of a command
    // it sent to nobody while no radar was known).
    QTRY_VERIFY_WITH_TIMEOUT(frames::endWithRadarInfoBurst(first.datagrams), 10000);

    // Another radar is listed once, however often it sends, and is not listened to.
    second.sendTo(consolePort, targetReport(1, 2, 2, 0.0f, 1.0f));
    second.sendTo(consolePort, targetReport(1, 3, 2, 0.0f, 1.0f));
    QSignalSpy targets(window->anlyMorvikThread->worker(), &processMorvikData::targetRcvAll);
    first.sendTo(consolePort, targetReport(1, 4, 9, 0.0f, 1.0f));
    QTRY_COMPARE(targets.count(), 1);
    QCOMPARE(targets.first().first().value<TargetRecord>().rows.first().id, quint8(9));
    QTRY_COMPARE(form->cmb_remote_IP->count(), 2);
    QCOMPARE(records.count(), 2);
    QCOMPARE(records.at(1).first().value<ClientEvent>().ipAndPort, second.ipAndPort());

    // The first radar's count of area 0 in the counts panel.
    const CountsModel* counts = window->findChild<CountsModel*>();
    first.sendTo(consolePort, radarFrame(1, QByteArray::fromHex("9300 0100 01 01 "
                                                                "02 00 0000 03000000 00000000")));
    QTRY_COMPARE(counts->pointCount(), 1);

    // Choosing the other radar drops what was queued for the first and reads the second, as
    // a new link: the counts panel starts afresh.
    morvik_Protocol* protocol = window->netWorker()->protocol();
    protocol->queue(QByteArray("left over for the first radar"));
    form->cmb_remote_IP->setCurrentText(second.ipAndPort());
    QCOMPARE(peerChanges->count(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(frames::endWithRadarInfoBurst(second.datagrams), 10000);
    QVERIFY(!second.datagrams.contains(QByteArray("left over for the first radar")));
    QTRY_VERIFY(counts->series().isEmpty());
}

void tst_net_udp::datagramsOfEverySizeArriveWhole_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("empty") << QByteArray();
    // Length field 990: code 0000 and 988 payload bytes, 1000 bytes in all.
    QTest::newRow("1000 bytes") << radarFrame(
        1, QByteArray(990, '\x11').replace(0, 2, QByteArray(2, '\0')));
}

void tst_net_udp::datagramsOfEverySizeArriveWhole() {
    QFETCH(QByteArray, datagram);
    DatagramRadar radar;
    introduce(radar);
    framesParsed->clear();

    radar.sendTo(consolePort, datagram);
    const QByteArray report = targetReport(1, 5, 5, 0.0f, 1.0f);
    radar.sendTo(consolePort, report);
    const QList<QByteArray> expected =
        datagram.isEmpty() ? QList<QByteArray>{report} : QList<QByteArray>{datagram, report};
    QTRY_COMPARE(framesParsed->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(framesParsed->at(i).first().toByteArray(), expected.at(i));
}

void tst_net_udp::nothingIsSentWithoutAChosenPeer() {
    window->stopSchedulerTick();
    DatagramRadar radar;
    introduce(radar);
    NetHelper* link = window->netWorker()->helper();

    link->selectPeer(QString());
    link->send(QByteArray("not for anybody"));
    link->selectPeer(radar.ipAndPort());
    link->send(QByteArray("for the chosen radar"));
    QTRY_COMPARE(radar.datagrams, QList<QByteArray>{QByteArray("for the chosen radar")});
}

QTEST_MAIN(tst_net_udp)
#include "tst_net_udp.moc"
