/*
 * Renders a RadarConfig as lines of text or as one JSON object. Both forms go through the shapes
 * from 0 to kShapeCount - 1 and keep the unset ones, so a zone's place in the output matches its
 * number. Neither adds a final newline, which is left to the printing.
 */
#include "radarInfo.h"

#include "configNumbers.h"
#include "radarConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// The value and unit are present only when the code translates into a time. Otherwise the code
// stands alone, so a reader of the JSON must treat the other two keys as optional.
QJsonValue timeJson(const ReportTime& time) {
    QJsonObject object{{QStringLiteral("code"), time.code}};
    if (const auto value = time.value()) {
        object.insert(QStringLiteral("value"), *value);
        object.insert(QStringLiteral("unit"), time.unit());
    }
    return object;
}

// The switch has no default, so a compiler can warn when a new kind is left out. None leaves the
// switch and gets its name from the last line.
QString typeName(ConfigShape::Kind kind) {
    switch (kind) {
    case ConfigShape::Kind::None:
        break;
    case ConfigShape::Kind::Line:
        return QStringLiteral("line");
    case ConfigShape::Kind::Area:
        return QStringLiteral("area");
    }
    return QStringLiteral("none");
}

// Coordinates come in decimetres: one decimal, and at least one (3 m is 3.0).
QString zoneText(int number, const ConfigShape& zone) {
    // A line numbered 2 with the points (30, 45) and (0, 60) and width 5 reads "zone 2: line (3.0,
    // 4.5) (0.0, 6.0), width 5 dm". The width stays in decimetres while the points are shown in
    // metres.
    QString text = QStringLiteral("zone %1: ").arg(number) + typeName(zone.kind);
    for (const QPoint& point : zone.pointsDm)
        text += QStringLiteral(" (") + configNumbers::metresText(point.x()) + QStringLiteral(", ") +
                configNumbers::metresText(point.y()) + QLatin1Char(')');
    return text + QStringLiteral(", width %1 dm").arg(zone.widthDm);
}

// Each point becomes an array of x and y in metres, while the width stays in decimetres, as its
// key says. A zone without points gets an empty array, so the key is present either way.
QJsonObject zoneJson(int number, const ConfigShape& zone) {
    QJsonArray points;
    for (const QPoint& point : zone.pointsDm)
        points.append(
            QJsonArray{configNumbers::metres(point.x()), configNumbers::metres(point.y())});
    return {{QStringLiteral("number"), number},
            {QStringLiteral("type"), typeName(zone.kind)},
            {QStringLiteral("points"), points},
            {QStringLiteral("widthDm"), zone.widthDm}};
}

} // namespace

namespace radarInfo {

QByteArray text(const RadarConfig& config) {
    QStringList lines{QStringLiteral("address: %1").arg(config.address),
                      QStringLiteral("version: ") + config.firmware,
                      QStringLiteral("target report time: ") + config.targets.text(),
                      QStringLiteral("statistics report time: ") + config.statistics.text(),
                      QStringLiteral("heartbeat time: ") + config.heartbeat.text(),
                      QStringLiteral("sensitivity: ") + QString::number(config.sensitivity)};
    for (int number = 0; number < RadarConfig::kShapeCount; ++number)
        lines.append(zoneText(number, config.shapes[size_t(number)]));
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QByteArray json(const RadarConfig& config) {
    QJsonArray zoneArray;
    for (int number = 0; number < RadarConfig::kShapeCount; ++number)
        zoneArray.append(zoneJson(number, config.shapes[size_t(number)]));
    const QJsonObject reportTimes{{QStringLiteral("targets"), timeJson(config.targets)},
                                  {QStringLiteral("statistics"), timeJson(config.statistics)},
                                  {QStringLiteral("heartbeat"), timeJson(config.heartbeat)}};
    // QJsonObject sorts its keys, so the output starts with address and reportTimes whatever the
    // order here.
    const QJsonObject object{{QStringLiteral("address"), config.address},
                             {QStringLiteral("version"), config.firmware},
                             {QStringLiteral("reportTimes"), reportTimes},
                             {QStringLiteral("sensitivity"), config.sensitivity},
                             {QStringLiteral("zones"), zoneArray}};
    // The compact form has no line breaks, so the whole object is one line of data for a script.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace radarInfo
