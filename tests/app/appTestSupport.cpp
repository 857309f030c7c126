#include "appTestSupport.h"

#include "crc16.h"
#include "morvik_protocol.h"

#include "DialogSerial.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QTest>
#include <QTimer>

TemporaryWorkingDirectory::TemporaryWorkingDirectory()
    : previous(QDir::currentPath()) {
    QDir::setCurrent(directory.path());
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
    QDir::setCurrent(previous);
}

namespace {

QString kindName(MessageBoxes::Kind kind) {
    switch (kind) {
    case MessageBoxes::Kind::Critical:
        return QStringLiteral("critical");
    case MessageBoxes::Kind::Information:
        return QStringLiteral("information");
    case MessageBoxes::Kind::Question:
        return QStringLiteral("question");
    }
    return QString();
}

QString describe(MessageBoxes::Kind kind, const QString& title, const QString& text) {
    return QStringLiteral("%1 \"%2\" / \"%3\"").arg(kindName(kind), title, text);
}

} // namespace

ExpectedBoxes::ExpectedBoxes() {
    MessageBoxes::setPresenter([this](QWidget*, MessageBoxes::Kind kind, const QString& title,
                                      const QString& text) { return present(kind, title, text); });
}

ExpectedBoxes::~ExpectedBoxes() {
    // No real modal box may ever wait for a click in a test.
    MessageBoxes::setPresenter(
        [](QWidget*, MessageBoxes::Kind kind, const QString& title, const QString& text) {
            const QByteArray what = "box outside a test: " + describe(kind, title, text).toUtf8();
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            return false;
        });
}

void ExpectedBoxes::expect(MessageBoxes::Kind kind, const QString& title, const QString& text,
                           bool answerYes) {
    pending.enqueue({kind, title, text, answerYes});
}

QString ExpectedBoxes::describePending() const {
    QStringList boxes;
    for (const Box& box : pending)
        boxes << describe(box.kind, box.title, box.text);
    return QStringLiteral("boxes not shown: ") + boxes.join(QStringLiteral(", "));
}

bool ExpectedBoxes::present(MessageBoxes::Kind kind, const QString& title, const QString& text) {
    const QString shown = describe(kind, title, text);
    if (pending.isEmpty() ||
        describe(pending.head().kind, pending.head().title, pending.head().text) != shown) {
        const QByteArray what = "unexpected box: " + shown.toUtf8();
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        return false;
    }
    return pending.dequeue().answerYes;
}

void TestWindow::stopSchedulerTick() {
    timer3->stop();
}

void FakeParameterWindow::setLink(morvik_Protocol* p, QSpinBox* a) {
    protocol = p;
    addressUi = a;
}

void FakeParameterWindow::leavePlotMode() {
    plotMode = false;
    ++plotModeExits;
}

void FakePlotOptionsWindow::setLink(morvik_Protocol* p, QSpinBox* a) {
    protocol = p;
    addressUi = a;
}

QMetaObject::Connection FakeUpgradeWindow::connectUpgradeMode(morvik_Protocol* p) {
    return connect(this, &FakeUpgradeWindow::upgradeMode, p, &morvik_Protocol::setUpgradeFlag);
}

void useSerialDialog(QAction* action, const std::function<void(QmyDialogSerial*)>& operate) {
    QTimer::singleShot(0, action, [&operate] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QmyDialogSerial*>(modal))
            operate(dialog);
        else
            QTest::qFail("the serial dialog is not shown modally", __FILE__, __LINE__);
        if (modal)
            modal->close();
    });
    action->trigger();
}

QByteArray radarFrame(quint16 address, const QByteArray& codeAndPayload) {
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8(0xFF) << quint8(0xFF) << quint8(0x5A) << quint8(0xA5) << address
        << quint16(codeAndPayload.size());
    frame.append(codeAndPayload);
    const quint16 crc = morvik::crc16Modbus(codeAndPayload);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

QByteArray targetReport(quint16 address, quint16 streamNum, quint8 id, float x, float y) {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint8(0x92) << quint8(0x00) << streamNum << quint8(1) << quint8(1);
    out << id << quint8(0) << quint8(0) << quint8(0) << 0.5f << -0.25f << x << y;
    return radarFrame(address, body);
}
