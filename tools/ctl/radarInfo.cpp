#include "radarInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// A report-time code as the console's parameter dialog shows it: a value 0 to 1000 and its
// unit. A code above 5000 fits no unit.
struct ReportTime {
    int value;
    QString unit;
};

std::optional<ReportTime> displayedTime(quint16 code) {
    static const QStringList units{QStringLiteral("ms"), QStringLiteral("s"), QStringLiteral("min"),
                                   QStringLiteral("hour"), QStringLiteral("day")};
    constexpr int kCodesPerUnit = 1000;
    const int unit = code == 0 ? 0 : (code - 1) / kCodesPerUnit;
    if (unit >= units.size())
        return std::nullopt;
    return ReportTime{code - unit * kCodesPerUnit, units[unit]};
}

QString timeText(std::optional<quint16> code) {
    if (!code)
        return QStringLiteral("unknown");
    if (const auto time = displayedTime(*code))
        return QString::number(time->value) + QLatin1Char(' ') + time->unit;
    return QStringLiteral("code %1, no unit").arg(*code);
}

QJsonValue timeJson(std::optional<quint16> code) {
    if (!code)
        return QJsonValue();
    QJsonObject object{{QStringLiteral("code"), *code}};
    if (const auto time = displayedTime(*code)) {
        object.insert(QStringLiteral("value"), time->value);
        object.insert(QStringLiteral("unit"), time->unit);
    }
    return object;
}

// The version reply is not decoded: text when it reads as text, else its bytes in hex.
QString versionText(const QByteArray& version) {
    for (const char byte : version) {
        if (byte < 0x20 || byte > 0x7e)
            return QString::fromLatin1(version.toHex(' ').toUpper());
    }
    return QString::fromLatin1(version);
}

int pointCount(int type) {
    return type == 2 ? 4 : type == 1 ? 2 : 0;
}

QString typeName(int type) {
    switch (type) {
    case 0:
        return QStringLiteral("none");
    case 1:
        return QStringLiteral("line");
    case 2:
        return QStringLiteral("area");
    }
    return QStringLiteral("type %1").arg(type);
}

// Coordinates come in decimetres: one decimal, and at least one (3 m is 3.0).
QString metres(double value) {
    return QString::number(value, 'f', 1);
}

double roundedMetres(double value) {
    return metres(value).toDouble();
}

QString zoneText(int number, const RadarInfo::Zone& zone) {
    QString text = QStringLiteral("zone %1: ").arg(number) + typeName(zone.type);
    for (int i = 0; i < pointCount(zone.type); ++i)
        text += QStringLiteral(" (") + metres(zone.points[size_t(i)].x()) + QStringLiteral(", ") +
                metres(zone.points[size_t(i)].y()) + QLatin1Char(')');
    if (zone.widthDm)
        text += QStringLiteral(", width %1 dm").arg(*zone.widthDm);
    return text;
}

QJsonObject zoneJson(int number, const RadarInfo::Zone& zone) {
    QJsonArray points;
    for (int i = 0; i < pointCount(zone.type); ++i)
        points.append(QJsonArray{roundedMetres(zone.points[size_t(i)].x()),
                                 roundedMetres(zone.points[size_t(i)].y())});
    QJsonObject object{{QStringLiteral("number"), number},
                       {QStringLiteral("type"), typeName(zone.type)},
                       {QStringLiteral("points"), points}};
    object.insert(QStringLiteral("widthDm"),
                  zone.widthDm ? QJsonValue(*zone.widthDm) : QJsonValue());
    return object;
}

} // namespace

QByteArray RadarInfo::toText() const {
    QStringList lines{QStringLiteral("address: %1").arg(address),
                      QStringLiteral("version: ") + versionText(version),
                      QStringLiteral("target report time: ") + timeText(targetTime),
                      QStringLiteral("statistics report time: ") + timeText(statisticsTime),
                      QStringLiteral("heartbeat time: ") + timeText(heartbeatTime),
                      QStringLiteral("sensitivity: ") + (sensitivity ? QString::number(*sensitivity)
                                                                     : QStringLiteral("unknown"))};
    for (int number = 0; number < kZoneCount; ++number)
        lines.append(zoneText(number, zones[size_t(number)]));
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QByteArray RadarInfo::toJson() const {
    QJsonArray zoneArray;
    for (int number = 0; number < kZoneCount; ++number)
        zoneArray.append(zoneJson(number, zones[size_t(number)]));
    const QJsonObject reportTimes{{QStringLiteral("targets"), timeJson(targetTime)},
                                  {QStringLiteral("statistics"), timeJson(statisticsTime)},
                                  {QStringLiteral("heartbeat"), timeJson(heartbeatTime)}};
    const QJsonObject object{
        {QStringLiteral("address"), address},
        {QStringLiteral("version"), versionText(version)},
        {QStringLiteral("reportTimes"), reportTimes},
        {QStringLiteral("sensitivity"), sensitivity ? QJsonValue(*sensitivity) : QJsonValue()},
        {QStringLiteral("zones"), zoneArray}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
