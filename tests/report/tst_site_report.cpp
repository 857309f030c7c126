// A site run: two radars with one address on different links, fed to the recorder through the
// signals of a site's links, and recorded from a simulated site through its real links, into one
// run file apart; the report of that run (through
// morvik-ctl and through the function a window calls) draws the plan's image at its scale and
// each radar, its areas and lines where its pose puts them; the plan image's size read from its
// own header.

#include "commissioningReport.h"
#include "ctlRun.h"
#include "headlessChromium.h"
#include "netTestSupport.h"
#include "planImage.h"
#include "runFixtures.h"
#include "simProcess.h"
#include "simSiteView.h"
#include "siteConnections.h"
#include "siteFile.h"
#include "siteLinks.h"
#include "siteRunRecording.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Links that report only what the test makes them report.
class FedLinks : public SiteLinks {
public:
    void start() override {}
    bool queue(int, const QByteArray&) override { return false; }
    bool isOnline(int) const override { return true; }
};

// Both radars online, read and reporting: links open and radars read one after another.
constexpr int kRecordedWithinMs = 60000;
constexpr QRgb kPlanColour = 0xff2f9e44;
constexpr int kPlanWidth = 400;
constexpr int kPlanHeight = 300;

// Two radars on two links, both at address 1: one looking up the site's y axis, one looking
// along -x and mirrored. The plan spans 10 m by 7.5 m, its pixel (40, 280) the site's (0, 0).
const char* const kSiteJson = R"({"format": "morvik-site", "version": 1, "name": "Hall <B>",
  "plan": {"image": "plan.png", "metres_per_pixel": 0.025, "origin_pixel": [40, 280]},
  "radars": [
    {"name": "entrance", "link": "%1", "address": 1,
     "pose": {"x": 2.0, "y": 3.0, "heading_deg": 90}},
    {"name": "aisle", "link": "%2", "address": 1,
     "pose": {"x": 6.0, "y": 1.5, "heading_deg": 180, "mirror": true}}]})";
const QString kLinkA = QStringLiteral("tcp://127.0.0.1:4001");
const QString kLinkB = QStringLiteral("tcp://127.0.0.1:4002");

AreaLineRecord area0() {
    return {
        1, 0, 2, {QPointF(-0.5, 1.0), QPointF(0.5, 1.0), QPointF(0.5, 2.0), QPointF(-0.5, 2.0)}};
}

