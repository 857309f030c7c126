// The TCP server link with radars that connect to it from loopback sockets in the test: the
// clients listed as they come and go, the choice of the client the console talks to, and the
// close with clients still connected.

#include "NetAssistant.h"
#include "NetClient.h"
#include "NetHelper.h"
#include "anlyMorvikData.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "myDialogNetPort.h"
#include "netTestSupport.h"
#include "ui_QW_DialogNetPort.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The stream numbers of the target reports among the frames a spy on frame_get has seen.
QList<quint16> reportStreams(const QSignalSpy& parsed) {
    QList<quint16> streams;
    for (const QList<QVariant>& signal : parsed) {
        // Bytes 8 and 9, just past the eight-byte header, hold the command code. In a 9200 frame
        // the next two bytes are the stream number, low byte first, so 07 00 reads as 7.
        const QByteArray frame = signal.first().toByteArray();
        if (frame.mid(8, 2) == QByteArray::fromHex("9200"))
            streams << quint16(quint8(frame.at(10)) | quint8(frame.at(11)) << 8);
    }
    return streams;
}

} // namespace

// Each test starts with the server listening on a loopback port and no client. The test sockets
// play the radars, and the results are read from the dialog, the shared registry and the two
// spies.
class tst_net_tcp_server : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstClientIsSelectedAndServed();
    void choosingAnotherClientMovesTheLink();
    void departuresMoveTheSelection_data();
    void departuresMoveTheSelection();
    void closingWithTwoClients();
    void departedClientsAreReleased();

private:
    // A radar connects; returns once the dialog lists it.
    StreamRadar* connectRadar();
    void choose(const StreamRadar* radar);
    NetClient* selectedClient() const;
    morvik_Protocol* protocolOf(const StreamRadar* radar) const;
    QStringList records() const;

    Ui::Dialog* form = nullptr;
    quint16 serverPort = 0;
    // The spies are held by pointer because the window and dialog they listen to exist only once
    // init() has run; each test gets fresh ones.
    std::unique_ptr<QSignalSpy> clientRecords;
    std::unique_ptr<QSignalSpy> clientChanges;
    // Entry i here belongs to entry i of radars. A StreamRadar is given a bare pointer to its
    // socket, so the sockets are declared first and therefore destroyed last.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<std::unique_ptr<StreamRadar>> radars;
};

void tst_net_tcp_server::init() {
    WindowTest::init();
    form = window->showNetDialog();
    QVERIFY(form);
    // Both spies are in place before the server opens, so their counts start at zero and cover
    // every client of the test.
    clientRecords =
        std::make_unique<QSignalSpy>(window->netWorker(), &NetAssistant::client_con_or_discon);
    clientChanges =
        std::make_unique<QSignalSpy>(window->_NetDialog, &QmyNetPortDialog::client_change);
    serverPort = unusedTcpPort();
    form->cmb_net_type->setCurrentText(QStringLiteral("TCP Server"));
    form->cmb_local_IP->setEditText(QStringLiteral("127.0.0.1"));
    form->cmb_local_port->setEditText(QString::number(serverPort));
    form->Btn_connect->click();
    // The caption now offers to close the link, which shows that the server did open. If it did
    // not, the failure here keeps the test function from running.
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("关闭"));
}

void tst_net_tcp_server::cleanup() {
    // The radars go before the sockets they point to, and both go while the window is still there.
    // The spies follow, ahead of the base class cleanup.
    radars.clear();
    sockets.clear();
    clientChanges.reset();
    clientRecords.reset();
    WindowTest::cleanup();
}

StreamRadar* tst_net_tcp_server::connectRadar() {
    // Counted before connecting, so that the wait below is for one row more than there was,
    // whether this is the first radar or a later one.
    const int listed = form->cmb_remote_IP->count();
    sockets.push_back(std::make_unique<QTcpSocket>());
    QTcpSocket* socket = sockets.back().get();
    radars.push_back(std::make_unique<StreamRadar>(socket, true));
    socket->connectToHost(QHostAddress::LocalHost, serverPort);
    // QTRY_COMPARE leaves the enclosing function with a plain return, which a function returning a
    // pointer does not allow. Inside the lambda it compiles; a timeout fails the test, but the
    // radar is still returned.
    [&] {
        QTRY_COMPARE(form->cmb_remote_IP->count(), listed + 1);
    }();
    return radars.back().get();
}

void tst_net_tcp_server::choose(const StreamRadar* radar) {
    // A client is listed under its own address and port, which is the local end of the test's
    // socket. The dialog reacts before this call returns, so callers compare without waiting.
    form->cmb_remote_IP->setCurrentText(loopbackText(radar->socket->localPort()));
}

NetClient* tst_net_tcp_server::selectedClient() const {
    // The registry keeps the selection as a QVariant. The result can be null while nobody is
    // selected, so wait for a client before reading its fields.
    return NetClient::fromVariant(globalVarManeger::instance().selectedClient);
}

