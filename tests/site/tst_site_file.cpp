// The site file without a radar: a good file read whole, one table of refusals each naming its
// key, and the pose that places a radar's points in the site.

#include "siteFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// Checks how a site description is parsed, refused and turned into coordinates, using only files
// in a temporary folder. One valid site object is the base for everything: it is read back field
// by field, and each refusal row is a copy of it with one value changed, added or removed. The
// setup slot must run first, because the good site names a configuration file and a plan image
// that have to exist on disk. The pose and plan tests need no files and compare worked points with
// the results.
const QByteArray kConfig = R"({
  "format": "morvik-radar-config", "version": 1,
  "radar": {"address": 1, "firmware": "test"},
  "report_times": {"targets": {"value": 100, "unit": "ms"},
                   "statistics": {"value": 1, "unit": "s"},
                   "heartbeat": {"value": 5, "unit": "s"}},
  "sensitivity": 2,
  "shapes": [{"number": 0, "kind": "none"}, {"number": 1, "kind": "none"},
             {"number": 2, "kind": "none"}, {"number": 3, "kind": "none"},
             {"number": 4, "kind": "none"}, {"number": 5, "kind": "none"}]
}
)";

// Two radars on one RS-485 line and one on TCP, with a plan and a configuration file.
QJsonObject goodSite() {
    // Every radar gets the same pose, so the rows can only be told apart by name, link and
    // address.
    const auto radar = [](const QString& name, const QString& link, int address) {
        return QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("link"), link},
            {QStringLiteral("address"), address},
            {QStringLiteral("pose"), QJsonObject{{QStringLiteral("x"), 3.5},
                                                 {QStringLiteral("y"), 12.0},
                                                 {QStringLiteral("heading_deg"), 90},
                                                 {QStringLiteral("mirror"), false}}}};
    };
    QJsonObject entrance =
        radar(QStringLiteral("entrance"), QStringLiteral("tcp://192.168.1.21:4080"), 1);
    // Only this radar has a configuration; the other two lack the key, which shows that it may be
    // left out.
    entrance.insert(QStringLiteral("config"), QStringLiteral("entrance.json"));
    // Address 1 occurs twice here, once on the TCP link and once on the serial line. That is valid
    // because an address has to be unique only among radars on one link.
    return {
        {QStringLiteral("format"), QStringLiteral("morvik-site")},
        {QStringLiteral("version"), 1},
        {QStringLiteral("name"), QStringLiteral("Hall B, floor 2")},
        {QStringLiteral("plan"),
         QJsonObject{{QStringLiteral("image"), QStringLiteral("floor2.png")},
                     {QStringLiteral("metres_per_pixel"), 0.02},
                     {QStringLiteral("origin_pixel"), QJsonArray{120, 840}}}},
        {QStringLiteral("radars"),
         QJsonArray{
             entrance,
             radar(QStringLiteral("aisle_1"), QStringLiteral("serial:/dev/ttyUSB0?baud=9600"), 1),
             radar(QStringLiteral("aisle-2"), QStringLiteral("serial:/dev/ttyUSB0"), 2)}}};
}

// Changes one value at a path of keys and list indices ("radars", 1, "pose", "x").
void change(QJsonValueRef place, const QVariantList& path,
            const std::function<void(QJsonValueRef)>& edit) {
    // The end of the path: the edit is applied to the value reached. An empty path from the start
    // edits the root itself, which removed() relies on for top-level keys.
    if (path.isEmpty()) {
        edit(place);
        return;
    }
    const QVariantList rest = path.mid(1);
    // The type of the path element picks the container: an int is a list index, anything else an
    // object key. The index must exist in the list.
    if (path.first().userType() == QMetaType::Int) {
        QJsonArray array = place.toArray();
        change(array[path.first().toInt()], rest, edit);
        // toArray() gave a copy, so the changed list has to be stored back at each level on the
        // way out; without this the edit would be lost.
        place = array;
    } else {
        QJsonObject object = place.toObject();
        // Indexing an object with a key it lacks inserts that key, so the same call also adds
        // keys, as the unknown key rows need.
        change(object[path.first().toString()], rest, edit);
        place = object;
    }
}