AreaLineRecord line1() {
    return {1, 1, 1, {QPointF(-1.0, 3.0), QPointF(1.0, 3.0), QPointF(), QPointF()}};
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString attribute(const QString& element, const char* name) {
    return QRegularExpression(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(QLatin1String(name)))
        .match(element)
        .captured(1);
}

// Every element of the SVG of that name and class, as its text.
QStringList elements(const QString& svg, const char* name, const char* cssClass) {
    QStringList found;
    const QRegularExpression pattern(
        QStringLiteral("<%1 class=\"%2\"[^>]*>").arg(QLatin1String(name), QLatin1String(cssClass)));
    for (auto it = pattern.globalMatch(svg); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

QVector<QPointF> pointsOf(const QString& element) {
    QVector<QPointF> points;
    for (const QString& pair : attribute(element, "points").split(' ', Qt::SkipEmptyParts))
        points << QPointF(pair.section(',', 0, 0).toDouble(), pair.section(',', 1, 1).toDouble());
    return points;
}

// Pixel coordinates are written with one decimal.
bool near(const QPointF& a, const QPointF& b) {
    return qAbs(a.x() - b.x()) < 0.11 && qAbs(a.y() - b.y()) < 0.11;
}

// Where a site point lies in the picture, told by the plan's image alone: its top-left corner is
// the image's pixel (0, 0), and its drawn width is its width in metres at the picture's scale.
struct ImageFrame {
    QPointF topLeftPx;
    double pxPerMetre = 0;
    QPointF topLeftSite; // metres

    QPointF pixel(const QPointF& site) const {
        return topLeftPx +
               QPointF(site.x() - topLeftSite.x(), topLeftSite.y() - site.y()) * pxPerMetre;
    }
};

// The site plan of a report, and where it puts site points by its plan image.
QString sitePlanOf(const QString& html) {
    return QRegularExpression(QStringLiteral("<svg class=\"sitePlan\".*?</svg>"))
        .match(html)
        .captured(0);
}

ImageFrame imageFrameOf(const QString& svg) {
    const QString image = elements(svg, "image", "planImage").value(0);
    return {QPointF(attribute(image, "x").toDouble(), attribute(image, "y").toDouble()),
            attribute(image, "width").toDouble() / (kPlanWidth * 0.025),
            QPointF(-40 * 0.025, 280 * 0.025)};
}

// Whether one of the elements has exactly these points, in pixels.
bool drawsPoints(const QStringList& elements, const QVector<QPointF>& expected) {
    return std::any_of(elements.begin(), elements.end(), [&expected](const QString& element) {
        const QVector<QPointF> drawn = pointsOf(element);
        return drawn.size() == expected.size() &&
               std::equal(drawn.begin(), drawn.end(), expected.begin(), near);
    });
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class tst_site_report : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void radarsWithOneAddressAreRecordedApart();
    void reportDrawsEachRadarWhereItsPosePutsIt_data();
    void reportDrawsEachRadarWhereItsPosePutsIt();
    void planImageThatCannotBeReadIsNamed();
    void runRecordedFromTheSimulatedSite();
    void planImageSizeFromItsHeader_data();
    void planImageSizeFromItsHeader();

private:
    QString path(const QString& name) const { return directory->filePath(name); }
    // The site file and its plan written, the site loaded.
    Site writeSite(const QString& linkA = kLinkA, const QString& linkB = kLinkB);
    // A short run of both radars through the recorder: its file.
    QString recordSiteRun();

    std::unique_ptr<QTemporaryDir> directory;
};

void tst_site_report::init() {
    qputenv("LC_ALL", "C.UTF-8");
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
}

void tst_site_report::cleanup() {
    directory.reset();
}

Site tst_site_report::writeSite(const QString& linkA, const QString& linkB) {
    QImage plan(kPlanWidth, kPlanHeight, QImage::Format_RGB32);
    plan.fill(kPlanColour);
    plan.save(path(QStringLiteral("plan.png")));
    QFile file(path(QStringLiteral("site.json")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QString::fromUtf8(kSiteJson).arg(linkA, linkB).toUtf8()) < 0)
        return {};
    file.close();
    const SiteLoad load = loadSiteFile(file.fileName());
    if (!load.error.isEmpty())
        qWarning("site: %s", qPrintable(load.error));
    return load.site;
}

QString tst_site_report::recordSiteRun() {
    const Site site = writeSite();
    const QString run = path(QStringLiteral("site-run.db"));
    FedLinks links;
    SiteRunRecording recording(site, run);
    recording.connectTo(links);
    for (int radar : {0, 1}) {
        const QString time = QStringLiteral("2027-01-04 10:00:0%1.250000").arg(radar + 1);
        emit links.targetsReported(radar,
                                   {1, time, {{7, quint8(10 + radar), 0, 0, float(radar), 2.5f}}});
        emit links.statisticsReported(radar, {1, time, {{7, 2, 0, quint32(3 + radar), 0}}});
        emit links.shapeReported(radar, area0());
    }
    emit links.shapeReported(0, line1());
    // The aisle's number 1 holds nothing: known, and nothing drawn.
    emit links.shapeReported(1, {1, 1, 0, {}});
    recording.finish();
    return run;
}

// Each radar's rows under its number in the site, both at address 1 on their links; the site and
// its radars as the file gave them; what each told of its shapes as its configuration.
void tst_site_report::radarsWithOneAddressAreRecordedApart() {
    const QString run = recordSiteRun();
    QCOMPARE(queryColumn(run, "SELECT ADDRESS || ' ' || ID || ' ' || X FROM TARGET ORDER BY rowid"),
             (QStringList{"0 10 0", "1 11 1"}));
    QCOMPARE(queryColumn(run, "SELECT ADDRESS || ' ' || COUNT FROM STATISTICS_AREA"),
             (QStringList{"0 3", "1 4"}));
    QCOMPARE(queryColumn(run, "SELECT NAME || '|' || (FILE = '" +
                                  path(QStringLiteral("site.json")).toUtf8() +
                                  "') || '|' || (PLAN_IMAGE = '" +
                                  path(QStringLiteral("plan.png")).toUtf8() +
                                  "') || '|' || METRES_PER_PIXEL || '|' || ORIGIN_X || '|' || "
                                  "ORIGIN_Y FROM SITE"),
             QStringList{"Hall <B>|1|1|0.025|40|280"});
    QCOMPARE(queryColumn(run, "SELECT RADAR || '|' || NAME || '|' || LINK || '|' || ADDRESS || '|'"
                              " || X || '|' || Y || '|' || HEADING_DEG || '|' || MIRROR FROM "
                              "SITE_RADAR ORDER BY rowid"),
             (QStringList{"0|entrance|tcp://127.0.0.1:4001|1|2|3|90|0",
                          "1|aisle|tcp://127.0.0.1:4002|1|6|1.5|180|1"}));
    // The last configuration of each radar: the shapes it told, the rest not known.
    QCOMPARE(queryColumn(run, "SELECT r.ADDRESS || ' ' || json_extract(s.value, '$.number') || ' '"
                              " || json_extract(s.value, '$.kind') FROM RADAR_CONFIG r, "
                              "json_each(r.CONFIG, '$.shapes') s WHERE r.rowid IN (SELECT "
                              "MAX(rowid) FROM RADAR_CONFIG GROUP BY ADDRESS) AND "
                              "json_extract(s.value, '$.number') < 2 ORDER BY r.ADDRESS, "
                              "json_extract(s.value, '$.number')"),
             (QStringList{"0 0 area", "0 1 line", "1 0 area", "1 1 none"}));
    const QStringList unknown =
        queryColumn(run, "SELECT json_extract(CONFIG, '$.radar.unknown') FROM RADAR_CONFIG WHERE "
                         "rowid IN (SELECT MAX(rowid) FROM RADAR_CONFIG GROUP BY ADDRESS) "
                         "ORDER BY ADDRESS");
    QCOMPARE(unknown.size(), 2);
    QVERIFY2(!unknown[0].contains(QStringLiteral("\"shapes[1]\"")), qPrintable(unknown[0]));
    QVERIFY2(!unknown[1].contains(QStringLiteral("\"shapes[1]\"")), qPrintable(unknown[1]));
    QVERIFY2(unknown[1].contains(QStringLiteral("\"shapes[2]\"")), qPrintable(unknown[1]));
}

void tst_site_report::reportDrawsEachRadarWhereItsPosePutsIt_data() {
    QTest::addColumn<bool>("throughCtl");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("morvik-ctl, zh")
        << true << QStringLiteral("zh")
        << QStringList{QStringLiteral("entrance: 区域0"),
                       QStringLiteral("entrance: 线1"),
                       QStringLiteral("aisle: 区域0"),
                       QStringLiteral("<h3>雷达 entrance · 区域0</h3>"),
                       QStringLiteral("<h3>雷达 aisle 于 "),
                       QStringLiteral("<td>Hall &lt;B&gt;</td>"),
                       QStringLiteral("<td>aisle</td><td>tcp://127.0.0.1:4002</td><td "
                                      "class=\"number\">1</td><td class=\"number\">(6.00, "
                                      "1.50)</td><td class=\"number\">180.0</td><td>是</td>")};
    QTest::newRow("report function, en")
        << false << QStringLiteral("en")
        << QStringList{QStringLiteral("entrance: Area 0"), QStringLiteral("entrance: Line 1"),
                       QStringLiteral("aisle: Area 0"), QStringLiteral("<h3>Site plan"),
                       QStringLiteral("<td>entrance</td><td>tcp://127.0.0.1:4001</td><td "
                                      "class=\"number\">1</td><td class=\"number\">(2.00, "
                                      "3.00)</td><td class=\"number\">90.0</td><td>no</td>")};
}

void tst_site_report::reportDrawsEachRadarWhereItsPosePutsIt() {
    QFETCH(bool, throughCtl);
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    const QString run = recordSiteRun();
    const QString report = path(QStringLiteral("site.html"));
    if (throughCtl) {
        const CtlRun written = runCtl({QStringLiteral("report"), run, QStringLiteral("-o"), report,
                                       QStringLiteral("--language"), language});
        QVERIFY2(written.exitCode == 0, qPrintable(failureText(written)));
    } else {
        ReportOptions options;
        options.language = Language::English;
        const ReportWriting written = writeCommissioningReport(run, report, options);
        QVERIFY2(written.outcome == ReportWriting::Outcome::Written, qPrintable(written.error));
    }
    const QString html = QString::fromUtf8(fileBytes(report));
    for (const QString& text : texts)
        QVERIFY2(html.contains(text), qPrintable(text));
    const QString svg = sitePlanOf(html);
    QVERIFY(!svg.isEmpty());

    // The plan embedded whole, at its scale.
    const QStringList images = elements(svg, "image", "planImage");
    QCOMPARE(images.size(), 1);
    QCOMPARE(attribute(images[0], "href"),
             QStringLiteral("data:image/png;base64,") +
                 QString::fromLatin1(fileBytes(path(QStringLiteral("plan.png"))).toBase64()));
    const double width = attribute(images[0], "width").toDouble();
    const double height = attribute(images[0], "height").toDouble();
    QVERIFY(width > 100);
    QVERIFY(qAbs(height / width - double(kPlanHeight) / kPlanWidth) < 1e-4);
    const ImageFrame frame = imageFrameOf(svg);
    // The grid's metres are the image's: its x labels a whole step apart.
    QStringList ticks = elements(svg, "text", "tick").filter(QStringLiteral("middle"));
    QVERIFY(ticks.size() >= 2);
    const QRegularExpression tickValue(QStringLiteral(">([-0-9.]+)<"));
    const double metres = tickValue.match(html, html.indexOf(ticks[1])).captured(1).toDouble() -
                          tickValue.match(html, html.indexOf(ticks[0])).captured(1).toDouble();
    QVERIFY(qAbs(attribute(ticks[1], "x").toDouble() - attribute(ticks[0], "x").toDouble() -
                 metres * frame.pxPerMetre) < 0.15);

    // The radars at their places; their areas and the line turned and mirrored by their poses:
    // the entrance's axes are the site's, the aisle's x axis runs down the site's y and its y along
    // the site's -x.
    const QStringList radars = elements(svg, "circle", "siteRadar");
    QCOMPARE(radars.size(), 2);
    const auto centre = [](const QString& element) {
        return QPointF(attribute(element, "cx").toDouble(), attribute(element, "cy").toDouble());
    };
    QVERIFY(near(centre(radars[0]), frame.pixel({2.0, 3.0})));
    QVERIFY(near(centre(radars[1]), frame.pixel({6.0, 1.5})));
    const QStringList areas = elements(svg, "polygon", "shape");
    const QStringList lines = elements(svg, "polyline", "shape");
    QCOMPARE(areas.size(), 2);
    QCOMPARE(lines.size(), 1);
    const QVector<QVector<QPointF>> expected{{{1.5, 4.0}, {2.5, 4.0}, {2.5, 5.0}, {1.5, 5.0}},
                                             {{5.0, 2.0}, {5.0, 1.0}, {4.0, 1.0}, {4.0, 2.0}},
                                             {{1.0, 6.0}, {3.0, 6.0}}};
    const QVector<QVector<QPointF>> drawn{pointsOf(areas[0]), pointsOf(areas[1]),
                                          pointsOf(lines[0])};
    for (int shape = 0; shape < expected.size(); ++shape) {
        QCOMPARE(drawn[shape].size(), expected[shape].size());
        for (int i = 0; i < expected[shape].size(); ++i)
            QVERIFY2(near(drawn[shape][i], frame.pixel(expected[shape][i])),
                     qPrintable(QStringLiteral("shape %1 point %2").arg(shape).arg(i)));
    }
    QVERIFY(attribute(areas[0], "stroke") != attribute(areas[1], "stroke"));
    // All of it within the picture: the plan's corners, the radars and their shapes.
    const QRectF picture(0, 0, attribute(svg, "width").toDouble(),
                         attribute(svg, "height").toDouble());
    QVector<QPointF> everyPoint{frame.topLeftPx, frame.topLeftPx + QPointF(width, height),
                                centre(radars[0]), centre(radars[1])};
    for (const QVector<QPointF>& shape : drawn)
        everyPoint += shape;
    for (const QPointF& point : everyPoint)
        QVERIFY2(picture.contains(point),
                 qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));

    if (!throughCtl || HeadlessChromium::executable().isEmpty())
        return;
    // The page alone shows the plan: its colour fills the picture.
    const QString png = path(QStringLiteral("site.png"));
    QVERIFY(HeadlessChromium::screenshot(report, png, QSize(1000, 1400)));
    const QImage shot(png);
    int planPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            planPixels += shot.pixel(x, y) == kPlanColour;
    QVERIFY2(planPixels > 100 * 100, qPrintable(QString::number(planPixels)));
}

// The plan image replaced after the run: the page says why it is not shown, and still draws the
// radars.
void tst_site_report::planImageThatCannotBeReadIsNamed() {
    const QString run = recordSiteRun();
    QFile plan(path(QStringLiteral("plan.png")));
    QVERIFY(plan.open(QIODevice::WriteOnly | QIODevice::Truncate) && plan.write("not a plan") > 0);
    plan.close();
    const QString report = path(QStringLiteral("site.html"));
    const ReportWriting written = writeCommissioningReport(run, report);
    QVERIFY2(written.outcome == ReportWriting::Outcome::Written, qPrintable(written.error));
    const QString html = QString::fromUtf8(fileBytes(report));
    const QString note =
        QStringLiteral("<p class=\"note\">平面图无法读取：%1: not a PNG, JPEG or SVG "
                       "image of a known size</p>")
            .arg(plan.fileName());
    QVERIFY2(html.contains(note), qPrintable(note));
    QVERIFY(elements(html, "image", "planImage").isEmpty());
    QCOMPARE(elements(html, "circle", "siteRadar").size(), 2);
}

// Through the site's real links to a simulated site, both radars at address 1 on their own
// links: each radar's reports and heartbeats apart, its configuration as read from it whole, and in
// the report its firmware and its area 0 where its pose puts it.
void tst_site_report::runRecordedFromTheSimulatedSite() {
    const QString linkA = QStringLiteral("tcp://") + loopbackText(unusedTcpPort());
    QString linkB;
    do
        linkB = QStringLiteral("tcp://") + loopbackText(unusedTcpPort());
    while (linkB == linkA);
    const Site site = writeSite(linkA, linkB);
    QCOMPARE(site.radars.size(), 2);
    SimProcess simulator;
    QVERIFY(simulator.start(
        {QStringLiteral("--site"), site.path, QStringLiteral("--people"), QStringLiteral("8")}));
    const QString run = path(QStringLiteral("simulated.db"));
    {
        SiteConnections links(site);
        SiteRunRecording recording(site, run);
        recording.connectTo(links);
        QSignalSpy read(&links, &SiteConnections::radarRead);
        links.start();
        const auto bothReported = [&recording] {
            const QString file = recording.committedRunFile();
            return queryColumn(file, "SELECT DISTINCT ADDRESS FROM TARGET ORDER BY 1") ==
                       QStringList{"0", "1"} &&
                   queryColumn(file, "SELECT DISTINCT ADDRESS FROM STATISTICS_AREA ORDER BY 1") ==
                       QStringList{"0", "1"} &&
                   queryColumn(file, "SELECT DISTINCT ADDRESS FROM BREATH ORDER BY 1") ==
                       QStringList{"0", "1"};
        };
        QTRY_VERIFY_WITH_TIMEOUT(read.count() == 2 && bothReported(), kRecordedWithinMs);
        recording.finish();
    }
    const QStringList firmware = queryColumn(
        run, "SELECT json_extract(CONFIG, '$.radar.firmware') FROM RADAR_CONFIG WHERE rowid IN "
             "(SELECT MAX(rowid) FROM RADAR_CONFIG GROUP BY ADDRESS) AND "
             "json_extract(CONFIG, '$.radar.unknown') IS NULL ORDER BY ADDRESS");
    QCOMPARE(firmware.size(), 2);
    QVERIFY(!firmware[0].isEmpty());

    const QString report = path(QStringLiteral("simulated.html"));
    const CtlRun written = runCtl({QStringLiteral("report"), run, QStringLiteral("-o"), report});
    QVERIFY2(written.exitCode == 0, qPrintable(failureText(written)));
    const QString html = QString::fromUtf8(fileBytes(report));
    for (const QString& text : {QStringLiteral("<tr><td>entrance</td><td>%1</td>").arg(linkA),
                                QStringLiteral("<tr><td>aisle</td><td>%1</td>").arg(linkB),
                                QStringLiteral("<h3>雷达 entrance · 区域0</h3>"),
                                QStringLiteral("<h3>雷达 aisle · 区域0</h3>")})
        QVERIFY2(html.contains(text), qPrintable(text));
    QCOMPARE(html.count(QStringLiteral("<td>%1</td></tr>").arg(firmware[0].toHtmlEscaped())), 2);
    const QString svg = sitePlanOf(html);
    const ImageFrame frame = imageFrameOf(svg);
    const QStringList areas = elements(svg, "polygon", "shape");
    for (const SiteRadar& radar : site.radars) {
        QVector<QPointF> expected;
        for (const QPointF& corner : simSiteView::kArea)
            expected << frame.pixel(radar.pose.toSite(corner));
        QVERIFY2(drawsPoints(areas, expected), qPrintable(radar.name));
    }
}

void tst_site_report::planImageSizeFromItsHeader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("mediaType"); // empty: refused
    QTest::addColumn<QSize>("size");
    const QImage image(321, 123, QImage::Format_RGB32);
    QTest::newRow("png") << encoded(image, "PNG") << QByteArray("image/png") << QSize(321, 123);
    QTest::newRow("jpeg") << encoded(image, "JPEG") << QByteArray("image/jpeg") << QSize(321, 123);
    QTest::newRow("progressive jpeg after an APP segment")
        << QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000"
                               "ffc2000b08007b014101011100ffd9")
        << QByteArray("image/jpeg") << QSize(321, 123);
    QTest::newRow("svg in pixels")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- plan -->\n<svg xmlns=\"http://www.w3.org/2000/"
                      "svg\" width=\"800px\" height=\"600\" viewBox=\"0 0 80 60\"/>")
        << QByteArray("image/svg+xml") << QSize(800, 600);
    QTest::newRow("svg by its view box")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20cm\" "
                      "viewBox=\"0,0 1200.4 900\"></svg>")
        << QByteArray("image/svg+xml") << QSize(1200, 900);
    QTest::newRow("svg without a size")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>") << QByteArray() << QSize();
    QTest::newRow("truncated png") << encoded(image, "PNG").left(20) << QByteArray() << QSize();
    QTest::newRow("jpeg without a frame")
        << QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffd9") << QByteArray()
        << QSize();
    QTest::newRow("text") << QByteArray("floor plan") << QByteArray() << QSize();
}

void tst_site_report::planImageSizeFromItsHeader() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, mediaType);
    QFETCH(QSize, size);
    const auto kind = imageKindOf(bytes);
    QCOMPARE(kind.has_value(), !mediaType.isEmpty());
    if (!kind)
        return;
    QCOMPARE(kind->mediaType, mediaType);
    QCOMPARE(kind->pixels, size);
}

QTEST_GUILESS_MAIN(tst_site_report)
#include "tst_site_report.moc"
