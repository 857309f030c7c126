#pragma once

#include <QString>

// A link named on the command line, in the form of a URL:
//   tcp://HOST:PORT          TCP client reaching the radar at HOST:PORT (a name is looked up)
//   tcp-server://HOST:PORT   TCP server listening on HOST:PORT
//   udp://HOST:PORT          UDP bound to the local HOST:PORT
//   serial:DEVICE?baud=115200&data=8&parity=none&stop=1   (every query item optional)
struct LinkUrl {
    enum class Kind { Serial, TcpClient, TcpServer, Udp };
    Kind kind = Kind::TcpClient;
    // Network links.
    QString host;
    QString port;
    // Serial links, in the texts of the serial dialog's boxes.
    QString device;
    QString baudRate = QStringLiteral("115200");
    QString dataBits = QStringLiteral("8");
    QString parity = QStringLiteral("No");
    QString stopBits = QStringLiteral("1");
};

// The outcome of reading a URL: the link, or why the text names none.
struct LinkUrlReading {
    LinkUrl url;
    QString error; // empty when the text names a link
};

LinkUrlReading readLinkUrl(const QString& text);
// Whether the text is a dotted IPv4 address, the only host the network link opens with.
bool isDottedAddress(const QString& text);
