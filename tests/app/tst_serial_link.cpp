// The serial link end to end over a pseudo-terminal pair made by socat: the console on one end,
// a scripted radar on the other.

#include "DialogSerial.h"
#include "SerialLink.h"
#include "SerialPort.h"
#include "anlyMorvikData.h"
#include "appTestSupport.h"
#include "globalVarManeger.h"
#include "statusWarnings.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

using Kind = MessageBoxes::Kind;

namespace {

// Long because the waits depend on another process and on re-sent frames. A wait ends as soon as
// its condition holds, so the length costs time only on failure.
constexpr int kTimeoutMs = 20000;

// Two connected pseudo-terminals, reachable under fixed names while socat runs.
class PtyPair {
public:
    // Only starts socat: the two links appear some time later, so isReady() has to be polled
    // before either path is opened. Raw mode without echo passes the bytes through unchanged and
    // sends none back to their writer.
    PtyPair() {
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("pty,raw,echo=0,link=") + hostPath(),
                     QStringLiteral("pty,raw,echo=0,link=") + radarPath()});
    }
    // stop() may already have run, as in the test of the vanished device; a second call finds no
    // process and returns at once.
    ~PtyPair() { stop(); }

    bool isReady() const { return QFile::exists(hostPath()) && QFile::exists(radarPath()); }
    QString hostPath() const { return directory.filePath(QStringLiteral("host")); }
    QString radarPath() const { return directory.filePath(QStringLiteral("radar")); }
    // Waits for socat to end, so that the pseudo-terminals it held are gone when this returns.
    void stop() {
        socat.terminate();
        socat.waitForFinished(kTimeoutMs);
    }

private:
    // Declared before the process, so the directory holding the links is removed only after the
    // process object is gone.
    QTemporaryDir directory;
    QProcess socat;
};

// The radar's end of the line: collects every byte the console writes, splits it into frames
// and acknowledges each frame with 0000, except the first `framesToIgnore`.
class RadarEnd : public QObject {
public:
    bool open(const QString& path) {
        port.setPortName(path);
        connect(&port, &QSerialPort::readyRead, this, &RadarEnd::readFrames);
        return port.open(QIODevice::ReadWrite);
    }
    void write(const QByteArray& bytes) { port.write(bytes); }

    int framesToIgnore = 0;
    // Keeps all bytes as they came, including frames sent again, while `pending` holds only the
    // part not yet split. A test may clear it to start a new record without disturbing the
    // splitting.
    QByteArray received;
    int frameCount = 0;

private:
    // A read may end in the middle of a frame or hold several, so bytes collect in `pending` and
    // whole frames are taken from its front. A frame is 10 bytes plus its payload: four leading
    // bytes, two of address, two of length and two at the end. kStop has length 3 and so takes 13
    // bytes.
    void readFrames() {
        const QByteArray bytes = port.readAll();
        received += bytes;
        pending += bytes;
        while (pending.size() >= 10) {
            // Low byte first: 03 00 gives 3. The casts keep bytes from 0x80 up from turning
            // negative where char is signed.
            const int length = quint8(pending[6]) | quint8(pending[7]) << 8;
            if (pending.size() < 10 + length)
                return;
            // Read before the frame is removed, because the answer must carry the same address.
            const quint16 address = quint8(pending[4]) | quint8(pending[5]) << 8;
            pending.remove(0, 10 + length);
            // Ignored frames count as well. With framesToIgnore at 1, the first frame makes the
            // count 1 and gets no answer; the second makes it 2 and is answered.
            if (++frameCount > framesToIgnore)
                port.write(radarFrame(address, QByteArray::fromHex("0000")));
        }
    }

    QSerialPort port;
    QByteArray pending;
};

// The burst that opening a link at radar address 12 sends, written out byte by byte.
const QByteArray kStop = QByteArray::fromHex("FFFF5AA50C0003000188004600");
// The same command as kStop with its last payload byte 01 instead of 00. It goes out last, after
// the whole burst.
const QByteArray kStart = QByteArray::fromHex("FFFF5AA50C00030001880187C0");
// Eight frames, beginning with kStop, so with kStart an opening sends nine. kStop has to be
// defined above, since constants in one file are initialised from top to bottom.
const QByteArray kInformationBurst = kStop + QByteArray::fromHex("FFFF5AA50C00020080006070"
                                                                 "FFFF5AA50C0003003001 00705F"
                                                                 "FFFF5AA50C0003003001 01B19F"
                                                                 "FFFF5AA50C0003003001 02F19E"
                                                                 "FFFF5AA50C0003003001 03305E"
                                                                 "FFFF5AA50C0003003001 04719C"
                                                                 "FFFF5AA50C0003003001 05B05C");