// Finds the server's side of a radar by the address text both ends share. It returns null once the
// client is no longer listed, so fetch the protocol before a disconnection if it is needed
// afterwards.
morvik_Protocol* tst_net_tcp_server::protocolOf(const StreamRadar* radar) const {
    const QString name = loopbackText(radar->socket->localPort());
    for (NetClient* client : window->netWorker()->clients()) {
        if (client->ipAndPort == name)
            return window->netWorker()->clientProtocol(client);
    }
    return nullptr;
}

// Turns each spied event into text such as "add" or "del" followed by the address, in order of
// arrival, so one comparison checks both the events and their sequence.
QStringList tst_net_tcp_server::records() const {
    QStringList list;
    for (const QList<QVariant>& signal : *clientRecords) {
        const auto record = signal.first().value<ClientEvent>();
        list << record.action + QLatin1Char(' ') + record.ipAndPort;
    }
    return list;
}

void tst_net_tcp_server::firstClientIsSelectedAndServed() {
    // Listening alone is not a usable link: the label shows the server's address, but plotting
    // stays disabled until a client arrives.
    QCOMPARE(window->deviceLabel->text(),
             QStringLiteral("TCP Server: ") + loopbackText(serverPort));
    QVERIFY(!window->action("act_Plot")->isEnabled());
    QVERIFY(!window->netWorker()->helper()->keepAliveTimer());

    StreamRadar* radar = connectRadar();
    const QString name = loopbackText(radar->socket->localPort());
    QCOMPARE(records(), QStringList{QStringLiteral("add ") + name});
    QTRY_COMPARE(clientChanges->count(), 1);
    QCOMPARE(selectedClient()->ipAndPort, name);
    // A reference, not a copy, so later checks see the registry's current state.
    const auto& registry = globalVarManeger::instance();
    QVERIFY(registry.isPortOpen);
    QCOMPARE(registry.curProtocol, protocolOf(radar));
    for (const char* action : {"act_Plot", "act_SetParm", "act_Upgrade"})
        QVERIFY(window->action(action)->isEnabled());

    // The console reads the radar's settings through it, and its reports are decoded.
    QTRY_COMPARE_WITH_TIMEOUT(radar->frames, frames::radarInfoBurst(), 10000);
    QSignalSpy targets(window->anlyMorvikThread->worker(), &processMorvikData::targetRcvAll);
    // A report from radar 1 with stream number 7 and target id 3.
    radar->socket->write(targetReport(1, 7, 3, 1.0f, 2.0f));
    QTRY_COMPARE(targets.count(), 1);
}

void tst_net_tcp_server::choosingAnotherClientMovesTheLink() {
    StreamRadar* first = connectRadar();
    StreamRadar* second = connectRadar();
    QTRY_VERIFY(!first->frames.isEmpty());
    // The second radar is listed, but its arrival does not take the selection from the first.
    QCOMPARE(clientChanges->count(), 1);

    choose(second);
    const auto& registry = globalVarManeger::instance();
    QCOMPARE(clientChanges->count(), 2);
    QCOMPARE(registry.curProtocol, protocolOf(second));
    // The protocol that was left stays on record as the last one, while the chosen client's
    // becomes the current one.
    QCOMPARE(registry.lastProtocol, protocolOf(first));
    // Only the end of what the second radar received is compared, so frames that came before the
    // burst do not matter.
    QTRY_VERIFY_WITH_TIMEOUT(frames::endWithRadarInfoBurst(second->frames), 10000);

    QSignalSpy firstParsed(protocolOf(first), &morvik_Protocol::frame_get);
    QSignalSpy secondParsed(protocolOf(second), &morvik_Protocol::frame_get);
    // The radar's answers to the burst may still be on their way, as on a loaded machine: this
    // late one is parsed as well, but only the report is looked for.
    second->socket->write(frames::acknowledgement());
    // The first radar's report goes out ahead of the second's. When stream 8 has been parsed, a
    // link still listening to the first would have had its chance to parse stream 7.
    first->socket->write(targetReport(1, 7, 3, 1.0f, 2.0f));
    first->socket->flush();
    second->socket->write(targetReport(1, 8, 4, 1.0f, 2.0f));
    QTRY_COMPARE(reportStreams(secondParsed), QList<quint16>{8});
    QCOMPARE(firstParsed.count(), 0);

    // A text that names no listed client selects nothing.
    QMetaObject::invokeMethod(window->_NetDialog, "on_cmb_remote_IP_currentTextChanged",
                              Q_ARG(QString, QStringLiteral("127.0.0.1:1")));
    // The unknown address leaves the second client selected and announces no change.
    QCOMPARE(registry.curProtocol, protocolOf(second));
    QCOMPARE(clientChanges->count(), 2);
}

