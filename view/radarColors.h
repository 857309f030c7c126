#pragma once

#include <QColor>

// The colour of a target's track and marker. While one radar reports it is the target's colour
// from the colour table; while several share the link each radar has a family of shades of one
// hue (radarIndex: its place among the radars heard), so that whose a track is can be seen at a
// glance, and the targets of one radar still differ in shade.
QColor trackColor(int radarIndex, int id);
// What stands for a radar's family in the list of radars: its first shade.
QColor radarFamilyColor(int radarIndex);
// No family: the view shows one radar.
inline constexpr int kOneRadar = -1;
