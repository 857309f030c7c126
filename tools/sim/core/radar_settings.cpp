#include "radar_settings.h"

namespace sim {

RadarSettings RadarSettings::factoryDefaults(quint16 targetPeriodCode) {
    RadarSettings settings;
    settings.targetPeriodCode = targetPeriodCode;
    settings.statisticsPeriodCode = 1001; // 1 s
    settings.heartbeatPeriodCode = 1005;  // 5 s
    settings.sensitivity = 2;
    settings.lineWidthsDm.fill(5);

    // Area 0: a quadrilateral in the near half of the room.
    settings.zones[0].type = ZoneType::Area;
    settings.zones[0].corners = {QPoint(-25, 20), QPoint(20, 25), QPoint(30, 55), QPoint(-20, 50)};
    // Line 1: across the whole room, 7 m from the radar.
    settings.zones[1].type = ZoneType::TriggerLine;
    settings.zones[1].corners = {QPoint(-50, 70), QPoint(50, 70), QPoint(), QPoint()};

    settings.rf.profile = {0, 60.25f, 7.0f, 6.0f, 57.14f, 0, 0, 70.0f, 1.0f, 256, 5209, 0, 0, 30};
    settings.rf.cfar = {2, 4, 4, 2, 2, 8, 8, 4, 4, 50, 50, 0};
    settings.rf.frame = {0, 2, 16, 0, 100.0f, 1, 0.0f};
    return settings;
}

} // namespace sim
