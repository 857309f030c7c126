#pragma once

#include "walkTest.h"

#include <QString>

#include <tuple>

// A line or area that a walk test can check: the radar reporting it and its number.
struct WalkZone {
    quint16 address = 0;
    quint8 number = 0;
    WalkTestRecord::Kind kind = WalkTestRecord::Kind::Line;

    bool operator==(const WalkZone& other) const {
        return std::tie(address, number, kind) == std::tie(other.address, other.number, other.kind);
    }
};

// "线1" or "区域0", preceded by "雷达N " when several radars report, in the current language.
QString walkZoneName(const WalkZone& zone, bool withAddress);
// The two directions: "逆时针" and "顺时针" on a line, "进入" and "离开" in an area.
QString walkInText(WalkTestRecord::Kind kind);
QString walkOutText(WalkTestRecord::Kind kind);
