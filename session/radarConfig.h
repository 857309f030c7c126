#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// A radar's configuration as a site keeps it: the three report periods, the sensitivity, the six
// areas and trigger lines with their widths, and optionally the RF tables. It is what a radar
// holds, what a configuration file holds, and what is compared and written between the two.

// A report period as the radar holds it: its report-time code. The parameter dialog shows it as
// a value 0 to 1000 and a unit; 1000 ms (code 1000) and 1 s (code 1001) stay distinct, and a
// zero in any unit is code 0, shown as 0 ms.
struct ReportTime {
    quint16 code = 0;

    // The code of a value in the unit "ms", "s", "min", "hour" or "day"; none when either is
    // out of the dialog's range.
    static std::optional<ReportTime> fromValue(int value, const QString& unit);
    // The value and unit the dialog shows; none for a code above 5000, which fits no unit.
    std::optional<int> value() const;
    QString unit() const;
    // "100 ms", or "code 6000, no unit".
    QString text() const;

    bool operator==(const ReportTime& other) const { return code == other.code; }
    bool operator!=(const ReportTime& other) const { return code != other.code; }
};

// One of the six areas and trigger lines, in decimetres as the radar stores it; the file and
// the chart show metres with one decimal.
struct ConfigShape {
    enum class Kind { None = 0, Line = 1, Area = 2 }; // the type byte on the wire

    Kind kind = Kind::None;
    QVector<QPoint> pointsDm; // two for a line, four for an area in drawing order, none else
    int widthDm = 0;          // the radar keeps a width for every number; "none" ignores it

    QList<QPointF> pointsMetres() const;
    // "area (-1.5, 2.0) (1.5, 2.0) (1.5, 4.0) (-1.5, 4.0), 5 dm", "line ... , 5 dm", "none".
    QString text() const;

    // A shape of kind none equals any other of kind none, whatever width the radar keeps.
    bool operator==(const ConfigShape& other) const;
    bool operator!=(const ConfigShape& other) const { return !(*this == other); }
};

// The radio front end's tables, carried as float32: profileCfg (14), cfarCfg (12), frameCfg (7).
struct RfTables {
    static constexpr int kProfileCount = 14;
    static constexpr int kCfarCount = 12;
    static constexpr int kFrameCount = 7;

    QVector<float> profile;
    QVector<float> cfar;
    QVector<float> frame;
};

struct RadarConfig {
    static constexpr int kShapeCount = 6;

    // Where it was read: informational, never written to a radar.
    int address = 0;
    QString firmware;

    ReportTime targets;
    ReportTime statistics;
    ReportTime heartbeat;
    int sensitivity = 0; // 0 to 4
    std::array<ConfigShape, kShapeCount> shapes{};
    std::optional<RfTables> rf; // only when asked for

    // The fields of a configuration put together from what a run saw that no answer has told
    // yet ("sensitivity", "shapes[3]", "shapes[1].width_dm", "firmware", ...): they hold their
    // defaults, and are neither compared nor written to a radar. Empty for one read whole.
    QStringList unknown;
    // Whether the field (a key of configFieldKeys, or "firmware") is known: neither it nor a
    // part of it ("shapes[1].width_dm" of "shapes[1]") is unknown.
    bool knows(const QString& field) const;
};

// The outcome of reading a configuration file: the configuration, or the one reason it is
// refused, naming the key ("shapes[2].points: an area has four points, not 5").
struct ConfigLoad {
    RadarConfig config;
    QString error; // empty when the file is good
};

// Reads and checks a whole configuration before anything may be sent: syntax, format and
// version, unknown keys, units, the ranges of the parameter dialog's controls, shape numbers 0
// to 5 each once, the point count of each kind, the radar's signed 16-bit decimetres, and areas
// that cross themselves.
ConfigLoad loadConfigFile(const QString& path);
ConfigLoad parseConfig(const QByteArray& json);

// The file's text: fixed key order, two-space indent, one shape per line.
QByteArray configJson(const RadarConfig& config);
// Writes the file; returns the reason it could not, empty when saved. A configuration that no
// file can hold (a report period that fits no unit) is refused.
QString saveConfigFile(const QString& path, const RadarConfig& config);

// One field that differs between the configuration a radar holds and that of a file. A field
// is what is written to a radar as one group: a report period, the sensitivity, one shape with
// its width, one RF table.
struct ConfigDifference {
    QString key; // "report_times.targets", "sensitivity", "shapes[2]", "rf.cfar"
    QString label; // as the parameter dialog names it: "目标上报时间", "区域/触发线 2", ...
    QString radarText;
    QString fileText;
};

// Every field of `file` that `radar` holds otherwise, in file order. The RF tables are compared
// only when both hold them.
QList<ConfigDifference> diffConfigs(const RadarConfig& radar, const RadarConfig& file);

// The keys of every field of the configuration, in file order (the RF tables when it holds them).
QStringList configFieldKeys(const RadarConfig& config);
// The label of a field key.
QString configFieldLabel(const QString& key);
