// The configuration file: read and checked as a whole before anything may be sent, and written
// with its keys in a fixed order so that two files compare line by line.

#include "configNumbers.h"
#include "jsonFile.h"
#include "radarConfig.h"
#include "shapeGeometry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <set>

namespace {

using jsonFile::Reader;
using jsonFile::Refusal;
using jsonFile::typeName;

// parseConfig demands this name and version through formatAndVersion, and configJson writes the
// same two constants, so a saved file passes its own check.
const QString kFormat = QStringLiteral("morvik-radar-config");
constexpr int kVersion = 1;
constexpr int kMaxSensitivity = 4;
constexpr int kMinWidthDm = 1;
// Both bounds are inclusive and in decimetres: 1 to 30 dm is 0.1 to 3.0 m. They apply to lines and
// areas; a shape of kind none has no width in the file.
constexpr int kMaxWidthDm = 30;
// Bounds the whole-number entries of the RF tables in both directions, -9999 to 9999. The decimal
// entries have no such limit and need only fit a float32.
constexpr int kRfIntegerLimit = 9999;
// The position of a name is the numeric value of ConfigShape::Kind: "line" is at 1 and Kind::Line
// is 1. readShape casts the index to the kind and shapeLine indexes with the kind, so the order
// here must follow the enum.
const QStringList kKindNames{QStringLiteral("none"), QStringLiteral("line"),
                             QStringLiteral("area")};
// The decimal fields of the RF tables; the others hold whole numbers.
const std::set<int> kProfileDecimals{1, 2, 3, 4, 7, 8};
// Positions count from 0, so 4 and 6 are the fifth and the seventh value of the frame table. The
// cfar table has no such set: its values are all whole.
const std::set<int> kFrameDecimals{4, 6};

// The reader, the writer and everyField build the name of a width here. If the spellings differed,
// a width left out by shapeLine would not be found in the unknown list when the file is read
// again.
QString widthField(int number) {
    return QStringLiteral("shapes[%1].width_dm").arg(number);
}

// The names a configuration's `unknown` list may hold.
QStringList everyField() {
    // A shape and its width are separate names, so a shape can be known while its width is not.
    // The radar's address is not among them and cannot be listed as unknown.
    QStringList fields{QStringLiteral("firmware"), QStringLiteral("report_times.targets"),
                       QStringLiteral("report_times.statistics"),
                       QStringLiteral("report_times.heartbeat"), QStringLiteral("sensitivity")};
    for (int number = 0; number < RadarConfig::kShapeCount; ++number)
        fields << QStringLiteral("shapes[%1]").arg(number) << widthField(number);
    return fields << QStringLiteral("rf.profile") << QStringLiteral("rf.cfar")
                  << QStringLiteral("rf.frame");
}

// Reads one period as a value and a unit and turns them into the radar's code. Both keys are
// checked here, so an extra key inside a period is refused as well.
ReportTime readReportTime(const Reader& times, const QString& name) {
    const Reader time = times.child(name);
    time.allowOnly({QStringLiteral("value"), QStringLiteral("unit")});
    const int value = time.integer(QStringLiteral("value"), 0, 1000);
    const QString unit = time.text(QStringLiteral("unit"));
    const auto code = ReportTime::fromValue(value, unit);
    // The value has already been held to 0 to 1000, the dialog's range, so a missing code is put
    // down to the unit and the refusal names that key.
    if (!code)
        throw Refusal{time.keyOf(QStringLiteral("unit")),
                      QStringLiteral("\"%1\" is not one of ms, s, min, hour, day").arg(unit)};
    return *code;
}

// A coordinate in metres as the radar stores it: whole decimetres within signed 16 bits.
int readDecimetres(const QJsonValue& value, const QString& key) {
    if (!value.isDouble())
        throw Refusal{key, QStringLiteral("is %1, not a number").arg(typeName(value))};
    const double metres = value.toDouble();
    const double decimetres = std::round(metres * 10);
    // Multiplying by 10 can leave a tiny binary rounding error, so the product is compared with
    // its nearest whole number within a tolerance. -1.5 gives -15 and passes; 1.25 gives 12.5, is
    // rounded to 13, differs by 0.5 and is refused instead of being moved silently.
    if (std::abs(metres * 10 - decimetres) > 1e-6)
        throw Refusal{key, QStringLiteral("%1 has more than one decimal (the radar keeps "
                                          "decimetres)")
                               .arg(metres)};
    // The limits are -32768 and 32767 dm, that is -3276.8 to 3276.7 m. They are compared as
    // doubles before the cast below, because converting a double that does not fit an int is
    // undefined.
    constexpr double kLow = std::numeric_limits<qint16>::min();
    constexpr double kHigh = std::numeric_limits<qint16>::max();
    if (decimetres < kLow || decimetres > kHigh)
        throw Refusal{key, QStringLiteral("%1 m is outside %2 to %3 m (signed 16-bit decimetres)")
                               .arg(metres)
                               .arg(configNumbers::metresText(int(kLow)),
                                    configNumbers::metresText(int(kHigh)))};
    return int(decimetres);
}

// Called for lines and areas only: any kind other than Area is taken to want two points. The
// points keep the file's order, which for an area is the drawing order of its corners.
QVector<QPoint> readPoints(const Reader& shape, ConfigShape::Kind kind) {
    const QString key = shape.keyOf(QStringLiteral("points"));
    const QJsonArray points = shape.required(QStringLiteral("points"), QJsonValue::Array).toArray();
    const int wanted = kind == ConfigShape::Kind::Area ? 4 : 2;
    if (points.size() != wanted)
        throw Refusal{key, QStringLiteral("%1 has %2 points, not %3")
                               .arg(kind == ConfigShape::Kind::Area ? QStringLiteral("an area")
                                                                    : QStringLiteral("a line"))
                               .arg(wanted)
                               .arg(points.size())};
    QVector<QPoint> decimetres;
    for (int i = 0; i < points.size(); ++i) {
        const QString pointKey = key + QStringLiteral("[%1]").arg(i);
        const QJsonArray point = points.at(i).toArray();
        // toArray gives an empty list for an element that is not one, so the line above is
        // harmless for any value and the refusal is made here. The extra test of isArray states
        // the rule outright.
        if (!points.at(i).isArray() || point.size() != 2)
            throw Refusal{pointKey, QStringLiteral("a point is a list [x, y] of two numbers")};
        decimetres.append(QPoint(readDecimetres(point.at(0), pointKey + QStringLiteral("[0]")),
                                 readDecimetres(point.at(1), pointKey + QStringLiteral("[1]"))));
    }
    // The four-point count was enforced above, so the indexes 0 to 3 exist. The check works on the
    // rounded decimetres, the very coordinates the result carries.
    if (kind == ConfigShape::Kind::Area &&
        !shapeGeometry::isSimpleQuadrilateral(decimetres[0], decimetres[1], decimetres[2],
                                              decimetres[3]))
        throw Refusal{key, QStringLiteral("the area crosses or touches itself")};
    return decimetres;
}

// A line or area whose width is unknown may leave width_dm out.
ConfigShape readShape(const QJsonValue& value, const QString& key, const QStringList& unknown,
                      int& number) {
    if (!value.isObject())
        throw Refusal{key, QStringLiteral("is %1, not an object").arg(typeName(value))};
    const Reader shape(value.toObject(), key);
    // Handed back through the reference, since ConfigShape does not hold its own number. It is
    // limited to 0 to 5 here, which lets readShapes use it as an array index without another
    // check.
    number = shape.integer(QStringLiteral("number"), 0, RadarConfig::kShapeCount - 1);
    const QString kindName = shape.text(QStringLiteral("kind"));
    const int kindIndex = kKindNames.indexOf(kindName);
    if (kindIndex < 0)
        throw Refusal{shape.keyOf(QStringLiteral("kind")),
                      QStringLiteral("\"%1\" is not one of none, line, area").arg(kindName)};
    ConfigShape result;
    result.kind = ConfigShape::Kind(kindIndex);
    // A shape of kind none may carry only its number and kind: points or width_dm beside it are
    // refused as unknown keys, not ignored.
    if (result.kind == ConfigShape::Kind::None) {
        shape.allowOnly({QStringLiteral("number"), QStringLiteral("kind")});
        return result;
    }
    shape.allowOnly({QStringLiteral("number"), QStringLiteral("kind"), QStringLiteral("points"),
                     QStringLiteral("width_dm")});
    result.pointsDm = readPoints(shape, result.kind);
    // A width that is present is checked even when the unknown list names it. It is skipped only
    // when it is both absent and listed, and widthDm then keeps its default of 0, which lies
    // outside the 1 to 30 a file may state.
    if (shape.has(QStringLiteral("width_dm")) || !unknown.contains(widthField(number)))
        result.widthDm = shape.integer(QStringLiteral("width_dm"), kMinWidthDm, kMaxWidthDm);
    return result;
}

// Places each entry by its own number, so the entries may stand in any order in the file. The keys
// in refusals use the position in the list instead, so shapes[0] in a message can be an entry with
// number 5.
std::array<ConfigShape, RadarConfig::kShapeCount> readShapes(const Reader& top,
                                                             const QStringList& unknown) {
    const QString key = top.keyOf(QStringLiteral("shapes"));
    const QJsonArray list = top.required(QStringLiteral("shapes"), QJsonValue::Array).toArray();
    std::array<ConfigShape, RadarConfig::kShapeCount> shapes{};
    std::array<bool, RadarConfig::kShapeCount> seen{};
    for (int i = 0; i < list.size(); ++i) {
        const QString shapeKey = key + QStringLiteral("[%1]").arg(i);
        int number = 0;
        const ConfigShape shape = readShape(list.at(i), shapeKey, unknown, number);
        // This also bounds the length of the list: with six possible numbers, a seventh entry must
        // repeat one of them.
        if (seen[size_t(number)])
            throw Refusal{shapeKey + QStringLiteral(".number"),
                          QStringLiteral("number %1 is given twice").arg(number)};
        seen[size_t(number)] = true;
        shapes[size_t(number)] = shape;
    }
    // The lowest missing number is reported. An empty number must be written out as kind none;
    // leaving it out is not taken to mean that.
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        if (!seen[size_t(number)])
            throw Refusal{key, QStringLiteral("number %1 is missing: the radar has six numbers, 0 "
                                              "to 5")
                                   .arg(number)};
    }
    return shapes;
}