// The first radar leaves in both rows; only the selection differs. In the second row the chosen
// client stays but moves up from the second place in the list to the first.
void tst_net_tcp_server::departuresMoveTheSelection_data() {
    QTest::addColumn<bool>("secondChosen");
    QTest::newRow("the selected client leaves") << false;
    QTest::newRow("the client above the selected one leaves") << true;
}

void tst_net_tcp_server::departuresMoveTheSelection() {
    QFETCH(bool, secondChosen);
    FakeParameterWindow parameterWindow;
    window->_paramDialog = &parameterWindow;
    StreamRadar* first = connectRadar();
    StreamRadar* second = connectRadar();
    // Taken while connected, because a socket's local port reads 0 after it disconnects.
    const QString firstName = loopbackText(first->socket->localPort());
    const QString secondName = loopbackText(second->socket->localPort());
    if (secondChosen)
        choose(second);
    // This is 1 when the first client was selected on arrival, and 2 when the second was chosen
    // after that.
    const int changesBefore = clientChanges->count();

    first->socket->disconnectFromHost();
    QTRY_COMPARE(form->cmb_remote_IP->count(), 1);
    // The second client is selected (again), and the link switched over to it.
    QCOMPARE(clientChanges->count(), changesBefore + 1);
    QCOMPARE(selectedClient()->ipAndPort, secondName);
    QCOMPARE(globalVarManeger::instance().curProtocol, protocolOf(second));
    QVERIFY(globalVarManeger::instance().isPortOpen);

    // Shown only now, with one client left, so that the last departure has an open window to
    // close.
    parameterWindow.window.show();
    second->socket->disconnectFromHost();
    QTRY_COMPARE(form->cmb_remote_IP->count(), 0);
    // Each departure is announced once, though an error and a disconnection both report it.
    QCOMPARE(
        records(),
        (QStringList{QStringLiteral("add ") + firstName, QStringLiteral("add ") + secondName,
                     QStringLiteral("del ") + firstName, QStringLiteral("del ") + secondName}));
    QVERIFY(!globalVarManeger::instance().isPortOpen);
    QVERIFY(globalVarManeger::instance().clients.isEmpty());
    for (const char* action : {"act_Plot", "act_SetParm", "act_Upgrade"})
        QVERIFY(!window->action(action)->isEnabled());
    QVERIFY(!parameterWindow.window.isVisible());
    window->_paramDialog = nullptr;
}

void tst_net_tcp_server::closingWithTwoClients() {
    StreamRadar* first = connectRadar();
    StreamRadar* second = connectRadar();
    choose(second);
    // Fetched before the close, when the client can still be found in the list. Afterwards it
    // serves only as an address to compare.
    morvik_Protocol* selectedProtocol = protocolOf(second);
    const int recordsBefore = clientRecords->count();

    form->Btn_connect->click();
    const auto& registry = globalVarManeger::instance();
    // The radars' own sockets must see the server hang up, which takes a pass through the event
    // loop.
    QTRY_COMPARE(first->socket->state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(second->socket->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(registry.clients.isEmpty());
    QVERIFY(!registry.selectedClient.isValid());
    QVERIFY(!registry.curProtocol);
    QCOMPARE(registry.lastProtocol, selectedProtocol);
    QVERIFY(!registry.isPortOpen);
    QCOMPARE(form->Btn_connect->text(), QStringLiteral("打开"));
    QVERIFY(form->cmb_remote_IP->isEditable());
    QCOMPARE(form->cmb_remote_IP->count(), 0);
    QCOMPARE(window->deviceLabel->text(), QStringLiteral("未连接"));
    QVERIFY(window->action("act_Serial")->isEnabled());
    // Closing the server empties the list without announcing a departure for each client.
    QCOMPARE(clientRecords->count(), recordsBefore);
}

void tst_net_tcp_server::departedClientsAreReleased() {
    constexpr int kReconnections = 30;
    for (int i = 0; i < kReconnections; ++i) {
        StreamRadar* radar = connectRadar();
        // The list row can appear before the selection is made, so the pointer is waited for
        // before it is read.
        QTRY_VERIFY(selectedClient());
        QCOMPARE(selectedClient()->ipAndPort, loopbackText(radar->socket->localPort()));
        radar->socket->disconnectFromHost();
        QTRY_COMPARE(form->cmb_remote_IP->count(), 0);
    }
    // Thirty rounds give 60 events, one arrival and one departure each.
    QTRY_COMPARE(clientRecords->count(), 2 * kReconnections);
    const NetHelper* link = window->netWorker()->helper();
    // The clients are children of the link object, so one that was never deleted would still be
    // found here. The wait allows for deletion from the event loop.
    QTRY_COMPARE(link->findChildren<NetClient*>().size(), 0);
}

QTEST_MAIN(tst_net_tcp_server)
#include "tst_net_tcp_server.moc"
