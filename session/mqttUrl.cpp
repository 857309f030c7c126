/*
 * Splits a broker URL into its parts and checks them in a fixed order, so that the first check to
 * fail gives the error text. The parts are returned even then, so a caller must look at the error,
 * which is empty on success, before using them.
 */
#include "mqttUrl.h"

#include <QUrl>

MqttUrl MqttUrl::parse(const QString& text, QString* error) {
    constexpr int kDefaultPort = 1883;
    constexpr int kDefaultTlsPort = 8883;
    const QUrl url(text, QUrl::StrictMode);
    MqttUrl parsed;
    parsed.tls = url.scheme() == QLatin1String("mqtts");
    parsed.user = url.userName();
    parsed.host = url.host();
    // A # would make the rest a URL fragment and ? a query; both belong to the topic here, and
    // # is a wildcard that is then refused, not dropped.
    parsed.prefix = url.path() + (url.hasQuery() ? QLatin1Char('?') + url.query() : QString()) +
                    (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString());
    // Slashes at either end would make empty topic levels: "/building/floor-2/" becomes
    // "building/floor-2", and a path of "/" alone becomes an empty prefix, refused below.
    while (parsed.prefix.startsWith(QLatin1Char('/')))
        parsed.prefix.remove(0, 1);
    while (parsed.prefix.endsWith(QLatin1Char('/')))
        parsed.prefix.chop(1);
    const int port = url.port(parsed.tls ? kDefaultTlsPort : kDefaultPort);
    if (!url.isValid() || (url.scheme() != QLatin1String("mqtt") && !parsed.tls) ||
        parsed.host.isEmpty())
        *error = QStringLiteral("%1 is no mqtt://HOST:PORT/PREFIX URL").arg(text);
    else if (!url.password().isEmpty())
        *error = QStringLiteral("the URL holds a password: give it in a file or the environment");
    else if (port < 1)
        *error = QStringLiteral("%1 names no port from 1 to 65535").arg(text);
    else if (parsed.prefix.isEmpty())
        *error = QStringLiteral("%1 names no topic prefix after the port").arg(text);
    else if (parsed.prefix.contains(QLatin1Char('+')) || parsed.prefix.contains(QLatin1Char('#')))
        *error = QStringLiteral("the topic prefix %1 holds a wildcard (+ or #)").arg(parsed.prefix);
    else
        error->clear();
    parsed.port = quint16(port);
    return parsed;
}
