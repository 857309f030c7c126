/*
 * Builds the zone and direction texts afresh on each call, so callers must ask again after a
 * change of language. These are free functions without tr(), hence the explicit "WalkZone"
 * context.
 */
#include "walkZone.h"

#include <QCoreApplication>

QString walkZoneName(const WalkZone& zone, bool withAddress) {
    const QString name = zone.kind == WalkTestRecord::Kind::Line
                             ? QCoreApplication::translate("WalkZone", "线%1").arg(zone.number)
                             : QCoreApplication::translate("WalkZone", "区域%1").arg(zone.number);
    // Both texts go in with one arg call, which does not search the inserted name for further
    // place markers.
    return withAddress ? QCoreApplication::translate("WalkZone", "雷达%1 %2")
                             .arg(QString::number(zone.address), name)
                       : name;
}

QString walkInText(WalkTestRecord::Kind kind) {
    return kind == WalkTestRecord::Kind::Line ? QCoreApplication::translate("WalkZone", "逆时针")
                                              : QCoreApplication::translate("WalkZone", "进入");
}

QString walkOutText(WalkTestRecord::Kind kind) {
    return kind == WalkTestRecord::Kind::Line ? QCoreApplication::translate("WalkZone", "顺时针")
                                              : QCoreApplication::translate("WalkZone", "离开");
}
