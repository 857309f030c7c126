// Opening a link other than by filling in a dialog by hand: the link named on the command line,
// and a serial device typed into the serial dialog. The simulated radar is the peer throughout.

#include "DialogSerial.h"
#include "MessageBoxes.h"
#include "SerialLink.h"
#include "globalVarManeger.h"
#include "linkUrl.h"
#include "myDialogNetPort.h"
#include "netTestSupport.h"
#include "simWindowTest.h"
#include "ui_QW_DialogNetPort.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

// An upper bound, not a delay: the QTRY macros go on as soon as their condition holds, so only a
// failing run waits the full 30 seconds.
constexpr int kTimeoutMs = 30000;
// Given to the simulator as --address=3 and to the console when it opens the link, so both ends
// agree on the address.
constexpr int kRadarAddress = 3;

// Title and text go to boxes->expect in both failure tests, the startup one and the typed one.
const QString kSerialFailureTitle = QStringLiteral("打开失败");
const QString kSerialFailureText = QStringLiteral("串口打开失败，请检查串口是否存在、是否被占用");

} // namespace

// Links are opened in two ways. The startup tests pass a URL through readLinkUrl and hand the
// result to openLinkAtStartup; the typed tests work the serial dialog. Both are then judged by the
// state left behind: the registry's isPortOpen, the serial link and, where a radar runs, the
// commands it received.
class tst_e2e_open_link : public SimWindowTest {
    Q_OBJECT

private slots:

    // Qt Test calls the slot ending in _data first and then runs its namesake once for each row.
    void startupUrlOpensTheLinkItNames_data();
    void startupUrlOpensTheLinkItNames();
    void startupUrlTheDialogWouldRefuseLeavesTheWindowUnconnected_data();
    void startupUrlTheDialogWouldRefuseLeavesTheWindowUnconnected();
    void startupSerialDeviceThatCannotOpenGetsTheFailureBox();
    void typedSerialDeviceOpens();
    void typedSerialDeviceThatCannotOpenGetsTheFailureBox();

private:
    // Starts the simulator as the peer of the URL's kind and returns the URL that reaches it.
    QString startPeerFor(const QString& kind);
    // The one path shared by the simulator, which is told to offer its pseudo-terminal there, and
    // the console, which opens it as a serial device.
    QString ptyPath() const { return workingDirectory->path() + QStringLiteral("/radar-pty"); }
    bool openWithTypedDevice(const QString& device);
};

// Returns an empty string when the simulator does not start; the caller then prints the radar's
// log. A kind other than the three tested for here is treated as serial.
QString tst_e2e_open_link::startPeerFor(const QString& kind) {
    const QString address = QStringLiteral("--address=%1").arg(kRadarAddress);
    if (kind == QLatin1String("tcp")) {
        // Port 0 lets the system pick a free port, so the URL can be built only after the start,
        // from radar->port().
        if (!radar->start({QStringLiteral("--tcp-listen"), QStringLiteral("127.0.0.1:0"), address}))
            return QString();
        return QStringLiteral("tcp://") + loopbackText(radar->port());
    }
    if (kind == QLatin1String("tcp-server")) {
        // The simulator keeps trying to connect until the console listens.
        const quint16 consolePort = unusedTcpPort();
        if (!radar->start({QStringLiteral("--tcp-connect"), loopbackText(consolePort), address}))
            return QString();
        // In this kind the console listens, so the URL carries the console's own port, picked
        // before the simulator starts because the simulator must be told where to connect.
        return QStringLiteral("tcp-server://") + loopbackText(consolePort);
    }
    if (kind == QLatin1String("udp")) {
        const quint16 consolePort = unusedUdpPort();
        // The radar's own port is left to the system, while its peer is fixed to the console's
        // port, the one named in the URL.
        if (!radar->start({QStringLiteral("--udp"), QStringLiteral("127.0.0.1:0"),
                           QStringLiteral("--udp-peer"), loopbackText(consolePort), address}))
            return QString();
        return QStringLiteral("udp://") + loopbackText(consolePort);
    }
    if (!radar->start({QStringLiteral("--pty"), ptyPath(), address}))
        return QString();
    // These settings come back in the dialog check of the test: parity=even must show as "Even",
    // and stop=2 as "2".
    return QStringLiteral("serial:") + ptyPath() +
           QStringLiteral("?baud=921600&data=8&parity=even&stop=2");
}

