#pragma once

#include <QString>

#include <optional>

// The three ways of reaching a radar over the network, named by the texts of the dialog's
// mode list.
enum class NetMode { TcpClient, TcpServer, Udp };

inline QString netModeText(NetMode mode) {
    switch (mode) {
    case NetMode::TcpClient:
        return QStringLiteral("TCP Client");
    case NetMode::TcpServer:
        return QStringLiteral("TCP Server");
    case NetMode::Udp:
        return QStringLiteral("UDP");
    }
    return QString();
}

inline std::optional<NetMode> netModeFromText(const QString& text) {
    for (const NetMode mode : {NetMode::TcpClient, NetMode::TcpServer, NetMode::Udp}) {
        if (netModeText(mode) == text)
            return mode;
    }
    return std::nullopt;
}
