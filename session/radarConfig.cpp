/*
 * Compares a radar's configuration with one from a file and turns report times, shapes and RF
 * tables into text for display. The helper fields builds one list of keys, texts and differences,
 * from which both diffConfigs and configFieldKeys draw, so the two agree on keys and order. The
 * keys also link to configFieldLabel, which finds the label for a key, and to RadarConfig::knows,
 * which leaves out what the file does not give.
 */
#include "radarConfig.h"

#include "configNumbers.h"
#include "morvik_protocol.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The position in this list is the unit index that unitIndex yields, so the order must not change.
const QStringList kUnits{QStringLiteral("ms"), QStringLiteral("s"), QStringLiteral("min"),
                         QStringLiteral("hour"), QStringLiteral("day")};
constexpr int kCodesPerUnit = 1000;

// The unit index of a code, as the parameter dialog shows it; 5 and above fit no unit.
int unitIndex(quint16 code) {
    // Each unit spans 1000 codes, beginning at 1: code 1000 is 1000 ms, 1001 is 1 s, 2030 is 30
    // min, and 5000 is the last one with a unit.
    return code == 0 ? 0 : (code - 1) / kCodesPerUnit;
}

QString tableText(const QVector<float>& values) {
    QStringList texts;
    for (const float value : values)
        texts.append(configNumbers::floatText(value));
    return texts.join(QStringLiteral(", "));
}

QString shapeKey(int number) {
    return QStringLiteral("shapes[%1]").arg(number);
}

// Whether a field differs is decided on the values, not on the two texts.
struct Field {
    QString key;
    QString radarText;
    QString fileText;
    bool differs;
};

// Every field the file knows in file order, with the radar's value beside it.
QList<Field> fields(const RadarConfig& radar, const RadarConfig& file) {
    QList<Field> list{{QStringLiteral("report_times.targets"), radar.targets.text(),
                       file.targets.text(), radar.targets != file.targets},
                      {QStringLiteral("report_times.statistics"), radar.statistics.text(),
                       file.statistics.text(), radar.statistics != file.statistics},
                      {QStringLiteral("report_times.heartbeat"), radar.heartbeat.text(),
                       file.heartbeat.text(), radar.heartbeat != file.heartbeat},
                      {QStringLiteral("sensitivity"), QString::number(radar.sensitivity),
                       QString::number(file.sensitivity), radar.sensitivity != file.sensitivity}};
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        const ConfigShape& held = radar.shapes[size_t(number)];
        const ConfigShape& wanted = file.shapes[size_t(number)];
        list.append({shapeKey(number), held.text(), wanted.text(), held != wanted});
    }
    // Without tables in the file there is nothing to compare, and the RF keys do not appear at
    // all.
    if (file.rf) {
        const RfTables none;
        const RfTables& held = radar.rf ? *radar.rf : none;
        // A radar without tables is not reported as different: its texts come from the default
        // tables, and the comparison is switched off.
        const bool compared = radar.rf.has_value();
        list.append({QStringLiteral("rf.profile"), tableText(held.profile),
                     tableText(file.rf->profile), compared && held.profile != file.rf->profile});
        list.append({QStringLiteral("rf.cfar"), tableText(held.cfar), tableText(file.rf->cfar),
                     compared && held.cfar != file.rf->cfar});
        list.append({QStringLiteral("rf.frame"), tableText(held.frame), tableText(file.rf->frame),
                     compared && held.frame != file.rf->frame});
    }
    QList<Field> known;
    for (const Field& field : list) {
        // A field the file lacks would otherwise show up as a difference against whatever value
        // the file's object happens to hold.
        if (file.knows(field.key))
            known.append(field);
    }
    return known;
}

} // namespace

bool RadarConfig::knows(const QString& field) const {
    for (const QString& missing : unknown) {
        // A missing part makes the whole field unknown: "shapes[2].width" rules out "shapes[2]".
        // The added dot keeps a longer name with the same beginning from matching.
        if (missing == field || missing.startsWith(field + QLatin1Char('.')))
            return false;
    }
    return true;
}