QVector<float> readTable(const Reader& rf, const QString& name, int count,
                         const std::set<int>& decimals) {
    const QString key = rf.keyOf(name);
    const QJsonArray list = rf.required(name, QJsonValue::Array).toArray();
    // The exact length is settled first, so the loop can run to count and index the list directly.
    if (list.size() != count)
        throw Refusal{key, QStringLiteral("has %1 values, not %2").arg(list.size()).arg(count)};
    QVector<float> values;
    for (int i = 0; i < count; ++i) {
        const QString valueKey = key + QStringLiteral("[%1]").arg(i);
        if (!list.at(i).isDouble())
            throw Refusal{valueKey,
                          QStringLiteral("is %1, not a number").arg(typeName(list.at(i)))};
        const double value = list.at(i).toDouble();
        // A position outside the set must hold a whole number within the limit. One inside it may
        // have decimals but must stay finite as a float32: 1e39 is a valid double, yet becomes
        // infinity as a float and is refused.
        if (decimals.count(i) == 0)
            Reader::wholeNumber(value, valueKey, -kRfIntegerLimit, kRfIntegerLimit);
        else if (!std::isfinite(float(value)))
            throw Refusal{valueKey, QStringLiteral("%1 does not fit a float32").arg(value)};
        values.append(float(value));
    }
    return values;
}