// Line settings belong to the terminal, not to the descriptor that set them, so a second
// descriptor shows what the console chose. O_NOCTTY keeps the terminal from becoming the test's
// controlling one, and O_NONBLOCK keeps the opening from waiting for a carrier. Nothing is
// returned if the opening or the reading fails.
std::optional<termios> lineSettingsOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    termios settings{};
    // The outcome is kept so that the descriptor is closed whether or not the reading worked.
    const bool read = ::tcgetattr(fd, &settings) == 0;
    ::close(fd);
    return read ? std::optional<termios>(settings) : std::nullopt;
}

} // namespace

class tst_serial_link : public WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsTheDialogsTexts_data();
    void readsTheDialogsTexts();
    void appliesTheLineSettings_data();
    void appliesTheLineSettings();
    void opensRecordsAndCloses();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void reopeningKeepsOneConnectionAndDropsStaleFrames();
    void aVanishedDeviceIsShownAndClosedByTheButton();

private:
    // Shows the serial dialog through the tool bar, lets `operate` work in it, then closes it.
    void useSerialDialog(const std::function<void(QmyDialogSerial*)>& operate);
    void openHost(const QString& path, const QString& baud = QStringLiteral("57600"),
                  int address = 12, const QStringList& parityDataStop = {});
    void clickConnect();
    void verifyClosedState();

    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<RadarEnd> radar;
};

void tst_serial_link::init() {
    WindowTest::init();
    pty = std::make_unique<PtyPair>();
    // The radar's end can be opened only once socat has made both links.
    QTRY_VERIFY_WITH_TIMEOUT(pty->isReady(), kTimeoutMs);
    radar = std::make_unique<RadarEnd>();
    QVERIFY(radar->open(pty->radarPath()));
}

// The window goes first, while its device still exists, then the radar's end, then the pair
// itself. A test may have released the radar already; resetting an empty pointer does nothing.
void tst_serial_link::cleanup() {
    WindowTest::cleanup();
    radar.reset();
    pty.reset();
}

void tst_serial_link::useSerialDialog(const std::function<void(QmyDialogSerial*)>& operate) {
    ::useSerialDialog(window->findChild<QAction*>(QStringLiteral("act_Serial")), operate);
}

// The button is clicked last because the link opens with what the dialog shows at that moment.
// `parityDataStop` is matched by position to parity, data bits and stop bits, so it holds three
// texts at most; {"Odd", "7", "2"} sets all three, and an empty list leaves the dialog's choices
// alone.
void tst_serial_link::openHost(const QString& path, const QString& baud, int address,
                               const QStringList& parityDataStop) {
    useSerialDialog([&](QmyDialogSerial* dialog) {
        dialog->get_com_name({path});
        dialog->findChild<QComboBox*>(QStringLiteral("comb_BraudRate"))->setCurrentText(baud);
        const QStringList names{QStringLiteral("combParityBits"), QStringLiteral("comb_DataBits"),
                                QStringLiteral("comb_StopBits")};
        for (int i = 0; i < parityDataStop.size(); ++i)
            dialog->findChild<QComboBox*>(names[i])->setCurrentText(parityDataStop[i]);
        dialog->findChild<QSpinBox*>(QStringLiteral("spinBox_radarAddress"))->setValue(address);
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
    });
}

// The same button opens and closes the link; the tests use this one while a link is open.
void tst_serial_link::clickConnect() {
    useSerialDialog([](QmyDialogSerial* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
    });
}

