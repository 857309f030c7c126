#pragma once

#include "area_geometry.h"

#include <QVector>

namespace sim {

// The radio front end's configuration tables, carried as floats.
struct RfTables {
    QVector<float> profile; // 14 values
    QVector<float> cfar;    // 12 values
    QVector<float> frame;   // 7 values
};

// Everything the console can read and write, as the radar keeps it.
struct RadarSettings {
    quint16 targetPeriodCode = 0;
    quint16 statisticsPeriodCode = 0;
    quint16 heartbeatPeriodCode = 0;
    quint16 sensitivity = 0;
    std::array<AreaGeometry, kZoneCount> zones{};
    std::array<quint16, kZoneCount> lineWidthsDm{};
    RfTables rf;

    static constexpr quint16 kFactoryTargetPeriodCode = 100; // 100 ms

    // Values of a radar fresh from the factory, with one counting area and one trigger line so
    // that counts show up without any set-up; a radar may leave the factory with another target
    // report period.
    static RadarSettings factoryDefaults(quint16 targetPeriodCode = kFactoryTargetPeriodCode);
};

constexpr quint16 kMaxSensitivity = 4;
constexpr quint16 kMinLineWidthDm = 1;
constexpr quint16 kMaxLineWidthDm = 30;

} // namespace sim