RfTables readRf(const Reader& top) {
    const Reader rf = top.child(QStringLiteral("rf"));
    rf.allowOnly({QStringLiteral("profile"), QStringLiteral("cfar"), QStringLiteral("frame")});
    // The tables are given in the order of the members of RfTables. A braced list is evaluated
    // from left to right, so with faults in several tables the profile is reported first.
    return {readTable(rf, QStringLiteral("profile"), RfTables::kProfileCount, kProfileDecimals),
            readTable(rf, QStringLiteral("cfar"), RfTables::kCfarCount, {}),
            readTable(rf, QStringLiteral("frame"), RfTables::kFrameCount, kFrameDecimals)};
}

QStringList readUnknown(const Reader& radar) {
    const QString key = radar.keyOf(QStringLiteral("unknown"));
    const QJsonArray list = radar.required(QStringLiteral("unknown"), QJsonValue::Array).toArray();
    const QStringList fields = everyField();
    QStringList unknown;
    for (int i = 0; i < list.size(); ++i) {
        // An entry that is not a string becomes an empty string here, which is the name of no
        // field, so it is refused below like a misspelt name.
        const QString field = list.at(i).toString();
        if (!fields.contains(field))
            throw Refusal{key + QStringLiteral("[%1]").arg(i),
                          QStringLiteral("is no field of a configuration")};
        unknown.append(field);
    }
    return unknown;
}

// The radar object and each of its keys are optional. What is absent leaves the default: address
// 0, no firmware text and an empty unknown list, which makes the configuration count as whole.
void readRadar(const Reader& top, RadarConfig& config) {
    if (!top.has(QStringLiteral("radar")))
        return;
    const Reader radar = top.child(QStringLiteral("radar"));
    radar.allowOnly(
        {QStringLiteral("address"), QStringLiteral("firmware"), QStringLiteral("unknown")});
    if (radar.has(QStringLiteral("address")))
        config.address = radar.integer(QStringLiteral("address"), 0, 65535);
    if (radar.has(QStringLiteral("firmware")))
        config.firmware = radar.text(QStringLiteral("firmware"));
    if (radar.has(QStringLiteral("unknown")))
        config.unknown = readUnknown(radar);
}

