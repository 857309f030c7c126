#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One walk test: over [start, end] the engineer tallied by hand the people crossing a line (in:
// 逆时针, out: 顺时针) or entering and leaving an area (in: 进入, out: 离开), beside the change
// of the radar's own counts over the same interval. Stored as a row of WALK_TEST.
struct WalkTestRecord {
    enum class Kind { Line, Area };

    QDateTime start;
    QDateTime end;
    quint16 address = 0;
    quint8 number = 0; // of the line or area
    Kind kind = Kind::Line;
    qint64 manualIn = 0;
    qint64 manualOut = 0;
    qint64 radarIn = 0;
    qint64 radarOut = 0;
};
Q_DECLARE_METATYPE(WalkTestRecord)

// "line" or "area", as stored in WALK_TEST's KIND; reading back fails on any other text.
QString walkTestKindText(WalkTestRecord::Kind kind);
bool walkTestKindFromText(const QString& text, WalkTestRecord::Kind* kind);

// 100 % x (1 - |radar - manual| / manual), as the console and the report show it: one decimal
// and a percent sign ("96.7%"); "—" when the manual tally is 0. A radar far off can give a
// negative figure, which is shown as it is.
QString walkTestAccuracyText(qint64 manual, qint64 radar);