// Needs a serial dialog that has been shown before, since it reads the one the window keeps. It
// serves after a close and after a failed opening alike, as both must leave the same state.
void tst_serial_link::verifyClosedState() {
    auto* dialog = window->_SerialDialog;
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->text(),
             QStringLiteral("打开串口"));
    for (QWidget* setting : dialog->findChildren<QComboBox*>())
        QVERIFY2(setting->isEnabled(), qPrintable(setting->objectName()));
    QVERIFY(dialog->spinBox_radarAddress()->isEnabled());
    // The counts panel, the site view (with links of its own), the export and the report need
    // no link.
    const QStringList enabledActions{"act_Serial",    "act_Net",       "act_CountsPanel",
                                     "act_SiteView",  "act_ExportRun", "act_DebugReport",
                                     "act_GetVersion"};
    // Compared in both directions: a listed action must be on and an unlisted one off, so a new
    // act_ action that works without a link has to be added to the list.
    for (QAction* action : window->findChildren<QAction*>(QRegularExpression("^act_")))
        QCOMPARE(action->isEnabled(), enabledActions.contains(action->objectName()));
    const auto& registry = globalVarManeger::instance();
    QVERIFY(!registry.isPortOpen);
    QVERIFY(!registry.curProtocol);
}

void tst_serial_link::readsTheDialogsTexts_data() {
    QTest::addColumn<QStringList>("parms");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");

    QTest::newRow("defaults") << QStringList{"ttyS0", "115200", "No", "8", "1"} << true << 115200
                              << int(QSerialPort::NoParity) << int(QSerialPort::Data8)
                              << int(QSerialPort::OneStop);
    QTest::newRow("odd, 7, 2") << QStringList{"ttyS0", "57600", "Odd", "7", "2"} << true << 57600
                               << int(QSerialPort::OddParity) << int(QSerialPort::Data7)
                               << int(QSerialPort::TwoStop);
    QTest::newRow("even, 6, 1") << QStringList{"ttyS0", "43000", "Even", "6", "1"} << true << 43000
                                << int(QSerialPort::EvenParity) << int(QSerialPort::Data6)
                                << int(QSerialPort::OneStop);
    // A rejected row keeps zeros in the remaining columns; they are not compared, because the test
    // returns once the settings are found missing.
    QTest::newRow("unknown parity")
        << QStringList{"ttyS0", "9600", "Mark", "8", "1"} << false << 0 << 0 << 0 << 0;
    QTest::newRow("baud rate not a number")
        << QStringList{"ttyS0", "fast", "No", "8", "1"} << false << 0 << 0 << 0 << 0;
    // Four texts instead of five: a list that is too short must be refused, not filled up with a
    // default.
    QTest::newRow("missing stop bits")
        << QStringList{"ttyS0", "9600", "No", "8"} << false << 0 << 0 << 0 << 0;
}

void tst_serial_link::readsTheDialogsTexts() {
    QFETCH(QStringList, parms);
    QFETCH(bool, valid);
    const auto settings = SerialSettings::fromParameterList(parms);
    QCOMPARE(settings.has_value(), valid);
    // Beyond this point the settings are dereferenced, which requires that there are some.
    if (!valid)
        return;
    QCOMPARE(settings->portName, parms[0]);
    // QTEST compares with the data column of that name. The values are cast to int because the
    // columns hold plain ints.
    QTEST(int(settings->baudRate), "baudRate");
    QTEST(int(settings->parity), "parity");
    QTEST(int(settings->dataBits), "dataBits");
    QTEST(int(settings->stopBits), "stopBits");
}

void tst_serial_link::appliesTheLineSettings_data() {
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QStringList>("parityDataStop");
    // The B constants are the system's codes for the speeds and need not equal the rates, so they
    // have a column apart from the dialog's text.
    QTest::addColumn<speed_t>("speed");
    // A pseudo-terminal keeps 8 data bits and no parity whatever it is asked for, but it keeps
    // the speed, the parity sense and the stop bits.
    QTest::addColumn<tcflag_t>("parityOddAndStopBits");

    QTest::newRow("defaults: 115200 8N1")
        << "115200" << QStringList{} << speed_t(B115200) << tcflag_t(0);
    // The 7 data bits are set in the dialog but not expected here, since the pseudo-terminal does
    // not keep them.
    QTest::newRow("57600, odd, 7 data bits, 2 stop bits")
        << "57600" << QStringList{"Odd", "7", "2"} << speed_t(B57600) << tcflag_t(PARODD | CSTOPB);
}