// The site is wrapped in a one-element list because change() needs a reference to a value inside a
// container, and a bare object offers none for its root.
QJsonObject edited(const QVariantList& path, const QJsonValue& value) {
    QJsonArray holder{goodSite()};
    change(holder[0], path, [&value](QJsonValueRef place) { place = value; });
    return holder[0].toObject();
}

// Takes the path to a key and edits the object that holds it: {"radars", 0, "pose"} walks to radar
// 0 and drops "pose" there. The path must not be empty and must end in a key.
QJsonObject removed(const QVariantList& path) {
    QJsonArray holder{goodSite()};
    const QString last = path.last().toString();
    change(holder[0], path.mid(0, path.size() - 1), [&last](QJsonValueRef place) {
        QJsonObject object = place.toObject();
        object.remove(last);
        place = object;
    });
    return holder[0].toObject();
}

} // namespace

// Qt Test calls initTestCase before the other slots and runs a test once for each row of the slot
// with the same name and the ending _data.
class tst_site_file : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void goodFileIsReadWhole();
    void refusalNamesTheKey_data();
    void refusalNamesTheKey();
    void poseTurnsMirrorsAndMoves_data();
    void poseTurnsMirrorsAndMoves();
    void planPixelOfASitePoint();

private:
    SiteLoad parse(const QJsonObject& site) const {
        // Goes through JSON text, so the parser gets bytes as from a file; the folder is the base
        // for the relative file names in the site.
        return parseSite(QJsonDocument(site).toJson(), folder.path());
    }

    QTemporaryDir folder;
};

