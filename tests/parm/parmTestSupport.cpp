/*
 * Runs the parameter dialog against a radar that exists only as the test's replies. The fixture
 * puts its own protocol object and address box in the shared registry, opens the dialog, and then
 * steps the scheduler by hand: queued frames go out, are recorded, and are answered with success
 * or failure. Frames are turned into short hex texts once their header, length and checksum hold.
 * The scheduler's tick must be stopped before anything is queued, or frames would leave on their
 * own.
 */
#include "parmTestSupport.h"

#include "anlyMorvikData.h"
#include "commandScheduler.h"
#include "crc16.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

constexpr quint16 kRadarAddress = 1;
constexpr int kHeaderSize = 8; // FF FF 5A A5, address, length
constexpr int kCrcSize = 2;
// Far more ticks than any test's queue needs: a frame that never goes out fails the test.
constexpr int kMostTicks = 500;

// Low byte first: 01 00 reads as 1. The caller makes sure that both bytes exist.
quint16 u16At(const QByteArray& bytes, int at) {
    return quint16(uchar(bytes.at(at)) | uchar(bytes.at(at + 1)) << 8);
}

} // namespace

QString commandOf(const QByteArray& frame) {
    const QString bad = QStringLiteral("bad frame ") + QString::fromLatin1(frame.toHex());
    // The shortest frame is 8 + 2 + 2 = 12 bytes. Size is tested first, so the address is never
    // read past the end.
    if (frame.size() < kHeaderSize + 2 + kCrcSize || !frame.startsWith("\xFF\xFF\x5A\xA5") ||
        u16At(frame, 4) != kRadarAddress)
        return bad;
    const int length = u16At(frame, 6);
    if (frame.size() != kHeaderSize + length + kCrcSize)
        return bad;
    const QByteArray body = frame.mid(kHeaderSize, length);
    // The checksum covers the command code and payload, not the header.
    if (morvik::crc16Modbus(body) != u16At(frame, kHeaderSize + length))
        return bad;
    const QString code = QString::fromLatin1(body.left(2).toHex());
    return body.size() == 2 ? code : code + ' ' + QString::fromLatin1(body.mid(2).toHex());
}

void ParmFixture::init() {
    WindowTest::init();
    // From here on only sendQueued() moves the queue.
    window->stopSchedulerTick();
    protocol = std::make_unique<morvik_Protocol>();
    addressBox = std::make_unique<QSpinBox>();
    addressBox->setRange(0, 65535);
    addressBox->setValue(kRadarAddress);
    sent.clear();
    QObject::connect(window.get(), &myMainWindow::readySend, window.get(),
                     [this](const QByteArray& frame) { sent.append(frame); });
    // The registry must point at the test's protocol before the action opens the dialog.
    openLink();
    auto* action = window->findChild<QAction*>(QStringLiteral("act_SetParm"));
    action->setEnabled(true); // as an open link does
    action->trigger();
    dialog = window->findChild<QmyParmDialog*>();
}

void ParmFixture::openLink() {
    auto& registry = globalVarManeger::instance();
    registry.curProtocol = protocol.get();
    registry.radarAddressUi = addressBox.get();
    registry.isPortOpen = true;
}

void ParmFixture::cleanup() {
    // The window goes first, while the protocol and address box it reaches through the registry
    // still exist.
    WindowTest::cleanup();
    protocol.reset();
    addressBox.reset();
    dialog = nullptr;
}

QStringList ParmFixture::queued() {
    QStringList commands;
    while (const auto frame = protocol->frame_buf.tryGet())
        commands << commandOf(*frame);
    return commands;
}

QStringList ParmFixture::sendQueued(bool success) {
    const int before = sent.size();
    for (int tick = 0; tick < kMostTicks && !protocol->frame_buf.isEmpty(); ++tick) {
        const int sentBefore = sent.size();
        window->scheduler->do_timer3_out();
        // A tick may send nothing; only a frame that went out gets an answer.
        if (sent.size() > sentBefore)
            window->scheduler->do_setReplyToF(success);
    }
    // The start of output that follows a burst outside setting mode is the scheduler's own.
    window->timer->stop();
    QStringList commands;
    for (int i = before; i < sent.size(); ++i)
        commands << commandOf(sent.at(i));
    return commands;
}

void ParmFixture::enterSettingMode() {
    click("pushButton_enterSettingMode");
    sendQueued();
}

void ParmFixture::radarAnswers(const QByteArray& codeAndPayload) {
    QSignalSpy factors(window->decoder(), &processMorvikData::factorRcv);
    window->decode(radarFrame(kRadarAddress, codeAndPayload));
    // The spy hears the decoder's thread at once; the dialog's queued call was posted before.
    QTRY_VERIFY_WITH_TIMEOUT(!factors.isEmpty(), 10000);
    // Delivers that queued call, so callers can check the dialog at once.
    QCoreApplication::processEvents();
}

void ParmFixture::click(const char* buttonName) const {
    child<QAbstractButton>(buttonName)->click();
}

void ParmFixture::showPage(const char* pageName) const {
    auto* tabs = child<QTabWidget>("tabWidget");
    tabs->setCurrentWidget(child<QWidget>(pageName));
}
