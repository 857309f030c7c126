// The configuration file without a radar: its text written in a fixed form and read back, the
// refusals that the tool's tests against the simulator do not reach, and the comparison.

#include "radarConfig.h"

#include <QTest>

namespace {

// Every line as the file is written, the RF tables included.
const QByteArray kFile = R"({
  "format": "morvik-radar-config",
  "version": 1,
  "radar": {"address": 7, "firmware": "fw 3.2"},
  "report_times": {
    "targets": {"value": 1000, "unit": "ms"},
    "statistics": {"value": 1, "unit": "s"},
    "heartbeat": {"value": 1000, "unit": "day"}
  },
  "sensitivity": 0,
  "shapes": [
    {"number": 0, "kind": "area", "points": [[-3276.8, 0.0], [3276.7, 0.0], [3.0, 4.5], [-3.0, 4.5]], "width_dm": 1},
    {"number": 1, "kind": "none"},
    {"number": 2, "kind": "line", "points": [[-0.1, 3.0], [2.0, 3.0]], "width_dm": 30},
    {"number": 3, "kind": "none"},
    {"number": 4, "kind": "none"},
    {"number": 5, "kind": "none"}
  ],
  "rf": {
    "profile": [0, 60.25, 7, 6, 57.14, 0, 0, 70, 1, 256, 5209, 0, 0, 30],
    "cfar": [2, 4, 4, 2, 2, 8, 8, 4, 4, 50, 50, -1],
    "frame": [0, 2, 16, 0, 33.3333, 1, 0.1]
  }
}
)";

// What a run knew of a radar before every field had been answered: the fields not known are
// named, hold their placeholders, and a line whose width is unknown has none.
const QByteArray kPartialFile = R"({
  "format": "morvik-radar-config",
  "version": 1,
  "radar": {"address": 3, "firmware": "", "unknown": ["firmware", "report_times.heartbeat", "sensitivity", "shapes[1].width_dm", "shapes[4]", "shapes[4].width_dm"]},
  "report_times": {
    "targets": {"value": 100, "unit": "ms"},
    "statistics": {"value": 1, "unit": "s"},
    "heartbeat": {"value": 0, "unit": "ms"}
  },
  "sensitivity": 0,
  "shapes": [
    {"number": 0, "kind": "none"},
    {"number": 1, "kind": "line", "points": [[-2.0, 3.0], [2.0, 3.0]]},
    {"number": 2, "kind": "area", "points": [[-1.5, 2.0], [1.5, 2.0], [1.5, 4.0], [-1.5, 4.0]], "width_dm": 5},
    {"number": 3, "kind": "none"},
    {"number": 4, "kind": "none"},
    {"number": 5, "kind": "none"}
  ]
}
)";

} // namespace

class tst_radar_config_file : public QObject {
    Q_OBJECT

private slots:
    void writtenAsRead();
    void refused_data();
    void refused();
    void differencesInFileOrder();
    void partialConfigurationNamesItsUnknownFields();
};

// The file reads and writes back byte for byte: key order, indentation, one shape per line,
// metres with one decimal, floats in their shortest form.
void tst_radar_config_file::writtenAsRead() {
    const ConfigLoad load = parseConfig(kFile);
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    const RadarConfig& config = load.config;
    QCOMPARE(config.targets.code, quint16(1000));
    QCOMPARE(config.statistics.code, quint16(1001));
    QCOMPARE(config.heartbeat.code, quint16(5000));
    QCOMPARE(config.shapes[0].pointsDm,
             (QVector<QPoint>{{-32768, 0}, {32767, 0}, {30, 45}, {-30, 45}}));
    QCOMPARE(config.shapes[2].kind, ConfigShape::Kind::Line);
    QVERIFY(config.rf.has_value());
    QCOMPARE(config.rf->frame[4], 33.3333f);
    QCOMPARE(configJson(config), kFile);
}

void tst_radar_config_file::refused_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("format") << QByteArray("morvik-radar-config") << QByteArray("other")
                            << R"(format: is not "morvik-radar-config")";
    QTest::newRow("version") << QByteArray(R"("version": 1)") << QByteArray(R"("version": 2)")
                             << "version: 2 is not a version this program reads (1)";
    QTest::newRow("two decimals") << QByteArray("[-0.1, 3.0]") << QByteArray("[-0.15, 3.0]")
                                  << "shapes[2].points[0][0]: -0.15 has more than one decimal "
                                     "(the radar keeps decimetres)";
    QTest::newRow("beyond 16 bits")
        << QByteArray("[-3276.8, 0.0]") << QByteArray("[-3276.9, 0.0]")
        << "shapes[0].points[0][0]: -3276.9 m is outside -3276.8 to 3276.7 m (signed 16-bit "
           "decimetres)";
    QTest::newRow("width") << QByteArray(R"("width_dm": 30)") << QByteArray(R"("width_dm": 31)")
                           << "shapes[2].width_dm: 31 is outside 1 to 30";
    QTest::newRow("number twice") << QByteArray(R"({"number": 3,)")
                                  << QByteArray(R"({"number": 1,)")
                                  << "shapes[3].number: number 1 is given twice";
    QTest::newRow("a number missing")
        << QByteArray("    {\"number\": 5, \"kind\": \"none\"}\n") << QByteArray()
        << "shapes: number 5 is missing: the radar "
           "has six numbers, 0 to 5";
    QTest::newRow("a width for none")
        << QByteArray(R"({"number": 1, "kind": "none"})")
        << QByteArray(R"({"number": 1, "kind": "none", "width_dm": 5})")
        << "shapes[1].width_dm: unknown key";
    QTest::newRow("RF count") << QByteArray(", 1, 0.1]") << QByteArray(", 0.1]")
                              << "rf.frame: has 6 values, not 7";
    QTest::newRow("RF whole number") << QByteArray("[2, 4, 4,") << QByteArray("[2.5, 4, 4,")
                                     << "rf.cfar[0]: 2.5 is not a whole number";
    QTest::newRow("a width left out")
        << QByteArray(R"(, "width_dm": 30)") << QByteArray() << "shapes[2].width_dm: missing";
    QTest::newRow("an unknown field that is none")
        << QByteArray(R"("firmware": "fw 3.2")")
        << QByteArray(R"("firmware": "fw 3.2", "unknown": ["sensitivity", "gain"])")
        << "radar.unknown[1]: is no field of a configuration";
    QTest::newRow("a text for a number")
        << QByteArray(R"("sensitivity": 0)") << QByteArray(R"("sensitivity": "0")")
        << "sensitivity: is a text, not a number";
}

