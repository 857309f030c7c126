// Opening a link named on the command line. The link opens through the dialog the user would
// use, with its fields filled in and its button pressed, so that the registry, the burst of
// reads and the dialog's controls end exactly as after a click.

#include "myMainWindow.h"

#include "DialogSerial.h"
#include "NetAddressCheck.h"
#include "linkUrl.h"
#include "myDialogNetPort.h"

#include <QRegularExpression>
#include <QSpinBox>

namespace {

// The address field holds the whole text to the pattern as it is typed; a filled-in text is
// held to it here.
bool isWholeAddress(const QString& text) {
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(netAddressCheck::addressPattern()));
    return address.match(text).hasMatch();
}

QString checkAddress(const QSpinBox* box, int address) {
    if (address >= box->minimum() && address <= box->maximum())
        return QString();
    return QStringLiteral("radar address %1 is outside %2 to %3")
        .arg(address)
        .arg(box->minimum())
        .arg(box->maximum());
}

std::optional<NetMode> netModeOf(LinkUrl::Kind kind) {
    switch (kind) {
    case LinkUrl::Kind::TcpClient:
        return NetMode::TcpClient;
    case LinkUrl::Kind::TcpServer:
        return NetMode::TcpServer;
    case LinkUrl::Kind::Udp:
        return NetMode::Udp;
    case LinkUrl::Kind::Serial:
        break;
    }
    return std::nullopt;
}

QString openNetLink(QmyNetPortDialog& dialog, NetMode mode, const LinkUrl& url, int address) {
    QSpinBox* addressBox = dialog.radarAddressBox();
    if (const QString error = checkAddress(addressBox, address); !error.isEmpty())
        return error;
    if (!isWholeAddress(url.host))
        return QStringLiteral("host \"") + url.host +
               QStringLiteral("\" is no dotted IPv4 address");
    dialog.fillIn(mode, url.host, url.port);
    if (!dialog.checkedSettings())
        return QStringLiteral("port \"") + url.port +
               QStringLiteral("\" is no port number from 1 to 65535");
    addressBox->setValue(address);
    dialog.pressConnect();
    return QString();
}

QString openSerialLink(QmyDialogSerial& dialog, const LinkUrl& url, int address) {
    if (const QString error = checkAddress(dialog.spinBox_radarAddress(), address);
        !error.isEmpty())
        return error;
    if (!dialog.selectLineSettings(url.baudRate, url.parity, url.dataBits, url.stopBits))
        return QStringLiteral("the serial dialog offers no baud rate ") + url.baudRate;
    dialog.listAvailablePorts();
    dialog.selectPort(url.device);
    dialog.spinBox_radarAddress()->setValue(address);
    dialog.pressConnect();
    return QString();
}

} // namespace

QString myMainWindow::openLinkAtStartup(const LinkUrl& url, int address) {
    if (const auto mode = netModeOf(url.kind)) {
        if (!_NetDialog)
            createNetDialog();
        return openNetLink(*_NetDialog, *mode, url, address);
    }
    if (!_SerialDialog)
        createSerialDialog();
    return openSerialLink(*_SerialDialog, url, address);
}
