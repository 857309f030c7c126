/*
 * Judges typed text as an address or a port: an address pattern is searched for in the text, while
 * a port must match its pattern and then pass a numeric range check.
 */
#include "NetAddressCheck.h"

#include <QRegularExpression>

namespace netAddressCheck {

QString addressPattern() {
    return QStringLiteral(
        R"(((2(5[0-5]|[0-4]\d))|[0-1]?\d{1,2})(\.((2(5[0-5]|[0-4]\d))|[0-1]?\d{1,2})){3})");
}

QString portPattern() {
    return QStringLiteral(R"(^\+?[1-9][0-9]*$)");
}

bool containsAddress(const QString& text) {
    static const QRegularExpression address(addressPattern());
    return address.match(text).hasMatch();
}

std::optional<quint16> portNumber(const QString& text) {
    static const QRegularExpression port(portPattern());
    if (!port.match(text).hasMatch())
        return std::nullopt;
    bool isNumber = false;
    // Digits beyond what a 32-bit number holds fail the conversion and are no port either.
    const uint value = QString(text).remove(QLatin1Char('+')).toUInt(&isNumber, 10);
    // 70000 matches the pattern and is rejected here; 0 never gets this far.
    if (!isNumber || value > 65535)
        return std::nullopt;
    return quint16(value);
}

} // namespace netAddressCheck