void tst_radar_config_file::refused() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    QByteArray text = kFile;
    QVERIFY(text.contains(from));
    if (to.isEmpty() && from.startsWith("    {")) // the shape before the one removed ends the list
        text.replace("    {\"number\": 4, \"kind\": \"none\"},",
                     "    {\"number\": 4, \"kind\": \"none\"}");
    QCOMPARE(parseConfig(text.replace(from, to)).error, message);
}

// 1000 ms and 1 s differ; zero is zero in any unit; a number that holds nothing equals another
// whatever width the radar keeps for it; RF tables count only when both hold them.
void tst_radar_config_file::differencesInFileOrder() {
    RadarConfig radar = parseConfig(kFile).config;
    RadarConfig file = radar;
    QVERIFY(diffConfigs(radar, file).isEmpty());
    radar.rf.reset();
    radar.shapes[1].widthDm = 9;
    QVERIFY(ReportTime::fromValue(0, QStringLiteral("day")) == ReportTime());
    file.statistics = *ReportTime::fromValue(1000, QStringLiteral("ms"));
    file.shapes[4].kind = ConfigShape::Kind::Line;
    file.shapes[4].pointsDm = {{0, 10}, {10, 10}};
    file.shapes[4].widthDm = 5;
    const QList<ConfigDifference> differences = diffConfigs(radar, file);
    QCOMPARE(differences.size(), 2);
    QCOMPARE(differences[0].key, QStringLiteral("report_times.statistics"));
    QCOMPARE(differences[0].label, QStringLiteral("统计上报时间"));
    QCOMPARE(differences[0].radarText, QStringLiteral("1 s"));
    QCOMPARE(differences[0].fileText, QStringLiteral("1000 ms"));
    QCOMPARE(differences[1].key, QStringLiteral("shapes[4]"));
    QCOMPARE(differences[1].fileText, QStringLiteral("line (0.0, 1.0) (1.0, 1.0), 5 dm"));
}

// Unknown fields read back as written, are neither compared nor written to a radar, and a period
// that fits no unit is written as unknown rather than refused.
void tst_radar_config_file::partialConfigurationNamesItsUnknownFields() {
    const ConfigLoad load = parseConfig(kPartialFile);
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    const RadarConfig& partial = load.config;
    QCOMPARE(partial.unknown,
             (QStringList{"firmware", "report_times.heartbeat", "sensitivity", "shapes[1].width_dm",
                          "shapes[4]", "shapes[4].width_dm"}));
    QCOMPARE(partial.shapes[1].kind, ConfigShape::Kind::Line);
    QCOMPARE(configJson(partial), kPartialFile);
    QVERIFY(partial.knows(QStringLiteral("shapes[2]")));
    QVERIFY(!partial.knows(QStringLiteral("shapes[1]")));
    QCOMPARE(configFieldKeys(partial),
             (QStringList{"report_times.targets", "report_times.statistics", "shapes[0]",
                          "shapes[2]", "shapes[3]", "shapes[5]"}));

    RadarConfig radar = parseConfig(kFile).config; // 1000 ms for targets, 1000 days for heartbeats
    radar.shapes = partial.shapes;
    radar.shapes[1].widthDm = 9;
    radar.shapes[4] = radar.shapes[2];
    radar.sensitivity = 3;
    QCOMPARE(diffConfigs(radar, partial).size(), 1);
    QCOMPARE(diffConfigs(radar, partial)[0].key, QStringLiteral("report_times.targets"));

    RadarConfig unfit = parseConfig(kFile).config;
    unfit.statistics.code = 6000;
    const ConfigLoad reread = parseConfig(configJson(unfit));
    QVERIFY2(reread.error.isEmpty(), qPrintable(reread.error));
    QCOMPARE(reread.config.unknown, QStringList{"report_times.statistics"});
}

QTEST_GUILESS_MAIN(tst_radar_config_file)
#include "tst_radar_config_file.moc"