std::optional<ReportTime> ReportTime::fromValue(int value, const QString& unit) {
    const auto code = morvik_Protocol::reportTimeCode(value, unit);
    if (!code)
        return std::nullopt;
    return ReportTime{*code};
}

std::optional<int> ReportTime::value() const {
    if (unitIndex(code) >= kUnits.size())
        return std::nullopt;
    // Undoes the code's offset: 2030 has unit index 2, so 2030 - 2000 leaves 30. Results run from
    // 1 to 1000, with 0 for code 0 only.
    return code - unitIndex(code) * kCodesPerUnit;
}

QString ReportTime::unit() const {
    return unitIndex(code) < kUnits.size() ? kUnits[unitIndex(code)] : QString();
}

QString ReportTime::text() const {
    if (const auto shown = value())
        return QString::number(*shown) + QLatin1Char(' ') + unit();
    // Keeps a code beyond the units visible, as in "code 5001, no unit".
    return QStringLiteral("code %1, no unit").arg(code);
}

QList<QPointF> ConfigShape::pointsMetres() const {
    QList<QPointF> points;
    for (const QPoint& point : pointsDm)
        points.append(QPointF(configNumbers::metres(point.x()), configNumbers::metres(point.y())));
    return points;
}

QString ConfigShape::text() const {
    if (kind == Kind::None)
        return QStringLiteral("none");
    QString text = kind == Kind::Area ? QStringLiteral("area") : QStringLiteral("line");
    for (const QPoint& point : pointsDm)
        text += QStringLiteral(" (") + configNumbers::metresText(point.x()) + QStringLiteral(", ") +
                configNumbers::metresText(point.y()) + QLatin1Char(')');
    // The points are written through metresText, but the width stays in decimetres.
    return text + QStringLiteral(", %1 dm").arg(widthDm);
}

bool ConfigShape::operator==(const ConfigShape& other) const {
    if (kind != other.kind)
        return false;
    // Two shapes of kind None are equal whatever points or width they still hold, in line with
    // text, which shows both as "none". Otherwise the order of the points counts: the same area
    // begun at another corner is different.
    return kind == Kind::None || (pointsDm == other.pointsDm && widthDm == other.widthDm);
}

// The arguments cannot be swapped: the file decides which fields are compared, the radar only
// supplies the values beside them.
QList<ConfigDifference> diffConfigs(const RadarConfig& radar, const RadarConfig& file) {
    QList<ConfigDifference> differences;
    for (const Field& field : fields(radar, file)) {
        if (field.differs)
            differences.append(
                {field.key, configFieldLabel(field.key), field.radarText, field.fileText});
    }
    return differences;
}

QStringList configFieldKeys(const RadarConfig& config) {
    QStringList keys;
    // The configuration is compared with itself just to obtain the keys; no RF keys come out when
    // it has no tables.
    for (const Field& field : fields(config, config))
        keys.append(field.key);
    return keys;
}

QString configFieldLabel(const QString& key) {
    static const QList<QPair<QString, const char*>> kLabels{
        {QStringLiteral("report_times.targets"), QT_TRANSLATE_NOOP("RadarConfig", "目标上报时间")},
        {QStringLiteral("report_times.statistics"),
         QT_TRANSLATE_NOOP("RadarConfig", "统计上报时间")},
        {QStringLiteral("report_times.heartbeat"),
         QT_TRANSLATE_NOOP("RadarConfig", "雷达心跳时间")},
        {QStringLiteral("sensitivity"), QT_TRANSLATE_NOOP("RadarConfig", "灵敏度")},
        {QStringLiteral("rf.profile"), "Rf_Profile"},
        {QStringLiteral("rf.cfar"), "Rf_Cfar"},
        {QStringLiteral("rf.frame"), "Rf_Frame"}};
    for (const auto& [fieldKey, label] : kLabels) {
        // The translation is looked up at each call rather than stored in the static list, so a
        // translator installed later still takes effect.
        if (fieldKey == key)
            return QCoreApplication::translate("RadarConfig", label);
    }
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        // The number is filled in after translating, so one translated text serves every shape.
        if (key == shapeKey(number))
            return QCoreApplication::translate("RadarConfig", "区域/触发线 %1").arg(number);
    }
    // A key without a label is shown as it is.
    return key;
}