// Checks the keys and the format before any content, then fills the configuration section by
// section. The first fault throws a Refusal that leaves this function, so a half-filled
// configuration never reaches the caller.
RadarConfig readConfig(const QJsonObject& object) {
    const Reader top(object, QString());
    top.allowOnly({QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("radar"),
                   QStringLiteral("report_times"), QStringLiteral("sensitivity"),
                   QStringLiteral("shapes"), QStringLiteral("rf")});
    top.formatAndVersion(kFormat, kVersion);
    RadarConfig config;
    // Must come before the shapes, because readShapes needs config.unknown to decide whether a
    // width may be left out.
    readRadar(top, config);
    const Reader times = top.child(QStringLiteral("report_times"));
    times.allowOnly(
        {QStringLiteral("targets"), QStringLiteral("statistics"), QStringLiteral("heartbeat")});
    config.targets = readReportTime(times, QStringLiteral("targets"));
    config.statistics = readReportTime(times, QStringLiteral("statistics"));
    config.heartbeat = readReportTime(times, QStringLiteral("heartbeat"));
    // The sensitivity and the three periods are read even when the unknown list names them. The
    // writer puts their defaults in the file in that case, so its own files meet this.
    config.sensitivity = top.integer(QStringLiteral("sensitivity"), 0, kMaxSensitivity);
    config.shapes = readShapes(top, config.unknown);
    if (top.has(QStringLiteral("rf")))
        config.rf = readRf(top);
    return config;
}

// --- writing ---------------------------------------------------------------------------------

QString quoted(const QString& text) {
    // The JSON writer escapes the text; the brackets of its one-element list are cut off.
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // For the text A1 the writer gives ["A1"], and dropping the first and the last byte leaves
    // "A1" with its quotes. The compact form matters: the indented one would add line breaks
    // inside the brackets.
    return QString::fromUtf8(list.mid(1, list.size() - 2));
}

// An unknown period is written as 0 ms.
QString timeLine(const QString& name, const ReportTime& time, const QString& tail) {
    // A code of 6000 has no value, so a default period stands in for it. Code 0 has the value 0
    // and the unit ms, which is why the dereference below holds.
    const ReportTime shown = time.value() ? time : ReportTime();
    return QStringLiteral("    \"%1\": {\"value\": %2, \"unit\": \"%3\"}%4\n")
        .arg(name)
        .arg(*shown.value())
        .arg(shown.unit(), tail);
}

// The configuration's unknown fields, and a period that fits no unit, which no file can hold.
QStringList unknownFields(const RadarConfig& config) {
    QStringList unknown = config.unknown;
    const std::array<std::pair<QString, ReportTime>, 3> times{{
        {QStringLiteral("report_times.targets"), config.targets},
        {QStringLiteral("report_times.statistics"), config.statistics},
        {QStringLiteral("report_times.heartbeat"), config.heartbeat},
    }};
    for (const auto& [key, time] : times) {
        // A period already listed is not added a second time. Listing it is what tells the 0 ms
        // that timeLine writes for such a code from a real setting of 0.
        if (!time.value() && !unknown.contains(key))
            unknown.append(key);
    }
    return unknown;
}

QString radarLine(const RadarConfig& config, const QStringList& unknown) {
    QString line = QStringLiteral("  \"radar\": {\"address\": %1, \"firmware\": %2")
                       .arg(config.address)
                       .arg(quoted(config.firmware));
    // The key appears only when something is unknown, so a configuration read whole has no empty
    // list in its file.
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString& field : unknown)
            names.append(quoted(field));
        line += QStringLiteral(", \"unknown\": [%1]").arg(names.join(QStringLiteral(", ")));
    }
    return line + QStringLiteral("},\n");
}

