/*
 * Builds up one radar's configuration from answers taken one at a time. An accepted answer writes
 * its value into `assembled` and its field name into `known`; both are needed, since a held value
 * alone cannot tell an answer from a default. The taking methods return true when either of the
 * two changed. The list of unknown fields is worked out from `known` on demand.
 */
#include "configAssembly.h"

#include "morvik_records.h"

#include <utility>

namespace {

const QByteArray kVersionCode = QByteArray::fromHex("0b00");
const QByteArray kAreaCode = QByteArray::fromHex("3001");
// Header, address, length and command code before the payload; the CRC after it.
constexpr int kPayloadOffset = 10;
constexpr int kCrcSize = 2;

// takeConfig matches these names as text against the `unknown` list it is given: a field spelt
// differently there would pass for known.
const QString kFirmware = QStringLiteral("firmware");
const QString kTargets = QStringLiteral("report_times.targets");
const QString kStatistics = QStringLiteral("report_times.statistics");
const QString kHeartbeat = QStringLiteral("report_times.heartbeat");
const QString kSensitivity = QStringLiteral("sensitivity");
const QString kProfile = QStringLiteral("rf.profile");
const QString kCfar = QStringLiteral("rf.cfar");
const QString kFrame = QStringLiteral("rf.frame");

QString shapeField(int number) {
    return QStringLiteral("shapes[%1]").arg(number);
}

QString widthField(int number) {
    return shapeField(number) + QStringLiteral(".width_dm");
}

// Every field of a configuration in file order: the firmware, the report periods, the
// sensitivity, each number with its width where wanted, and the RF tables.
template <typename WidthWanted> QStringList configFields(bool withRf, WidthWanted widthWanted) {
    QStringList fields{kFirmware, kTargets, kStatistics, kHeartbeat, kSensitivity};
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        fields.append(shapeField(number));
        if (widthWanted(number))
            fields.append(widthField(number));
    }
    if (withRf)
        fields << kProfile << kCfar << kFrame;
    return fields;
}