void tst_e2e_open_link::startupUrlOpensTheLinkItNames_data() {
    QTest::addColumn<QString>("kind");
    // Only the start of the label is compared, as ports and the device path are settled at run
    // time.
    QTest::addColumn<QString>("deviceLabelStart");
    QTest::newRow("TCP client") << "tcp"
                                << "TCP Client";
    QTest::newRow("TCP server") << "tcp-server"
                                << "TCP Server";
    QTest::newRow("UDP") << "udp"
                         << "UDP";
    QTest::newRow("serial over a pseudo-terminal") << "serial"
                                                   << "串口:";
}

void tst_e2e_open_link::startupUrlOpensTheLinkItNames() {
    QFETCH(QString, kind);
    QFETCH(QString, deviceLabelStart);
    const QString url = startPeerFor(kind);
    QVERIFY2(!url.isEmpty(), qPrintable(radar->log()));
    const LinkUrlReading reading = readLinkUrl(url);
    QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));

    // An empty string means only that the link was not refused. A device that fails to open also
    // gives one, so the checks below must prove that the link is up.
    QCOMPARE(window->openLinkAtStartup(reading.url, kRadarAddress), QString());

    // The radar hears the burst for its address, which only a published, current link sends.
    QTRY_VERIFY2_WITH_TIMEOUT(radar->receivedCommands() == kInformationBurst,
                              qPrintable(radar->log()), kTimeoutMs);
    const auto& registry = globalVarManeger::instance();
    QVERIFY(registry.isPortOpen);
    QCOMPARE(registry.radarAddressUi->value(), kRadarAddress);
    // The dialog the user would have used shows the open link with its settings locked.
    QVERIFY(!registry.radarAddressUi->isEnabled());
    QVERIFY2(window->deviceLabel->text().startsWith(deviceLabelStart),
             qPrintable(window->deviceLabel->text()));
    if (kind == QLatin1String("serial")) {
        QCOMPARE(window->serialLink->portName(), ptyPath());
        QCOMPARE(window->_SerialDialog->get_parm(),
                 (QStringList{ptyPath(), "921600", "Even", "8", "2"}));
    } else {
        // The button offers the opposite of the current state: "关闭" (close) on an open link, "打开"
        // (open) otherwise.
        QCOMPARE(window->_NetDialog->form()->Btn_connect->text(), QStringLiteral("关闭"));
    }
}

void tst_e2e_open_link::startupUrlTheDialogWouldRefuseLeavesTheWindowUnconnected_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown scheme") << "http://127.0.0.1:80" << 1
                                    << "unknown kind of link \"http://127.0.0.1:80\" (tcp://, "
                                       "tcp-server://, udp:// or serial:)";
    QTest::newRow("no port") << "tcp://127.0.0.1" << 1 << "expected HOST:PORT after the scheme";
    QTest::newRow("empty port") << "udp://127.0.0.1:" << 1 << "expected HOST:PORT after the scheme";
    // The top-level name .invalid is reserved and never resolves, so the row does not depend on
    // the network it runs in.
    QTest::newRow("host name that resolves to nothing")
        << "tcp://no-such-radar.invalid:4080" << 1
        << "host \"no-such-radar.invalid\" is no IPv4 address and no name that resolves to one";
    QTest::newRow("address with trailing text")
        << "tcp://127.0.0.1x:4080" << 1
        << "host \"127.0.0.1x\" is no IPv4 address and no name that resolves to one";
    QTest::newRow("port zero") << "tcp-server://127.0.0.1:0" << 1
                               << "port \"0\" is no port number from 1 to 65535";
    QTest::newRow("port too large")
        << "udp://127.0.0.1:65536" << 1 << "port \"65536\" is no port number from 1 to 65535";
    // The address is no part of the URL, so this refusal comes from openLinkAtStartup. The upper
    // limit depends on the link: 99 here, 100 in the serial row at the end.
    QTest::newRow("radar address too large")
        << "tcp://127.0.0.1:4080" << 101 << "radar address 101 is outside 0 to 99";
    QTest::newRow("serial without device")
        << "serial:?baud=9600" << 1 << "expected a device after serial:";
    QTest::newRow("serial parity") << "serial:/dev/ttyS0?parity=mark" << 1
                                   << "parity must be one of even|none|odd, not \"mark\"";
    QTest::newRow("serial baud not a number")
        << "serial:/dev/ttyS0?baud=fast" << 1 << "baud must be a positive number, not \"fast\"";
    // Unlike "fast" in the row above, 12345 is a valid number; it is refused because the dialog
    // has no such entry to select.
    QTest::newRow("serial baud the dialog lacks")
        << "serial:/dev/ttyS0?baud=12345" << 1 << "the serial dialog offers no baud rate 12345";
    QTest::newRow("serial unknown setting")
        << "serial:/dev/ttyS0?flow=rts" << 1 << "unknown serial setting \"flow\"";
    QTest::newRow("serial address")
        << "serial:/dev/ttyS0" << -1 << "radar address -1 is outside 0 to 100";
}