void tst_site_file::initTestCase() {
    QVERIFY(folder.isValid());
    QFile config(folder.filePath(QStringLiteral("entrance.json")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(kConfig);
    config.close();
    QFile bad(folder.filePath(QStringLiteral("bad.json")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Depends on the exact spelling and spacing in kConfig. If the text were not found, nothing
    // would be replaced, bad.json would be valid and the "config bad file" row would fail.
    bad.write(QByteArray(kConfig).replace("\"sensitivity\": 2", "\"sensitivity\": 9"));
    bad.close();
    QFile plan(folder.filePath(QStringLiteral("floor2.png")));
    QVERIFY(plan.open(QIODevice::WriteOnly)); // its pixels are for the site view, not checked
}

void tst_site_file::goodFileIsReadWhole() {
    const QString path = folder.filePath(QStringLiteral("site.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(goodSite()).toJson());
    // Closing flushes the buffered text, so the load below sees the complete file.
    file.close();
    const SiteLoad load = loadSiteFile(path);
    QCOMPARE(load.error, QString());
    const Site& site = load.site;
    QCOMPARE(site.path, path);
    QCOMPARE(site.name, QStringLiteral("Hall B, floor 2"));
    // QVERIFY leaves the test on failure, so the plan is not dereferenced below when there is
    // none.
    QVERIFY(site.plan);
    // The file holds just "floor2.png"; the load makes it a path in the site file's own folder.
    // The configuration path below is resolved likewise.
    QCOMPARE(site.plan->imagePath, folder.filePath(QStringLiteral("floor2.png")));
    QCOMPARE(site.plan->metresPerPixel, 0.02);
    QCOMPARE(site.plan->originPixel, QPointF(120, 840));
    QCOMPARE(site.radars.size(), 3);
    const SiteRadar& entrance = site.radars[0];
    QCOMPARE(entrance.name, QStringLiteral("entrance"));
    QCOMPARE(entrance.url.host, QStringLiteral("192.168.1.21"));
    QCOMPARE(entrance.configPath, folder.filePath(QStringLiteral("entrance.json")));
    QCOMPARE(entrance.pose.x, 3.5);
    QCOMPARE(entrance.pose.headingDeg, 90.0);
    QVERIFY(site.radars[1].configPath.isEmpty());
    QCOMPARE(site.radars[2].address, 2);
    // Two radars on one line share its connection, whatever its settings are written as.
    QCOMPARE(linkKey(site.radars[1].url), linkKey(site.radars[2].url));
    // The counterpart of the comparison above: a key that came out equal for every link would pass
    // that one.
    QVERIFY(linkKey(site.radars[0].url) != linkKey(site.radars[1].url));
}

void tst_site_file::refusalNamesTheKey_data() {
    QTest::addColumn<QJsonObject>("site");
    QTest::addColumn<QString>("error");
    // The row name is what Qt Test prints on a failure; the error is the complete expected text,
    // not a part of it.
    const auto row = [](const char* name, const QJsonObject& site, const char* error) {
        QTest::newRow(name) << site << QString::fromUtf8(error);
    };
    // The value is the format name that a radar configuration such as kConfig carries, so this is
    // the wrong kind of file given as a site.
    row("other format", edited({"format"}, "morvik-radar-config"),
        "format: is not \"morvik-site\"");
    row("later version", edited({"version"}, 2),
        "version: 2 is not a version this program reads (1)");
    row("unknown key", edited({"floors"}, 2), "floors: unknown key");
    row("no name", removed({"name"}), "name: missing");
    // The key is present with an empty list, which has a message of its own, unlike a missing key.
    row("no radars", edited({"radars"}, QJsonArray()), "radars: the site has no radar");
    row("radar no object", edited({"radars", 1}, "aisle"), "radars[1]: is a text, not an object");
    row("unknown radar key", edited({"radars", 1, "room"}, 3), "radars[1].room: unknown key");
    row("name with a blank", edited({"radars", 1, "name"}, "aisle 1"),
        "radars[1].name: \"aisle 1\" is not made of A-Z, a-z, 0-9, _ and - only (it names MQTT "
        "topics and entity ids)");
    row("name with a slash", edited({"radars", 1, "name"}, "a/b"),
        "radars[1].name: \"a/b\" is not made of A-Z, a-z, 0-9, _ and - only (it names MQTT "
        "topics and entity ids)");
    row("empty name", edited({"radars", 1, "name"}, ""),
        "radars[1].name: \"\" is not made of A-Z, a-z, 0-9, _ and - only (it names MQTT topics "
        "and entity ids)");
    row("name twice", edited({"radars", 2, "name"}, "entrance"),
        "radars[2].name: \"entrance\" names another radar already");
    // The clash is with radar 1, whose link text differs by "?baud=9600". It is found only if
    // links are compared by their line and not by their text.
    row("address twice on a line", edited({"radars", 2, "address"}, 1),
        "radars[2].address: another radar has address 1 on serial:/dev/ttyUSB0 already");
    row("link no URL", edited({"radars", 0, "link"}, "192.168.1.21:4080"),
        "radars[0].link: unknown kind of link \"192.168.1.21:4080\" (tcp://, tcp-server://, "
        "udp:// or serial:)");
    // One above the largest address allowed.
    row("address too large", edited({"radars", 0, "address"}, 65536),
        "radars[0].address: 65536 is outside 0 to 65535");
    row("address not whole", edited({"radars", 0, "address"}, 1.5),
        "radars[0].address: 1.5 is not a whole number");
    row("no pose", removed({"radars", 0, "pose"}), "radars[0].pose: missing");
    row("pose x text", edited({"radars", 0, "pose", "x"}, "3.5"),
        "radars[0].pose.x: is a text, not a number");
    row("no heading", removed({"radars", 0, "pose", "heading_deg"}),
        "radars[0].pose.heading_deg: missing");
    row("mirror number", edited({"radars", 0, "pose", "mirror"}, 1),
        "radars[0].pose.mirror: is a number, not true or false");
    row("config missing file", edited({"radars", 0, "config"}, "nowhere.json"),
        "radars[0].config: \"%DIR%/nowhere.json\" is no file");
    // The message chains two keys: the site's key that names the file, then the key and message
    // from inside that file.
    row("config bad file", edited({"radars", 0, "config"}, "bad.json"),
        "radars[0].config: sensitivity: 9 is outside 0 to 4");
    row("plan image missing", edited({"plan", "image"}, "floor3.png"),
        "plan.image: \"%DIR%/floor3.png\" is no file");
    row("plan scale zero", edited({"plan", "metres_per_pixel"}, 0),
        "plan.metres_per_pixel: 0 is not above 0");
    row("plan origin one number", edited({"plan", "origin_pixel"}, QJsonArray{120}),
        "plan.origin_pixel: a pixel is a list [x, y] of two numbers");
}

void tst_site_file::refusalNamesTheKey() {
    QFETCH(QJsonObject, site);
    QFETCH(QString, error);
    const SiteLoad load = parse(site);
    // The folder's path is known only at run time, so the rows write %DIR% for it. QFETCH made a
    // local copy, which replace() may change in place.
    QCOMPARE(load.error, error.replace(QStringLiteral("%DIR%"), folder.path()));
}

void tst_site_file::poseTurnsMirrorsAndMoves_data() {
    QTest::addColumn<double>("heading");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QPointF>("radarPoint");
    QTest::addColumn<QPointF>("sitePoint");
    // The radar stands at (10, 20); one metre ahead of it and two to its right.
    QTest::newRow("looking up the site's y") << 90.0 << false << QPointF(2, 1) << QPointF(12, 21);
    // With heading h, ahead is (cos h, sin h) and right is (sin h, -cos h). At 0 degrees, one
    // ahead adds (1, 0) and two right add (0, -2), so (10, 20) becomes (11, 18).
    QTest::newRow("looking along x") << 0.0 << false << QPointF(2, 1) << QPointF(11, 18);
    QTest::newRow("looking back along x") << 180.0 << false << QPointF(2, 1) << QPointF(9, 22);
    QTest::newRow("looking down y") << -90.0 << false << QPointF(2, 1) << QPointF(8, 19);
    // Mirroring flips only the sideways part: two to the right now count as two to the left,
    // giving x = 10 - 2 = 8 while y stays 21.
    QTest::newRow("mirrored, looking up y") << 90.0 << true << QPointF(2, 1) << QPointF(8, 21);
    QTest::newRow("mirrored, looking along x") << 0.0 << true << QPointF(2, 1) << QPointF(11, 22);
    // The point lies straight ahead at the square root of 2, which at 45 degrees is one metre
    // along each site axis.
    QTest::newRow("half a quarter")
        << 45.0 << false << QPointF(0, std::sqrt(2.0)) << QPointF(11, 21);
}

void tst_site_file::poseTurnsMirrorsAndMoves() {
    QFETCH(double, heading);
    QFETCH(bool, mirror);
    QFETCH(QPointF, radarPoint);
    QFETCH(QPointF, sitePoint);
    const SitePose pose{10, 20, heading, mirror};
    // Sines and cosines of such angles are not exactly 0 or 1 in floating point, so points are
    // compared by distance with a tiny tolerance.
    const auto near = [](const QPointF& got, const QPointF& wanted) {
        return std::hypot(got.x() - wanted.x(), got.y() - wanted.y()) < 1e-9;
    };
    const QPointF placed = pose.toSite(radarPoint);
    QVERIFY2(near(placed, sitePoint),
             qPrintable(QStringLiteral("(%1, %2)").arg(placed.x()).arg(placed.y())));
    // And back: the site point in the radar's coordinates.
    const QPointF seen = pose.toRadar(sitePoint);
    // Starts from the table's site point and not from the placed one, so an error in toSite()
    // cannot cancel out here.
    QVERIFY2(near(seen, radarPoint),
             qPrintable(QStringLiteral("back (%1, %2)").arg(seen.x()).arg(seen.y())));
}

// At 0.02 metres a pixel, one metre is 50 pixels: two metres to the right give 120 + 100 = 220.
void tst_site_file::planPixelOfASitePoint() {
    const SitePlan plan{QString(), 0.02, QPointF(120, 840)};
    QCOMPARE(plan.pixelOf(QPointF(0, 0)), QPointF(120, 840));
    // x to the right, y up: a metre up is 50 rows nearer the image's top.
    QCOMPARE(plan.pixelOf(QPointF(2, 1)), QPointF(220, 790));
}

QTEST_GUILESS_MAIN(tst_site_file)
#include "tst_site_file.moc"