void tst_serial_link::appliesTheLineSettings() {
    QFETCH(QString, baud);
    QFETCH(QStringList, parityDataStop);
    QFETCH(speed_t, speed);
    QFETCH(tcflag_t, parityOddAndStopBits);

    openHost(pty->hostPath(), baud, 1, parityDataStop);
    QVERIFY(window->serialLink->isOpen());

    const auto settings = lineSettingsOf(pty->hostPath());
    QVERIFY2(settings, "the console's end of the line cannot be inspected");
    QCOMPARE(cfgetospeed(&*settings), speed);
    QCOMPARE(cfgetispeed(&*settings), speed);
    // Masked to the two flags the pseudo-terminal keeps; the data bits would say nothing about
    // what was asked for.
    QCOMPARE(settings->c_cflag & (PARODD | CSTOPB), parityOddAndStopBits);
    // Hardware flow control must stay off.
    QCOMPARE(settings->c_cflag & CRTSCTS, tcflag_t(0));
}

void tst_serial_link::opensRecordsAndCloses() {
    FakeParameterWindow parameterWindow;
    window->_paramDialog = &parameterWindow;
    // Shown so that closing the link has a visible window to hide, which is checked near the end.
    parameterWindow.window.show();
    QSignalSpy opened(window->serialLink, &SerialLink::serial_open);
    radar->framesToIgnore = 1; // the radar misses the first frame: it must be sent again

    openHost(pty->hostPath());

    // Checked without waiting: the signal has to come while the button's click is being handled.
    QCOMPARE(opened.count(), 1);
    auto* dialog = window->_SerialDialog;
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->text(),
             QStringLiteral("关闭串口"));
    for (QWidget* setting : dialog->findChildren<QComboBox*>())
        QVERIFY(!setting->isEnabled());
    QVERIFY(!dialog->spinBox_radarAddress()->isEnabled());
    const QStringList enabledActions{
        "act_Serial",   "act_SetParm",  "act_Plot",      "act_Upgrade",     "act_CountsPanel",
        "act_WalkTest", "act_SiteView", "act_ExportRun", "act_DebugReport", "act_GetVersion"};
    for (QAction* action : window->findChildren<QAction*>(QRegularExpression("^act_")))
        QCOMPARE(action->isEnabled(), enabledActions.contains(action->objectName()));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("deviceLabel"))->text(),
             QStringLiteral("串口:") + pty->hostPath() + QStringLiteral("  波特率:57600  地址:12"));
    // A reference to the one registry, so the checks after closing read its new state through it.
    auto& registry = globalVarManeger::instance();
    QVERIFY(registry.isPortOpen);
    QCOMPARE(registry.curProtocol.data(), window->serialLink->protocol());
    QCOMPARE(registry.radarAddressUi.data(), dialog->spinBox_radarAddress());
    QCOMPARE(parameterWindow.protocol, window->serialLink->protocol());

    // One frame at a time, each after the answer to the one before; the unanswered first frame
    // goes out again after its time-out.
    QTRY_COMPARE_WITH_TIMEOUT(radar->received, kStop + kInformationBurst + kStart, kTimeoutMs);

    // 1.5 and 2.5 are exact in binary, so they come back from the database with the same digits.
    // The row passes through the decoder and the recorder on other threads, hence the repeated
    // query.
    radar->write(targetReport(12, 7, 3, 1.5f, 2.5f));
    QTRY_COMPARE_WITH_TIMEOUT(
        queryDatabase(window->dataBaseName(), "SELECT ADDRESS, STREAMNUM, ID, X, Y FROM TARGET"),
        QStringLiteral("12|7|3|1.5|2.5"), kTimeoutMs);

    clickConnect();
    verifyClosedState();
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("deviceLabel"))->text(),
             QStringLiteral("未连接"));
    // Closing clears the current protocol but keeps it as the last one.
    QCOMPARE(registry.lastProtocol.data(), window->serialLink->protocol());
    QVERIFY(!parameterWindow.window.isVisible());
    // The count from the opening is unchanged: closing does not emit serial_open.
    QCOMPARE(opened.count(), 1);
    // The fake window is a local, so the main window must let go of it before this function ends.
    window->_paramDialog = nullptr;
}

void tst_serial_link::failedOpenChangesNothing_data() {
    QTest::addColumn<QString>("portName");
    QTest::newRow("no port on the system") << QString();
    QTest::newRow("port missing") << QStringLiteral("/dev/morvik-no-such-port");
}

