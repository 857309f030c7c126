#pragma once

#include <QString>

#include <optional>

// The address and port texts with which the network link may open. The dialog's validators use
// the same patterns, so what the user can type and what the link accepts cannot drift apart.
namespace netAddressCheck {

// A dotted IPv4 address.
QString addressPattern();
// A decimal port number without leading zero, optionally after a plus sign.
QString portPattern();

// The link looks for an address anywhere in the text: the validator has already held the text
// to the whole pattern while it was typed.
bool containsAddress(const QString& text);
// The port a port text names, or none if it names no port from 1 to 65535.
std::optional<quint16> portNumber(const QString& text);

} // namespace netAddressCheck
