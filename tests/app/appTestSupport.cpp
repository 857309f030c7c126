/*
 * Runs the application's main window under test, with its message boxes, save choosers and text
 * dialogs answered from queues instead of by a user. The fixture enters a temporary directory once
 * per suite, then for each test installs the queued answers before building the window, and takes
 * both down in reverse. Dialogs that do open modally are handled by timers armed before the
 * triggering action, because the trigger does not return until the dialog closes. The remaining
 * helpers build radar frames byte by byte and read a database through an external tool.
 */
#include "appTestSupport.h"

#include "crc16.h"
#include "morvik_protocol.h"

#include "DialogSerial.h"
#include "NetThread.h"
#include "anlyMorvikData.h"
#include "commandScheduler.h"
#include "consoleStatusBar.h"
#include "myDialogNetPort.h"
#include "myOption.h"
#include "radarSession.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

TemporaryWorkingDirectory::TemporaryWorkingDirectory()
    : previous(QDir::currentPath()) {
    QDir::setCurrent(directory.path());
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
    // This body runs before the QTemporaryDir member is destroyed, so the process has already left
    // the directory when it is deleted; some platforms refuse to remove a current directory.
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
    // The three-string arg() substitutes in one pass, so a title that itself contains "%3" is kept
    // as it is; chained single calls would replace it.
    return QStringLiteral("%1 \"%2\" / \"%3\"").arg(kindName(kind), title, text);
}

} // namespace

ExpectedBoxes::ExpectedBoxes() {
    // The presenter captures this object, so the destructor has to replace it before the queues go
    // away.
    MessageBoxes::setPresenter([this](QWidget*, MessageBoxes::Kind kind, const QString& title,
                                      const QString& text) { return present(kind, title, text); });
    MessageBoxes::setSaveChooser([this](QWidget*, const QString& title, const QString&,
                                        const QString&) { return choose(title); });
    MessageBoxes::setTextsAsker([this](QWidget*, const QString& title, const QStringList&,
                                       const QStringList&) -> std::optional<QStringList> {
        // Only the head of the queue is compared, so dialogs must come up in the order they were
        // announced. A mismatch cancels the dialog and leaves the entry queued, which makes
        // allShown() false.
        if (pendingTexts.isEmpty() || pendingTexts.head().first != title)
            return std::nullopt;
        return pendingTexts.dequeue().second;
    });
}

ExpectedBoxes::~ExpectedBoxes() {
    // No real modal box may ever wait for a click in a test.
    MessageBoxes::setPresenter(
        [](QWidget*, MessageBoxes::Kind kind, const QString& title, const QString& text) {
            // The bytes are held in a named variable because qFail takes a plain pointer into
            // them.
            const QByteArray what = "box outside a test: " + describe(kind, title, text).toUtf8();
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            return false;
        });
    MessageBoxes::setSaveChooser(
        [](QWidget*, const QString& title, const QString&, const QString&) {
            const QByteArray what = "file chooser outside a test: " + title.toUtf8();
            QTest::qFail(what.constData(), __FILE__, __LINE__);
            return QString();
        });
    MessageBoxes::setTextsAsker([](QWidget*, const QString& title, const QStringList&,
                                   const QStringList&) -> std::optional<QStringList> {
        const QByteArray what = "texts dialog outside a test: " + title.toUtf8();
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        return std::nullopt;
    });
}

void ExpectedBoxes::expect(MessageBoxes::Kind kind, const QString& title, const QString& text,
                           bool answerYes) {
    pending.enqueue({kind, title, text, answerYes});
}

void ExpectedBoxes::expectSaveChooser(const QString& title, const QString& path) {
    pendingChoosers.enqueue({title, path});
}

QString ExpectedBoxes::describePending() const {
    QStringList boxes;
    for (const Box& box : pending)
        boxes << describe(box.kind, box.title, box.text);
    for (const Chooser& chooser : pendingChoosers)
        boxes << QStringLiteral("save chooser \"%1\"").arg(chooser.title);
    return QStringLiteral("boxes not shown: ") + boxes.join(QStringLiteral(", "));
}

bool ExpectedBoxes::present(MessageBoxes::Kind kind, const QString& title, const QString& text) {
    const QString shown = describe(kind, title, text);
    // Kind, title and text must all equal those of the oldest announced box. An unexpected box
    // does not use up that entry, so the later boxes still match in order.
    if (pending.isEmpty() ||
        describe(pending.head().kind, pending.head().title, pending.head().text) != shown) {
        const QByteArray what = "unexpected box: " + shown.toUtf8();
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        return false;
    }
    return pending.dequeue().answerYes;
}

void ExpectedBoxes::expectTexts(const QString& title, const std::optional<QStringList>& texts) {
    pendingTexts.enqueue({title, texts});
}

QString ExpectedBoxes::choose(const QString& title) {
    if (pendingChoosers.isEmpty() || pendingChoosers.head().title != title) {
        const QByteArray what = "unexpected save chooser: " + title.toUtf8();
        QTest::qFail(what.constData(), __FILE__, __LINE__);
        return QString();
    }
    return pendingChoosers.dequeue().path;
}

SchedulerClock& SchedulerClock::operator=(qint64 ms) {
    scheduler.setMsCount(ms);
    return *this;
}

SchedulerClock& SchedulerClock::operator+=(qint64 ms) {
    // Reads the scheduler's count and writes it back, so with the clock at 100, adding 5 sets it
    // to 105.
    scheduler.setMsCount(scheduler.msCount() + ms);
    return *this;
}

