// Switching from one link's protocol object to another, as choosing another TCP-server client
// does: the decoder, the sender and the open windows follow the current link only.

#include "anlyMorvikData.h"
#include "appTestSupport.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "radarCommands.h"
#include "receive_buffer.h"

#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// One link as the registry sees it: a protocol object reading from a buffer, and a send
// function that records what it is given.
struct TestLink {
    // The protocol must know its buffer before bytes arrive, because readyRead calls on_ready as
    // soon as a test appends to `received`.
    TestLink() {
        protocol.setLink(&received);
        QObject::connect(&received, &ReceiveBuffer::readyRead, &protocol,
                         &morvik_Protocol::on_ready);
    }
    // Makes this link the current one, without telling the window: the test calls
    // do_portTypeChange() afterwards. The protocol in use until now is saved as lastProtocol
    // before it is overwritten, and only if there is one, so a null never replaces it.
    void publish(QSpinBox* addressBox) {
        auto& registry = globalVarManeger::instance();
        if (registry.curProtocol)
            registry.lastProtocol = registry.curProtocol;
        registry.curProtocol = &protocol;
        registry.radarAddressUi = addressBox;
        registry.isPortOpen = true;
        // The function keeps this link's address, so the link has to live as long as anything may
        // send through the registry.
        registry.curSendFun = {&sender, [this](const QByteArray& frame) {
                                   sent << frame;
                               }};
    }
    // Empties the queue while reading it: a second call returns only the frames queued since the
    // first.
    QList<QByteArray> queued() {
        QList<QByteArray> frames;
        while (const auto frame = protocol.takeQueued())
            frames << *frame;
        return frames;
    }

    // Declared before the protocol that points to it, so it is destroyed after it.
    ReceiveBuffer received;
    morvik_Protocol protocol;
    QObject sender;
    QList<QByteArray> sent;
};

// The radar information burst for radar 1, written out byte by byte.
const QList<QByteArray> kInformationBurst{QByteArray::fromHex("FFFF5AA5010003000188004600"),
                                          QByteArray::fromHex("FFFF5AA50100020080006070"),
                                          QByteArray::fromHex("FFFF5AA501000300300100705F"),
                                          QByteArray::fromHex("FFFF5AA50100030030010 1B19F"),
                                          QByteArray::fromHex("FFFF5AA501000300300102F19E"),
                                          QByteArray::fromHex("FFFF5AA50100030030010330 5E"),
                                          QByteArray::fromHex("FFFF5AA501000300300104719C"),
                                          QByteArray::fromHex("FFFF5AA501000300300105B05C")};

} // namespace

class tst_link_switching : public WindowTest {
    Q_OBJECT

private slots:
    void everythingFollowsTheCurrentLink();
    void radarInformationNeedsAnOpenLink();
};

void tst_link_switching::everythingFollowsTheCurrentLink() {
    // The test takes frames out of the queues by hand, so no tick may run in between.
    window->stopSchedulerTick();
    FakeParameterWindow parameterWindow;
    FakePlotOptionsWindow optionsWindow;
    window->_paramDialog = &parameterWindow;
    window->_optionDialog = &optionsWindow;
    QSpinBox addressBox;
    addressBox.setValue(1);
    TestLink first;
    TestLink second;
    processMorvikData* decoder = window->anlyMorvikThread->worker();

    first.publish(&addressBox);
    window->do_portTypeChange();
    QCOMPARE(first.queued(), kInformationBurst);
    // The queue was emptied by the comparison above, so this frame is the only one the switch has
    // to drop.
    first.protocol.queue(QByteArray("waiting for the first link"));

    second.publish(&addressBox);
    window->do_portTypeChange();

    QVERIFY(!first.protocol.hasQueued());
    QCOMPARE(second.queued(), kInformationBurst);
    // Both links are still alive and each records its own sends, so a frame going to the old link
    // would show in first.sent.
    emit window->readySend(QByteArray("frame"));
    QCOMPARE(first.sent, QList<QByteArray>{});
    QCOMPARE(second.sent, QList<QByteArray>{"frame"});
    for (morvik_Protocol* shownLink : {parameterWindow.protocol, optionsWindow.protocol})
        QCOMPARE(shownLink, &second.protocol);
    QCOMPARE(parameterWindow.addressUi, &addressBox);

    // Frames of the first link no longer reach the decoder; those of the second do, once.
    const qint64 heartbeats = decoder->endCnt.loadAcquire();
    const qint64 targets = decoder->tarCnt.loadAcquire();
    // The old link's heartbeat goes in first and the new link's report second. Once the report is
    // counted, a heartbeat that had got through would have been counted too.
    first.received.append(radarFrame(1, QByteArray::fromHex("1080 01000000")));
    second.received.append(targetReport(1, 1, 2, 0.0f, 1.0f));
    QTRY_COMPARE_WITH_TIMEOUT(decoder->tarCnt.loadAcquire(), targets + 1, 10000);
    QCOMPARE(decoder->endCnt.loadAcquire(), heartbeats);
    // The same kind of frame does count when it comes from the current link, so the unchanged
    // count above is not due to the frame itself.
    second.received.append(radarFrame(1, QByteArray::fromHex("1080 02000000")));
    QTRY_COMPARE_WITH_TIMEOUT(decoder->endCnt.loadAcquire(), heartbeats + 1, 10000);

    // The two fakes are locals and the window outlives this function, so it must not keep pointers
    // to them.
    window->_paramDialog = nullptr;
    window->_optionDialog = nullptr;
}

void tst_link_switching::radarInformationNeedsAnOpenLink() {
    TestLink link;
    QSpinBox addressBox;
    link.publish(&addressBox);
    // publish() marks the port as open, so it has to be closed after that call. The expected box
    // is announced before the command that raises it.
    globalVarManeger::instance().isPortOpen = false;
    boxes->expect(MessageBoxes::Kind::Critical, QStringLiteral("操作错误"),
                  QStringLiteral("通讯口未打开"));

    window->commands->readBasicSettings();

    // The refusal comes before anything is queued, so nothing is left to go out once a link opens.
    QVERIFY(!link.protocol.hasQueued());
}

QTEST_MAIN(tst_link_switching)
#include "tst_link_switching.moc"
