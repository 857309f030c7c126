#pragma once

#include <QByteArray>

struct RadarConfig;

// What `info` prints of a radar's configuration: lines of text, or one JSON object.
namespace radarInfo {

QByteArray text(const RadarConfig& config);
QByteArray json(const RadarConfig& config);

} // namespace radarInfo
