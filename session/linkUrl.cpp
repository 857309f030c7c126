/*
 * Reads the text of a link into the settings its kind needs, or into a reason for refusing it.
 * readLinkUrl picks the reader by the scheme: network links are split into host and port and the
 * host is resolved to an IPv4 address, serial links are split into a device and optional settings.
 * Nothing is opened here, but a host given by name causes a lookup. Problems come back as texts,
 * and the first one found ends the reading.
 */
#include "linkUrl.h"

#include "NetAddressCheck.h"

#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QUrlQuery>

#include <optional>

namespace {

// The link returned with a refusal is a default one and means nothing; callers must look at the
// error first.
LinkUrlReading refuse(const QString& why) {
    return {LinkUrl{}, why};
}

// The network link takes dotted IPv4 addresses only: a name such as localhost is looked up here,
// once, and its first IPv4 address taken.
std::optional<QString> dottedAddressOf(const QString& host) {
    if (isDottedAddress(host))
        return host;
    // Blocks the calling thread until the lookup ends. A failed lookup gives an empty list and so
    // no address.
    const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return std::nullopt;
}

// "HOST:PORT" after the scheme, with the port as the network dialog accepts it.
LinkUrlReading readNetwork(LinkUrl::Kind kind, const QString& hostAndPort) {
    // The last colon separates the port. The test below covers a missing colon (-1), an empty host
    // (0) and an empty port: in "radar:9000" the colon is at 5 of 10 characters and passes.
    const int colon = hostAndPort.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == hostAndPort.size() - 1)
        return refuse(QStringLiteral("expected HOST:PORT after the scheme"));
    LinkUrl url;
    url.kind = kind;
    url.port = hostAndPort.mid(colon + 1);
    // Checked ahead of the host, so that a bad port is refused without waiting for a lookup.
    if (!netAddressCheck::portNumber(url.port))
        return refuse(QStringLiteral("port \"") + url.port +
                      QStringLiteral("\" is no port number from 1 to 65535"));
    const QString host = hostAndPort.left(colon);
    const std::optional<QString> address = dottedAddressOf(host);
    if (!address)
        return refuse(QStringLiteral("host \"") + host +
                      QStringLiteral("\" is no IPv4 address and no name that resolves to one"));
    url.host = *address;
    return {url, QString()};
}

// Reads one query item into `field`, refusing values outside `allowed` (mapped to the texts of
// the dialog's box) or, with no list, anything that is not a positive number.
QString readSetting(const QUrlQuery& query, const QString& key, QString& field,
                    const QHash<QString, QString>& allowed = {}) {
    // The returned text is the error, empty on success. An absent key is a success too and leaves
    // the default in `field`.
    if (!query.hasQueryItem(key))
        return QString();
    const QString value = query.queryItemValue(key);
    if (allowed.isEmpty()) {
        bool number = false;
        // Zero is refused along with text that is no number; "9600" passes and is stored as the
        // text it was given in.
        if (value.toUInt(&number) == 0 || !number)
            return key + QStringLiteral(" must be a positive number, not \"") + value +
                   QLatin1Char('"');
        field = value;
        return QString();
    }
    // Case is ignored, so "Even" is taken as "even".
    if (!allowed.contains(value.toLower())) {
        // A hash has no fixed order; sorting keeps the message the same on every run, as in
        // "even|none|odd".
        QStringList names = allowed.keys();
        names.sort();
        return key + QStringLiteral(" must be one of ") + names.join(QLatin1Char('|')) +
               QStringLiteral(", not \"") + value + QLatin1Char('"');
    }
    field = allowed.value(value.toLower());
    return QString();
}

// "serial:COM3?baud=9600" arrives as "COM3?baud=9600" and gives the device COM3 at 9600, with the
// other settings at their defaults. Without a question mark, left(-1) returns the whole text as
// the device.
LinkUrlReading readSerial(const QString& rest) {
    const int mark = rest.indexOf(QLatin1Char('?'));
    LinkUrl url;
    url.kind = LinkUrl::Kind::Serial;
    url.device = rest.left(mark);
    if (url.device.isEmpty())
        return refuse(QStringLiteral("expected a device after serial:"));
    const QUrlQuery query(mark < 0 ? QString() : rest.mid(mark + 1));
    const QStringList known{QStringLiteral("baud"), QStringLiteral("data"),
                            QStringLiteral("parity"), QStringLiteral("stop")};
    // A misspelt setting is refused here; otherwise it would be ignored and the link would open
    // with a default the user did not ask for.
    for (const auto& item : query.queryItems()) {
        if (!known.contains(item.first))
            return refuse(QStringLiteral("unknown serial setting \"") + item.first +
                          QLatin1Char('"'));
    }
    const QHash<QString, QString> dataBits{{QStringLiteral("6"), QStringLiteral("6")},
                                           {QStringLiteral("7"), QStringLiteral("7")},
                                           {QStringLiteral("8"), QStringLiteral("8")}};
    const QHash<QString, QString> parities{{QStringLiteral("none"), QStringLiteral("No")},
                                           {QStringLiteral("odd"), QStringLiteral("Odd")},
                                           {QStringLiteral("even"), QStringLiteral("Even")}};
    const QHash<QString, QString> stopBits{{QStringLiteral("1"), QStringLiteral("1")},
                                           {QStringLiteral("2"), QStringLiteral("2")}};
    // All four settings are read, in this order, before the loop starts; the first error in the
    // list is the one reported, and the partly filled link is dropped with it.
    for (const QString& error :
         {readSetting(query, QStringLiteral("baud"), url.baudRate),
          readSetting(query, QStringLiteral("data"), url.dataBits, dataBits),
          readSetting(query, QStringLiteral("parity"), url.parity, parities),
          readSetting(query, QStringLiteral("stop"), url.stopBits, stopBits)}) {
        if (!error.isEmpty())
            return refuse(error);
    }
    return {url, QString()};
}

} // namespace

bool isDottedAddress(const QString& text) {
    // Anchored so that the whole text must match; an address inside a longer text does not count.
    // Built once and kept for later calls.
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(netAddressCheck::addressPattern()));
    return address.match(text).hasMatch();
}

LinkUrlReading readLinkUrl(const QString& text) {
    const QString serialScheme = QStringLiteral("serial:");
    if (text.startsWith(serialScheme))
        return readSerial(text.mid(serialScheme.size()));
    const QHash<QString, LinkUrl::Kind> networkSchemes{
        {QStringLiteral("tcp://"), LinkUrl::Kind::TcpClient},
        {QStringLiteral("tcp-server://"), LinkUrl::Kind::TcpServer},
        {QStringLiteral("udp://"), LinkUrl::Kind::Udp}};
    for (auto scheme = networkSchemes.cbegin(); scheme != networkSchemes.cend(); ++scheme) {
        if (text.startsWith(scheme.key()))
            return readNetwork(scheme.value(), text.mid(scheme.key().size()));
    }
    return refuse(QStringLiteral("unknown kind of link \"") + text +
                  QStringLiteral("\" (tcp://, tcp-server://, udp:// or serial:)"));
}
