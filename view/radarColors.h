#pragma once

#include <QColor>

// The colour of a target's track and marker. While one radar reports it is the target's colour
// from the colour table; while several share the link each radar has a family of shades of one
// hue (0 to kRadarFamilies - 1), so that whose a track is can be seen at a
// glance, and the targets of one radar still differ in shade.
QColor trackColor(int family, int id);
// What stands for a radar's family in the list of radars: its first shade.
QColor radarFamilyColor(int family);
// No family: the view shows one radar.
inline constexpr int kOneRadar = -1;
inline constexpr int kRadarFamilies = 6;