template <typename T> bool assign(T& field, T value) {
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

std::optional<QString> versionAnswerText(const QByteArray& frame) {
    // Twelve bytes make a version answer with an empty payload, which gives an empty text rather
    // than nullopt.
    if (frame.size() < kPayloadOffset + kCrcSize || frame.mid(8, 2) != kVersionCode)
        return std::nullopt;
    const QByteArray version = frame.mid(kPayloadOffset, frame.size() - kPayloadOffset - kCrcSize);
    for (const char byte : version) {
        // A byte from 0x80 up goes to hex whether char is signed (negative, so below 0x20) or
        // unsigned (above 0x7e).
        if (byte < 0x20 || byte > 0x7e)
            return QString::fromLatin1(version.toHex(' ').toUpper());
    }
    return QString::fromLatin1(version);
}

ConfigAssembly::ConfigAssembly(int address, bool withRf) {
    assembled.address = address;
    if (withRf)
        assembled.rf = RfTables();
}

RadarConfig ConfigAssembly::withUnknownFields() const {
    RadarConfig config = assembled;
    config.unknown = unknownFields();
    return config;
}

QStringList ConfigAssembly::unknownFields() const {
    // A number that holds nothing has no width worth knowing.
    const auto widthWanted = [this](int number) {
        // A number not answered yet keeps its width in the list, as its kind is then only a
        // default. Once number 2 is answered as empty, neither shapes[2] nor its width is listed.
        return !known.contains(shapeField(number)) ||
               assembled.shapes[size_t(number)].kind != ConfigShape::Kind::None;
    };
    QStringList unknown;
    for (const QString& field : configFields(assembled.rf.has_value(), widthWanted)) {
        if (!known.contains(field))
            unknown.append(field);
    }
    return unknown;
}

bool ConfigAssembly::takeConfig(const RadarConfig& read) {
    // Taken before `assembled` is overwritten, and with the unknown names, so that a field
    // becoming known counts as a change even if its value stays the same.
    const QByteArray before = configJson(withUnknownFields());
    const int address = assembled.address;
    const bool withRf = assembled.rf.has_value();
    assembled = read;
    assembled.address = address;
    assembled.unknown.clear();
    if (!withRf)
        assembled.rf.reset();
    else if (!assembled.rf)
        assembled.rf = RfTables();
    // What was learned before is forgotten: a field now counts as known unless `read.unknown`
    // names it.
    known.clear();
    for (const QString& field : configFields(withRf, [](int) { return true; })) {
        if (!read.unknown.contains(field))
            known.insert(field);
    }
    return configJson(withUnknownFields()) != before;
}

// True only the first time, so the first answer for a field is a change even when it equals the
// default.
bool ConfigAssembly::learn(const QString& field) {
    if (known.contains(field))
        return false;
    known.insert(field);
    return true;
}

bool ConfigAssembly::takeFrame(const QByteArray& frame) {
    if (frame.size() < kPayloadOffset + kCrcSize)
        return false;
    if (const std::optional<QString> version = versionAnswerText(frame)) {
        const bool changed = assign(assembled.firmware, *version);
        // learn() stands first because `||` stops at a true left side: with `changed` first, a new
        // value would be stored without its field becoming known.
        return learn(kFirmware) || changed;
    }
    if (frame.mid(8, 2) == kAreaCode)
        return takeEmptyShape(frame);
    return false;
}

// An area or line answer of type 0 leaves no record: the number holds nothing.
bool ConfigAssembly::takeEmptyShape(const QByteArray& frame) {
    // The payload starts with the number and the type, so 14 bytes are needed with the 10 before
    // them and the CRC. An answer of another type is left to takeShape.
    if (frame.size() < kPayloadOffset + 2 + kCrcSize || frame.at(kPayloadOffset + 1) != 0)
        return false;
    return clearShape(quint8(frame.at(kPayloadOffset)));
}

bool ConfigAssembly::clearShape(int number) {
    if (number >= RadarConfig::kShapeCount)
        return false;
    ConfigShape& shape = assembled.shapes[size_t(number)];
    // The width is left as it was; unknownFields stops asking for it while the number is empty.
    const bool changed = shape.kind != ConfigShape::Kind::None;
    shape.kind = ConfigShape::Kind::None;
    shape.pointsDm.clear();
    return learn(shapeField(number)) || changed;
}

bool ConfigAssembly::takeFactor(const FactorRecord& record) {
    const auto value16 = [&record] {
        return quint16(record.value.toUInt());
    };
    const auto time = [this, &value16](const QString& field, ReportTime& held) {
        const bool changed = assign(held.code, value16());
        return learn(field) || changed;
    };
    const QString& code = record.command;
    if (code == QLatin1String("8000"))
        return time(kTargets, assembled.targets);
    if (code == QLatin1String("8200"))
        return time(kStatistics, assembled.statistics);
    if (code == QLatin1String("8400"))
        return time(kHeartbeat, assembled.heartbeat);
    if (code == QLatin1String("1402")) {
        const bool changed = assign(assembled.sensitivity, int(value16()));
        return learn(kSensitivity) || changed;
    }
    if (code == QLatin1String("1602"))
        return takeWidth(record.value.toByteArray());
    if (code == QLatin1String("0004"))
        return takeTable(kProfile, record.value.value<QVector<float>>());
    if (code == QLatin1String("0204"))
        return takeTable(kCfar, record.value.value<QVector<float>>());
    if (code == QLatin1String("0404"))
        return takeTable(kFrame, record.value.value<QVector<float>>());
    return false;
}

bool ConfigAssembly::takeWidth(const QByteArray& bytes) {
    // The number, then the width as unsigned 16-bit little-endian.
    if (bytes.size() != 3 || quint8(bytes.at(0)) >= RadarConfig::kShapeCount)
        return false;
    const int number = quint8(bytes.at(0));
    // The bytes 02 2C 01 give number 2 a width of 0x2C + 256 = 300 dm. Without the quint8 casts, a
    // low byte such as 0x90 could extend its sign into the high bits.
    const bool changed = assign(assembled.shapes[size_t(number)].widthDm,
                                int(quint8(bytes.at(1)) | quint8(bytes.at(2)) << 8));
    return learn(widthField(number)) || changed;
}

bool ConfigAssembly::takeTable(const QString& field, const QVector<float>& values) {
    if (!assembled.rf)
        return false;
    // A name that is neither of the first two falls through to the frame table, so callers must
    // pass one of the three RF names.
    QVector<float>& table = field == kProfile ? assembled.rf->profile
                            : field == kCfar  ? assembled.rf->cfar
                                              : assembled.rf->frame;
    const bool changed = assign(table, values);
    return learn(field) || changed;
}

bool ConfigAssembly::takeShape(const AreaLineRecord& record) {
    // The decoder makes no record of type 0 (see takeEmptyShape), but a site's links tell a
    // number that holds nothing by one.
    if (record.type == 0)
        return clearShape(record.number);
    // Checked before the number is used as an index and the type is cast: the cast relies on Kind
    // having the same values as the record types.
    if (record.number >= RadarConfig::kShapeCount || record.type > 2)
        return false;
    // Starts from the held shape so that its width survives, as widths come in answers of their
    // own.
    ConfigShape shape = assembled.shapes[record.number];
    shape.kind = ConfigShape::Kind(record.type);
    shape.pointsDm.clear();
    const int count = shape.kind == ConfigShape::Kind::Area ? 4 : 2;
    // Metres are rounded to whole decimetres before the comparison below: 1.234 m gives 12.34,
    // held as 12, so a later 1.23 m is no change.
    for (int i = 0; i < count; ++i)
        shape.pointsDm.append(QPoint(qRound(record.points[size_t(i)].x() * 10),
                                     qRound(record.points[size_t(i)].y() * 10)));
    ConfigShape& held = assembled.shapes[record.number];
    const bool changed = held.kind != shape.kind || held.pointsDm != shape.pointsDm;
    held = shape;
    return learn(shapeField(record.number)) || changed;
}