void tst_e2e_open_link::startupUrlTheDialogWouldRefuseLeavesTheWindowUnconnected() {
    QFETCH(QString, url);
    QFETCH(int, address);
    QFETCH(QString, error);
    const LinkUrlReading reading = readLinkUrl(url);
    // A URL can be refused at either stage, by the reader or by the window. The link is tried only
    // if reading gave no error, and the row's text is compared with whichever stage spoke.
    const QString refusal =
        reading.error.isEmpty() ? window->openLinkAtStartup(reading.url, address) : reading.error;
    QCOMPARE(refusal, error);
    QVERIFY(!globalVarManeger::instance().isPortOpen);
    QVERIFY(!window->serialLink->isOpen());
    // The network dialog may not exist after a refusal, so its button is checked only if it does.
    if (window->_NetDialog)
        QCOMPARE(window->_NetDialog->form()->Btn_connect->text(), QStringLiteral("打开"));
}

void tst_e2e_open_link::startupSerialDeviceThatCannotOpenGetsTheFailureBox() {
    // Must come before the open, since the box appears while openLinkAtStartup is still running.
    boxes->expect(MessageBoxes::Kind::Critical, kSerialFailureTitle, kSerialFailureText);
    const LinkUrlReading reading =
        readLinkUrl(QStringLiteral("serial:") + workingDirectory->path() + "/no-such-device");
    QCOMPARE(reading.error, QString());
    QCOMPARE(window->openLinkAtStartup(reading.url, 1), QString());
    QVERIFY(!window->serialLink->isOpen());
    QVERIFY(!globalVarManeger::instance().isPortOpen);
}

// Returns whether the serial link is open once the dialog has been dealt with, so the same steps
// serve the success and the failure test.
bool tst_e2e_open_link::openWithTypedDevice(const QString& device) {
    useSerialDialog(window->action("act_Serial"), [&device](QmyDialogSerial* dialog) {
        // The list holds the system's ports, if any; the device is typed beside them.
        auto* portBox = dialog->findChild<QComboBox*>(QStringLiteral("comb_SerialPort"));
        // Clears any port already selected; otherwise the typed characters would be mixed with its
        // name.
        portBox->lineEdit()->clear();
        QTest::keyClicks(portBox->lineEdit(), device);
        dialog->spinBox_radarAddress()->setValue(kRadarAddress);
        dialog->findChild<QPushButton*>(QStringLiteral("Btn_Connect"))->click();
    });
    return window->serialLink->isOpen();
}

void tst_e2e_open_link::typedSerialDeviceOpens() {
    // The simulator has to run first, because the device path exists only once it has set up the
    // pseudo-terminal.
    QVERIFY2(radar->start({QStringLiteral("--pty"), ptyPath(),
                           QStringLiteral("--address=%1").arg(kRadarAddress)}),
             qPrintable(radar->log()));
    QVERIFY(openWithTypedDevice(ptyPath()));
    QCOMPARE(window->serialLink->portName(), ptyPath());
    QTRY_COMPARE_WITH_TIMEOUT(radar->receivedCommands(), kInformationBurst, kTimeoutMs);
    // Shown again, the dialog names the typed device although the system does not list it.
    useSerialDialog(window->action("act_Serial"), [this](QmyDialogSerial* dialog) {
        // value(0) yields an empty string for an empty list, so missing parameters fail the
        // comparison instead of crashing the test.
        QCOMPARE(dialog->get_parm().value(0), ptyPath());
    });
}

void tst_e2e_open_link::typedSerialDeviceThatCannotOpenGetsTheFailureBox() {
    boxes->expect(MessageBoxes::Kind::Critical, kSerialFailureTitle, kSerialFailureText);
    QVERIFY(!openWithTypedDevice(workingDirectory->path() + QStringLiteral("/ttyRadar")));
    QVERIFY(!globalVarManeger::instance().isPortOpen);
}

QTEST_MAIN(tst_e2e_open_link)
#include "tst_e2e_open_link.moc"
