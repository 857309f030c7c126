// Writing poses back into a site file's text: only the poses change, byte for byte everything
// else stays, and a text whose radars do not match is refused.

#include "sitePoseWriter.h"

#include <QTest>

class tst_site_pose_writer : public QObject {
    Q_OBJECT
private slots:
    void replacesOnlyThePoses();
    void refusesTextsThatDoNotMatch_data();
    void refusesTextsThatDoNotMatch();
};

void tst_site_pose_writer::replacesOnlyThePoses() {
    // Keys in an odd order, tabs, a name with a quote and braces, and a "pose" inside a string:
    // none of it may move.
    // The third radar's pose is unchanged and keeps its text.
    const QByteArray before = "{\"name\" : \"Hall \\\"{pose}\\\"\",\n"
                              "\t\"radars\": [ {\"pose\":{\"y\":1,\"x\":2,\"heading_deg\":90},\n"
                              "   \"name\": \"a\", \"link\": \"tcp://h:1\"},\n"
                              "  {\"name\": \"b\", \"pose\" : { \"x\": 0, \"y\": 0, "
                              "\"heading_deg\": 180, \"mirror\": true }, \"address\": 2},\n"
                              " {\"pose\": {\"heading_deg\": 9.50, \"y\": 1e0, \"x\": -3}} ],\n"
                              "\"format\": \"morvik-site\", \"version\": 1 }\n";
    const QByteArray expected =
        "{\"name\" : \"Hall \\\"{pose}\\\"\",\n"
        "\t\"radars\": [ {\"pose\":{ \"x\": 1.23, \"y\": -4.57, \"heading_deg\": 12.3, \"mirror\": "
        "false },\n"
        "   \"name\": \"a\", \"link\": \"tcp://h:1\"},\n"
        "  {\"name\": \"b\", \"pose\" : { \"x\": 0, \"y\": 10, \"heading_deg\": -90, \"mirror\": "
        "true }, \"address\": 2},\n"
        " {\"pose\": {\"heading_deg\": 9.50, \"y\": 1e0, \"x\": -3}} ],\n"
        "\"format\": \"morvik-site\", \"version\": 1 }\n";
    QString error;
    const QByteArray after =
        withPoses(before,
                  {SitePose{1.2345, -4.5678, 12.34, false}, SitePose{-0.001, 10, -90, true},
                   SitePose{-3.001, 1, 9.5, false}},
                  &error);
    QCOMPARE(error, QString());
    QCOMPARE(after, expected);
}

void tst_site_pose_writer::refusesTextsThatDoNotMatch_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("one radar too few") << QByteArray(R"({"radars": [{"pose": {}}]})");
    QTest::newRow("a radar without pose") << QByteArray(R"({"radars": [{"pose": {}}, {"x": 1}]})");
    QTest::newRow("no radars") << QByteArray(R"({"name": "x"})");
    QTest::newRow("cut short") << QByteArray(R"({"radars": [{"pose": {}}, {"pose": {)");
    QTest::newRow("trailing text") << QByteArray(R"({"radars": [{"pose": {}}, {"pose": {}}]} x)");
}

void tst_site_pose_writer::refusesTextsThatDoNotMatch() {
    QFETCH(QByteArray, text);
    QString error;
    QVERIFY(withPoses(text, {SitePose{}, SitePose{}}, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(tst_site_pose_writer)
#include "tst_site_pose_writer.moc"
