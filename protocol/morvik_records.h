#pragma once

// The values the report decoder hands to the view, the parameter console and the recorder.
// They cross threads by value through queued signals; registerMorvikMetaTypes() must run once
// before the first queued connection carries one.

#include <QByteArray>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>

struct TargetRow {
    quint16 streamNum = 0;
    quint8 id = 0;
    float vx = 0;
    float vy = 0;
    float x = 0;
    float y = 0;
};

struct TargetRecord {
    quint16 address = 0;
    QString time;
    QVector<TargetRow> rows;
};

struct StaticsRow {
    quint16 streamNum = 0;
    quint8 type = 0; // 1 trigger line, 2 area
    quint8 id = 0;
    quint32 cntIn = 0;  // people in the area, or anticlockwise crossings of the line
    quint32 cntOut = 0; // clockwise crossings of the line
};

struct StaticsRecord {
    quint16 address = 0;
    QString time;
    QVector<StaticsRow> rows;
};

// Field order as the heartbeat signal carries it: time first.
struct BreathRecord {
    QString time;
    quint16 address = 0;
    quint32 number = 0;
};

struct AreaLineRecord {
    quint16 address = 0;
    quint8 number = 0;
    quint8 type = 0; // 0 none, 1 trigger line, 2 area
    std::array<QPointF, 4> points{};
};

// A parameter value read from the radar. value holds a uint for the 16-bit codes, the three
// raw bytes (QByteArray) for the line width and a QVector<float> for the RF tables.
struct FactorRecord {
    QString command; // four lower-case hex digits, e.g. "8000"
    QVariant value;
    quint16 address = 0; // of the radar that answered
};

struct ReportTimeRecord {
    quint16 address = 0;
    QString type; // "tar"
    quint16 code = 0;
};

Q_DECLARE_METATYPE(TargetRow)
Q_DECLARE_METATYPE(TargetRecord)
Q_DECLARE_METATYPE(StaticsRow)
Q_DECLARE_METATYPE(StaticsRecord)
Q_DECLARE_METATYPE(BreathRecord)
Q_DECLARE_METATYPE(AreaLineRecord)
Q_DECLARE_METATYPE(FactorRecord)
Q_DECLARE_METATYPE(ReportTimeRecord)
Q_DECLARE_METATYPE(QVector<float>)

void registerMorvikMetaTypes();
