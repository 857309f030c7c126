#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

// What `info` reads from a radar, and its two forms: lines of text and one JSON object.
struct RadarInfo {
    static constexpr int kZoneCount = 6;

    // One area or trigger line as the radar holds it.
    struct Zone {
        int type = 0; // 0 none, 1 trigger line, 2 area
        std::array<QPointF, 4> points{};
        std::optional<int> widthDm;
    };

    int address = 0;
    QByteArray version;
    // Report-time codes of the target, statistics and heartbeat reports.
    std::optional<quint16> targetTime;
    std::optional<quint16> statisticsTime;
    std::optional<quint16> heartbeatTime;
    std::optional<int> sensitivity;
    std::array<Zone, kZoneCount> zones{};

    QByteArray toText() const;
    QByteArray toJson() const;
};