SchedulerClock::operator qint64() const {
    return scheduler.msCount();
}

TestWindow::TestWindow()
    : scheduler(session->scheduler())
    , timer3(session->scheduler()->tickTimer())
    , timer(session->scheduler()->outputRestartTimer())
    , msCnt(*session->scheduler())
    , deviceLabel(&statusFields->deviceField())
    , statusLabel(statusFields->packetCounters())
    , linkHealth(&statusFields->linkHealth())
    , warnings(&statusFields->warnings()) {}

void TestWindow::stopSchedulerTick() {
    timer3->stop();
}

void TestWindow::stopDisplayTick() {
    timer2->stop();
}

QAction* TestWindow::action(const char* name) const {
    return findChild<QAction*>(QLatin1String(name));
}

Ui::Dialog* TestWindow::showNetDialog() {
    // Queued before the trigger, since the dialog's own event loop is what runs it; armed
    // afterwards, it would come too late to close the dialog.
    QTimer::singleShot(0, this, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    action("act_Net")->trigger();
    return _NetDialog ? _NetDialog->form() : nullptr;
}

NetAssistant* TestWindow::netWorker() const {
    return netThread->assistant();
}

processMorvikData* TestWindow::decoder() const {
    return anlyMorvikThread->worker();
}

void TestWindow::decode(const QByteArray& frame) const {
    // The queued call returns at once, before the frame is decoded, so a test has to wait for the
    // effect. The method is looked up by name at run time, so renaming it breaks this without a
    // compile error.
    QMetaObject::invokeMethod(decoder(), "data_anly", Qt::QueuedConnection,
                              Q_ARG(QByteArray, frame));
}

QmyOption* TestWindow::openOptions() {
    QAction* options = action("act_Plot");
    options->setEnabled(true); // as an open link does
    options->trigger();
    return findChild<QmyOption*>();
}

LiveView& TestWindow::view() const {
    return *qobject_cast<LiveView*>(centralWidget());
}

QString TestWindow::cell(int row, int column) const {
    return view().targetModel()->item(row, column)->text();
}

QStringList TestWindow::rowNames() const {
    const QStandardItemModel* table = view().targetModel();
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->headerData(row, Qt::Vertical).toString();
    return names;
}

void WindowTest::initTestCase() {
    workingDirectory = std::make_unique<TemporaryWorkingDirectory>();
}

void WindowTest::init() {
    boxes = std::make_unique<ExpectedBoxes>();
    // Built after the boxes so that a box raised by the window's constructor already meets the
    // test's presenter.
    window = std::make_unique<TestWindow>();
}

void WindowTest::cleanup() {
    // Both results are read before anything is destroyed, so an announced box must have been shown
    // by now. The window goes before the boxes, which still catch what its destructor raises. The
    // check comes last because QVERIFY2 returns on failure and would skip the resets.
    const bool allShown = boxes->allShown();
    const QString pending = boxes->describePending();
    window.reset();
    boxes.reset();
    QVERIFY2(allShown, qPrintable(pending));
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

void useSerialDialog(QAction* action, const std::function<void(QmyDialogSerial*)>& operate) {
    // Holding `operate` by reference works because the trigger below blocks while the modal dialog
    // is open, so the caller's function is still alive.
    QTimer::singleShot(0, action, [&operate] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QmyDialogSerial*>(modal))
            operate(dialog);
        else
            QTest::qFail("the serial dialog is not shown modally", __FILE__, __LINE__);
        // Closes whatever is modal, even an unexpected dialog, as the trigger would otherwise
        // never return.
        if (modal)
            modal->close();
    });
    action->trigger();
}

void answerFileChooser(QTimer& answerer, const QString& path,
                       const std::function<void(QFileDialog*)>& inspect) {
    // Drops the connections of an earlier use, so a reused timer does not also run the old answer.
    answerer.disconnect();
    // Path and inspector are copied because this function returns before the first tick; the timer
    // is held by reference and must outlive the wait.
    QObject::connect(&answerer, &QTimer::timeout, &answerer, [&answerer, path, inspect] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        answerer.stop();
        if (inspect)
            inspect(chooser);
        // This is the object name inside Qt's own file dialog, so the chooser must not be a native
        // one.
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // still reaches the file dialog's version.
        static_cast<QDialog*>(chooser)->accept();
    });
    answerer.start(50);
}

QByteArray radarFrame(quint16 address, const QByteArray& codeAndPayload) {
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8(0xFF) << quint8(0xFF) << quint8(0x5A) << quint8(0xA5) << address
        << quint16(codeAndPayload.size());
    // Appended directly because streaming a QByteArray would put a length prefix before it. The
    // CRC covers this part only, not the eight bytes ahead of it, and follows low byte first.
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
    // Without this the stream writes each float as eight bytes. With it the body is 6 + 4 + 16 =
    // 26 bytes, and the whole frame 8 + 26 + 2 = 36.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint8(0x92) << quint8(0x00) << streamNum << quint8(1) << quint8(1);
    out << id << quint8(0) << quint8(0) << quint8(0) << 0.5f << -0.25f << x << y;
    return radarFrame(address, body);
}

QString queryDatabase(const QString& file, const QString& sql) {
    constexpr int kToolTimeoutMs = 30000;
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), file, sql});
    // The limit is longer than the tool's own 5 s wait for a lock. If the tool cannot be started,
    // the result is an empty string.
    sqlite.waitForFinished(kToolTimeoutMs);
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}