// A line or area whose width is unknown is written without one.
QString shapeLine(int number, const ConfigShape& shape, const QStringList& unknown,
                  const QString& tail) {
    // A shape of kind none ends after these two keys, which are exactly the ones readShape accepts
    // for it.
    QString line = QStringLiteral("    {\"number\": %1, \"kind\": \"%2\"")
                       .arg(number)
                       .arg(kKindNames[int(shape.kind)]);
    if (shape.kind != ConfigShape::Kind::None) {
        QStringList points;
        for (const QPoint& point : shape.pointsDm)
            points.append(QLatin1Char('[') + configNumbers::metresText(point.x()) +
                          QStringLiteral(", ") + configNumbers::metresText(point.y()) +
                          QLatin1Char(']'));
        line += QStringLiteral(", \"points\": [%1]").arg(points.join(QStringLiteral(", ")));
        // The width is left out only if radarLine has named it in the same file, because both get
        // the same list from configJson. That pairing is what lets readShape accept the gap.
        if (!unknown.contains(widthField(number)))
            line += QStringLiteral(", \"width_dm\": %1").arg(shape.widthDm);
    }
    return line + QLatin1Char('}') + tail + QLatin1Char('\n');
}

// JSON allows no comma after the last member of an object, so the caller passes the tail: a comma
// for profile and cfar, nothing for frame. timeLine and shapeLine take theirs in the same way.
QString tableLine(const QString& name, const QVector<float>& values, const QString& tail) {
    QStringList texts;
    for (const float value : values)
        texts.append(configNumbers::floatText(value));
    return QStringLiteral("    \"%1\": [%2]%3\n").arg(name, texts.join(QStringLiteral(", ")), tail);
}

} // namespace

// Errors are returned and not thrown: the Refusal raised by the readers ends here. With an error
// the configuration is a default one, so callers must look at the error before using it.
ConfigLoad parseConfig(const QByteArray& json) {
    QString error;
    const std::optional<QJsonObject> object = jsonFile::parseObject(json, error);
    if (!object)
        return {{}, error};
    try {
        return {readConfig(*object), QString()};
    } catch (const Refusal& refusal) {
        return {{}, refusal.key + QStringLiteral(": ") + refusal.reason};
    }
}

// A file that cannot be opened is reported with its path and the system's reason, while a fault in
// its content is reported by key alone.
ConfigLoad loadConfigFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: %2").arg(path, file.errorString())};
    return parseConfig(file.readAll());
}

// Builds the text by hand because QJsonObject sorts its keys and would lose the fixed order. It
// does not refuse a period without a unit but writes it as 0 ms and lists it as unknown;
// saveConfigFile is the stricter one.
QByteArray configJson(const RadarConfig& config) {
    QString text =
        QStringLiteral("{\n  \"format\": \"%1\",\n  \"version\": %2,\n").arg(kFormat).arg(kVersion);
    const QStringList unknown = unknownFields(config);
    text += radarLine(config, unknown);
    text += QStringLiteral("  \"report_times\": {\n");
    text += timeLine(QStringLiteral("targets"), config.targets, QStringLiteral(","));
    text += timeLine(QStringLiteral("statistics"), config.statistics, QStringLiteral(","));
    text += timeLine(QStringLiteral("heartbeat"), config.heartbeat, QString());
    text +=
        QStringLiteral("  },\n  \"sensitivity\": %1,\n  \"shapes\": [\n").arg(config.sensitivity);
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        const bool last = number == RadarConfig::kShapeCount - 1;
        text += shapeLine(number, config.shapes[size_t(number)], unknown,
                          last ? QString() : QStringLiteral(","));
    }
    // No comma follows the bracket, since the shapes may be the last member. The RF block brings
    // its own leading comma when the configuration holds tables.
    text += QStringLiteral("  ]");
    if (config.rf) {
        text += QStringLiteral(",\n  \"rf\": {\n");
        text += tableLine(QStringLiteral("profile"), config.rf->profile, QStringLiteral(","));
        text += tableLine(QStringLiteral("cfar"), config.rf->cfar, QStringLiteral(","));
        text += tableLine(QStringLiteral("frame"), config.rf->frame, QString());
        text += QStringLiteral("  }");
    }
    return (text + QStringLiteral("\n}\n")).toUtf8();
}

QString saveConfigFile(const QString& path, const RadarConfig& config) {
    const std::array<std::pair<QString, ReportTime>, 3> times{{
        {QStringLiteral("report_times.targets"), config.targets},
        {QStringLiteral("report_times.statistics"), config.statistics},
        {QStringLiteral("report_times.heartbeat"), config.heartbeat},
    }};
    // This runs before the file is opened, so a refused configuration leaves the file at that path
    // as it was. Code 6000, for example, is named in the reason together with its key.
    for (const auto& [key, time] : times) {
        if (!time.value())
            return key +
                   QStringLiteral(": the radar holds code %1, which fits no unit").arg(time.code);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. If opening,
    // writing or committing fails, the chain below stops there and an earlier file at the path
    // keeps its content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(configJson(config)) < 0 || !file.commit())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return QString();
}
