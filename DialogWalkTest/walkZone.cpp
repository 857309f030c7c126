#include "walkZone.h"

QString walkZoneName(const WalkZone& zone, bool withAddress) {
    const QString name = zone.kind == WalkTestRecord::Kind::Line
                             ? QStringLiteral("线%1").arg(zone.number)
                             : QStringLiteral("区域%1").arg(zone.number);
    return withAddress ? QStringLiteral("雷达%1 ").arg(zone.address) + name : name;
}

QString walkInText(WalkTestRecord::Kind kind) {
    return kind == WalkTestRecord::Kind::Line ? QStringLiteral("逆时针") : QStringLiteral("进入");
}

QString walkOutText(WalkTestRecord::Kind kind) {
    return kind == WalkTestRecord::Kind::Line ? QStringLiteral("顺时针") : QStringLiteral("离开");
}