void tst_serial_link::failedOpenChangesNothing() {
    QFETCH(QString, portName);
    QSignalSpy opened(window->serialLink, &SerialLink::serial_open);
    boxes->expect(Kind::Critical, QStringLiteral("打开失败"),
                  QStringLiteral("串口打开失败，请检查串口是否存在、是否被占用"));

    useSerialDialog([&portName](QmyDialogSerial* dialog) {
        // An empty name stands for a system without ports: the dialog then gets an empty list
        // rather than one blank entry.
        dialog->get_com_name(portName.isEmpty() ? QStringList{} : QStringList{portName});
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
    });

    verifyClosedState();
    // Still the caption from the start. After a link has been open and closed the label reads 未连接
    // instead, so this tells the two cases apart.
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("deviceLabel"))->text(),
             QStringLiteral("设备："));
    QVERIFY(!globalVarManeger::instance().radarAddressUi);
    QCOMPARE(opened.count(), 0);
}

void tst_serial_link::reopeningKeepsOneConnectionAndDropsStaleFrames() {
    processMorvikData* decoder = window->anlyMorvikThread->worker();
    int answers = 0;
    // The decoder works on another thread. With `this` as context the counting runs on the test's
    // thread, so a plain int is enough.
    connect(decoder, &processMorvikData::replyTorF, this, [&answers] { ++answers; });
    const QByteArray burstWithStart = kInformationBurst + kStart;

    openHost(pty->hostPath());
    QTRY_COMPARE_WITH_TIMEOUT(radar->received, burstWithStart, kTimeoutMs);
    // Every answer handled, so nothing is outstanding when the link closes.
    QTRY_COMPARE_WITH_TIMEOUT(answers, 9, kTimeoutMs);
    // The first link is closed, then a frame is queued in its protocol, which outlives the close.
    // The second opening must drop that frame. The radar's record is cleared so that it shows the
    // second opening alone.
    clickConnect();
    window->serialLink->protocol()->queue(QByteArray::fromHex("FFFF5AA50C0002000B000680"));
    radar->received.clear();

    openHost(pty->hostPath());
    QVERIFY(window->serialLink->isOpen());
    // Compared as a whole, so the stale frame would be noticed at any place in the record.
    QTRY_COMPARE_WITH_TIMEOUT(radar->received, burstWithStart, kTimeoutMs);
    // Nine answers for each of the two openings.
    QTRY_COMPARE_WITH_TIMEOUT(answers, 18, kTimeoutMs);

    // A frame decoded twice would count its heartbeat twice before the report that follows it.
    const qint64 heartbeats = decoder->endCnt.loadAcquire();
    const qint64 targets = decoder->tarCnt.loadAcquire();
    // Written in one go with the heartbeat first, so once the report is counted the heartbeat has
    // been dealt with, and its count can be checked without waiting.
    radar->write(radarFrame(12, QByteArray::fromHex("1080 2A000000")) +
                 targetReport(12, 8, 1, 0.0f, 1.0f));
    QTRY_COMPARE_WITH_TIMEOUT(decoder->tarCnt.loadAcquire(), targets + 1, kTimeoutMs);
    QCOMPARE(decoder->endCnt.loadAcquire(), heartbeats + 1);
    // Checked again at the end: nothing more has gone out since the burst, neither the stale frame
    // nor a repeat.
    QCOMPARE(radar->received, burstWithStart);
}

void tst_serial_link::aVanishedDeviceIsShownAndClosedByTheButton() {
    const QString deviceAway = QStringLiteral("串口已断开");
    openHost(pty->hostPath());
    // The first frame must have arrived, so that the device disappears from a link that was really
    // working.
    QTRY_VERIFY_WITH_TIMEOUT(radar->received.startsWith(kStop), kTimeoutMs);
    // The radar's end is closed before its device is taken away; cleanup() then finds it already
    // released.
    radar.reset();
    pty->stop();
    // The link waits for its device, and says so, until the engineer gives up on it.
    QTRY_COMPARE_WITH_TIMEOUT(window->warnings->text(), deviceAway, kTimeoutMs);
    // A missing device does not count as a closed port: the registry changes only when the button
    // is clicked.
    QVERIFY(globalVarManeger::instance().isPortOpen);

    clickConnect();
    verifyClosedState();
    QVERIFY(window->warnings->text().isEmpty());
    // isHidden() asks whether the label itself was hidden. isVisible() would be false in any case,
    // because the dialog around it is closed by now.
    QVERIFY(
        window->_SerialDialog->findChild<QLabel*>(QStringLiteral("label_deviceAway"))->isHidden());
}

QTEST_MAIN(tst_serial_link)
#include "tst_serial_link.moc"
