// The site window against simulated radars (morvik-sim --site): one person seen by two radars,
// one turned a quarter and one mirrored, is drawn at one site point; a radar moved and turned in
// the window takes its people and areas along and is saved so; an area drawn on the plan reaches
// the radar in its own coordinates, and one that crosses itself is refused; the window records
// both radars apart in its run, and its report shows the plan with both; a simulator killed
// leaves the other radar running in the view.

#include "MessageBoxes.h"
#include "netTestSupport.h"
#include "radarLayer.h"
#include "radarMarker.h"
#include "shapeRules.h"
#include "simProcess.h"
#include "simSiteView.h"
#include "siteFile.h"
#include "siteLinks.h"
#include "sitePlanView.h"
#include "siteRadarList.h"
#include "siteRunRecording.h"
#include "siteWindow.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

using simSiteView::inView;
using simSiteView::kArea;
using simSiteView::radarEntry;
using simSiteView::tcpLink;

constexpr int kOnlineWithinMs = 30000;
constexpr int kReportsWithinMs = 30000;
constexpr double kSamePointMetres = 0.05;
// Each radar reports ten times a second.
constexpr qint64 kWalkStepMs = 100;
// The plan: 20 m x 12 m at 5 cm a pixel, the site's (0, 0) at its lower left corner.
constexpr double kMetresPerPixel = 0.05;
constexpr QSize kPlanPixels(400, 240);

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The payload of an area write as the simulator logs it: number, type, then x and y of each
// corner in decimetres, little-endian.
QString areaPayloadText(int number, int type, const QVector<QPoint>& decimetres) {
    QByteArray payload;
    payload.append(char(number)).append(char(type));
    for (const QPoint& corner : decimetres) {
        for (const int value : {corner.x(), corner.y()}) {
            char bytes[2];
            qToLittleEndian(qint16(value), bytes);
            payload.append(bytes, 2);
        }
    }
    return QString::fromLatin1(payload.toHex(' '));
}

// What the sqlite3 tool prints for a query of a run file, a line a row.
QStringList queried(const QString& runFile, const QString& query) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {runFile, query});
    if (!sqlite.waitForFinished(kReportsWithinMs) || sqlite.exitCode() != 0)
        return {QString::fromUtf8(sqlite.readAllStandardError())};
    return QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_site_view_sim : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void onePersonIsDrawnAtOneSitePoint();
    void movingAndTurningARadarTakesItsPeopleAndAreasAlong();
    void anAreaDrawnOnThePlanIsWrittenInTheRadarsCoordinates();
    void theRunRecordsEveryRadarApart();
    void theReportShowsThePlanWithBothRadars();
    void aKilledSimulatorLeavesTheOtherRadarRunning();

private:
    QString writeSite(const QString& name, const QJsonArray& radars);
    SiteWindow* open(const QString& sitePath);
    QPoint viewPointOf(SiteWindow& window, const QPointF& site) const;
    void dragOnPlan(SiteWindow& window, const QPoint& from, const QPoint& to);
    void clickOnPlan(SiteWindow& window, const QPointF& site);

    QTemporaryDir folder_;
    // A looks along the site's x from (1, 5) (turned a quarter from looking up); B, mirrored, up
    // the site's y from (6, 0.5): both see the region around (6, 5).
    const SitePose poseA_{1, 5, 0, false};
    const SitePose poseB_{6, 0.5, 90, true};
    QString sitePath_;
    std::unique_ptr<SimProcess> simulator_;
    QPointer<SiteWindow> window_;
    QStringList boxes_;
};

QString tst_site_view_sim::writeSite(const QString& name, const QJsonArray& radars) {
    QImage plan(kPlanPixels, QImage::Format_RGB32);
    plan.fill(Qt::white);
    plan.save(folder_.filePath("plan.png"));
    const QJsonObject site{
        {"format", "morvik-site"},
        {"version", 1},
        {"name", name},
        {"plan", QJsonObject{{"image", "plan.png"},
                             {"metres_per_pixel", kMetresPerPixel},
                             {"origin_pixel", QJsonArray{0, kPlanPixels.height()}}}},
        {"radars", radars}};
    const QString path = folder_.filePath(name + ".json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(site).toJson());
    return path;
}

SiteWindow* tst_site_view_sim::open(const QString& sitePath) {
    SiteWindow* window = openSiteWindow(sitePath, nullptr);
    if (window && QTest::qWaitForWindowExposed(window))
        window->planView()->fitToSite();
    return window;
}

QPoint tst_site_view_sim::viewPointOf(SiteWindow& window, const QPointF& site) const {
    return window.planView()->mapFromScene(site);
}

void tst_site_view_sim::dragOnPlan(SiteWindow& window, const QPoint& from, const QPoint& to) {
    QWidget* viewport = window.planView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

void tst_site_view_sim::clickOnPlan(SiteWindow& window, const QPointF& site) {
    QTest::mouseClick(window.planView()->viewport(), Qt::LeftButton, {}, viewPointOf(window, site));
}

void tst_site_view_sim::initTestCase() {
    QVERIFY(folder_.isValid());
    // The window records its run in the working directory, as the console does.
    QVERIFY(QDir::setCurrent(folder_.path()));
    const quint16 portA = unusedTcpPort();
    quint16 portB = unusedTcpPort();
    while (portB == portA)
        portB = unusedTcpPort();
    sitePath_ = writeSite("hall", {radarEntry("a", tcpLink(portA), 1, poseA_),
                                   radarEntry("b", tcpLink(portB), 1, poseB_)});
    simulator_ = std::make_unique<SimProcess>();
    QVERIFY(simulator_->start({"--site", sitePath_, "--people", "6"}));
    MessageBoxes::setPresenter(
        [this](QWidget*, MessageBoxes::Kind, const QString&, const QString& text) {
            boxes_ << text;
            return false;
        });
    window_ = open(sitePath_);
    QVERIFY(window_);
    for (int radar = 0; radar < 2; ++radar)
        QTRY_COMPARE_WITH_TIMEOUT(window_->radarList()->text(radar, SiteRadarList::Link),
                                  SiteRadarList::tr("在线"), kOnlineWithinMs);
}

void tst_site_view_sim::cleanupTestCase() {
    delete window_;
    simulator_.reset();
    MessageBoxes::setPresenter({});
}

void tst_site_view_sim::init() {
    boxes_.clear();
}

void tst_site_view_sim::onePersonIsDrawnAtOneSitePoint() {
    SiteWindow& window = *window_;
    auto* links = window.findChild<SiteLinks*>();
    QVERIFY(links);
    QElapsedTimer clock;
    clock.start();
    // Each radar's latest report as drawn: where its people are in the site, and how fast they
    // go there. The radars follow the walk each on its own clock, so B's people are brought to
    // the moment of A's report by their velocity before they are compared.
    struct Drawn {
        qint64 arrivedMs = -1000;
        QVector<QPointF> places;
        QVector<QPointF> velocities; // metres a second, in the site
    };
    Drawn latest[2];
    int matched = 0;
    int samePoint = 0;
    QStringList misses;
    const auto compareWithB = [&] {
        const double apart = (latest[0].arrivedMs - latest[1].arrivedMs) / 1000.0;
        for (const QPointF& seenByA : std::as_const(latest[0].places)) {
            if (!inView(poseB_.toRadar(seenByA), 0.2))
                continue;
            double nearest = 1e9;
            for (int i = 0; i < latest[1].places.size(); ++i) {
                const QPointF thenByB = latest[1].places.at(i) + latest[1].velocities.at(i) * apart;
                nearest = std::min(nearest, QLineF(seenByA, thenByB).length());
            }
            ++matched;
            if (nearest < kSamePointMetres)
                ++samePoint;
            else
                misses << QString::number(nearest);
        }
    };
    // Connected after the window: each record has been drawn when it is looked at here.
    const QMetaObject::Connection watch = connect(
        links, &SiteLinks::targetsReported, this, [&](int radar, const TargetRecord& record) {
            const QTransform drawnAt = window.planView()->layer(radar)->sceneTransform();
            Drawn& drawn = latest[radar];
            drawn = Drawn{clock.elapsed(), {}, {}};
            for (const TargetRow& row : record.rows) {
                drawn.places.append(drawnAt.map(QPointF(row.x, row.y)));
                drawn.velocities.append(drawnAt.map(QPointF(row.vx, row.vy)) -
                                        drawnAt.map(QPointF(0, 0)));
            }
            if (radar == 0 && std::abs(latest[0].arrivedMs - latest[1].arrivedMs) < kWalkStepMs)
                compareWithB();
        });
    QTRY_VERIFY_WITH_TIMEOUT(matched >= 30, kReportsWithinMs);
    disconnect(watch);
    // A report split over frames may be looked at halfway, and somebody may turn within a step:
    // nearly all, not all, agree.
    QVERIFY2(samePoint >= 0.9 * matched, qPrintable(QStringLiteral("%1 of %2; misses %3")
                                                        .arg(samePoint)
                                                        .arg(matched)
                                                        .arg(misses.join(", "))));
}

void tst_site_view_sim::movingAndTurningARadarTakesItsPeopleAndAreasAlong() {
    SiteWindow& window = *window_;
    RadarLayer* a = window.planView()->layer(0);
    // Area 0 as read from the radar when it came online, placed by the pose.
    QTRY_COMPARE_WITH_TIMEOUT(a->shapeInSite(0).size(), 4, kOnlineWithinMs);
    for (int corner = 0; corner < 4; ++corner)
        QVERIFY(QLineF(a->shapeInSite(0).at(corner), poseA_.toSite(kArea.at(corner))).length() <
                1e-6);
    const QByteArray before = readAll(sitePath_);

    window.chooseRadar(0);
    const QPoint ring = viewPointOf(window, {poseA_.x, poseA_.y});
    dragOnPlan(window, ring, ring + QPoint(90, -45));
    const SitePose moved = window.pose(0);
    const QPoint centre = viewPointOf(window, {moved.x, moved.y});
    const QPoint handle = (QPointF(centre) + RadarMarker::handleOffset(moved.headingDeg)).toPoint();
    dragOnPlan(window, handle, centre + QPoint(50, -50));
    const SitePose placed = window.pose(0);
    QVERIFY(QLineF(QPointF(placed.x, placed.y), QPointF(poseA_.x, poseA_.y)).length() > 0.3);
    QVERIFY(std::abs(placed.headingDeg - 45) < 1);

    for (int corner = 0; corner < 4; ++corner)
        QVERIFY(QLineF(a->shapeInSite(0).at(corner), placed.toSite(kArea.at(corner))).length() <
                1e-6);
    // The next reports, still in the radar's own coordinates, are drawn where the new pose puts
    // them.
    auto* links = window.findChild<SiteLinks*>();
    int checked = 0;
    const QMetaObject::Connection watch = connect(
        links, &SiteLinks::targetsReported, this, [&](int radar, const TargetRecord& record) {
            if (radar != 0 || record.rows.isEmpty())
                return;
            const QVector<QPointF> drawn = a->reportedInSite();
            for (const TargetRow& row : record.rows) {
                const QPointF expected = placed.toSite(QPointF(row.x, row.y));
                QVERIFY(std::any_of(drawn.cbegin(), drawn.cend(), [&](const QPointF& point) {
                    return QLineF(point, expected).length() < 1e-6;
                }));
            }
            ++checked;
        });
    QTRY_VERIFY_WITH_TIMEOUT(checked >= 5, kReportsWithinMs);
    disconnect(watch);

    QVERIFY(window.saveSite());
    const SiteLoad saved = loadSiteFile(sitePath_);
    QCOMPARE(saved.error, QString());
    QCOMPARE(saved.site.radars.at(0).pose.x, placed.x);
    QCOMPARE(saved.site.radars.at(0).pose.y, placed.y);
    QCOMPARE(saved.site.radars.at(0).pose.headingDeg, placed.headingDeg);
    QCOMPARE(saved.site.radars.at(1).pose.x, poseB_.x);
    // Everything but radar a's pose is the file as it was, byte for byte.
    const QByteArray after = readAll(sitePath_);
    const int poseAt = before.indexOf("\"pose\"");
    QVERIFY(poseAt > 0);
    QCOMPARE(after.left(poseAt), before.left(poseAt));
    QCOMPARE(after.mid(after.indexOf('}', poseAt)), before.mid(before.indexOf('}', poseAt)));
    window.setPose(0, poseA_); // back, for the tests that follow
}

void tst_site_view_sim::anAreaDrawnOnThePlanIsWrittenInTheRadarsCoordinates() {
    SiteWindow& window = *window_;
    window.chooseRadar(1);
    RadarLayer* b = window.planView()->layer(1);
    window.findChild<QSpinBox*>("shapeNumber")->setValue(3);
    window.findChild<QPushButton*>("drawOnPlan")->click();
    const QVector<QPointF> corners{{5, 3}, {7.5, 3}, {7.5, 5}, {5, 5}};
    QVector<QPoint> decimetres;
    for (const QPointF& corner : corners) {
        clickOnPlan(window, corner);
        const QPointF clicked = window.planView()->mapToScene(viewPointOf(window, corner));
        const QPointF radar = poseB_.toRadar(clicked);
        decimetres.append(QPoint(qRound(radar.x() * 10), qRound(radar.y() * 10)));
    }
    // The mirrored radar at (6, 0.5) looking up the site: (5, 3) is a metre to its right.
    QCOMPARE(decimetres.first(), QPoint(10, 25));
    const QString written = QStringLiteral("radar 1 <- 3101 ") + areaPayloadText(3, 2, decimetres);
    QTRY_VERIFY2_WITH_TIMEOUT(simulator_->logLinesWith(written) == 1,
                              qPrintable(written + "\n" + simulator_->log().right(2000)),
                              kReportsWithinMs);
    // Answered, the area stays where it was drawn, to the decimetre.
    QTRY_VERIFY_WITH_TIMEOUT(!b->hasPending(), kReportsWithinMs);
    QCOMPARE(b->shapeInSite(3).size(), 4);
    for (int corner = 0; corner < 4; ++corner)
        QVERIFY(QLineF(b->shapeInSite(3).at(corner), corners.at(corner)).length() < 0.08);
    QVERIFY(boxes_.isEmpty());

    // Crossing itself, an area is refused with the area editor's box and never sent.
    window.findChild<QSpinBox*>("shapeNumber")->setValue(4);
    window.findChild<QPushButton*>("drawOnPlan")->click();
    for (const QPointF& corner : {QPointF(5, 3), QPointF(7.5, 5), QPointF(7.5, 3), QPointF(5, 5)})
        clickOnPlan(window, corner);
    QCOMPARE(boxes_, QStringList{shapeRules::selfCrossingText()});
    QCOMPARE(simulator_->logLinesWith("radar 1 <- 3101 04"), 0);
}

void tst_site_view_sim::theRunRecordsEveryRadarApart() {
    SiteRunRecording* recording = window_->recording();
    QVERIFY(recording);
    // Both radars have address 1 on links of their own: the run numbers them as the site does.
    const QStringList bothRadars{"0", "1"};
    QString runFile;
    QTRY_COMPARE_WITH_TIMEOUT(
        (runFile = recording->committedRunFile(),
         queried(runFile, "SELECT DISTINCT ADDRESS FROM TARGET ORDER BY ADDRESS")),
        bothRadars, kReportsWithinMs);
    QCOMPARE(QFileInfo(runFile).absolutePath(), QFileInfo(folder_.path()).absoluteFilePath());
    QVERIFY2(QFileInfo(runFile).fileName().contains(QRegularExpression("^[0-9.]+ data\\.db$")),
             qPrintable(runFile));
    QCOMPARE(queried(runFile, "SELECT RADAR, NAME FROM SITE_RADAR ORDER BY RADAR"),
             (QStringList{"0|a", "1|b"}));
    QTRY_COMPARE_WITH_TIMEOUT((recording->committedRunFile(),
                               queried(runFile, "SELECT DISTINCT ADDRESS FROM RADAR_CONFIG "
                                                "ORDER BY ADDRESS")),
                              bothRadars, kReportsWithinMs);
}

void tst_site_view_sim::theReportShowsThePlanWithBothRadars() {
    const QString report = folder_.filePath("report.html");
    MessageBoxes::setSaveChooser(
        [report](QWidget*, const QString&, const QString&, const QString&) { return report; });
    MessageBoxes::setTextsAsker(
        [](QWidget*, const QString&, const QStringList&, const QStringList&) {
            return std::optional<QStringList>(QStringList{"hall", "customer", "engineer"});
        });
    auto* action = window_->findChild<QAction*>("act_DebugReport");
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(boxes_, QStringList{"调试报告已保存：" + report}, kReportsWithinMs);
    MessageBoxes::setSaveChooser({});
    MessageBoxes::setTextsAsker({});
    QVERIFY(action->isEnabled());
    const QString html = QString::fromUtf8(readAll(report));
    QVERIFY(html.contains("class=\"sitePlan\""));
    QCOMPARE(html.count("class=\"siteRadar\""), 2);
    // Each radar's factory area, read from it at connect, drawn on the plan under its name.
    for (const QString name : {"a", "b"})
        QVERIFY2(html.contains(name + ": 区域0"), qPrintable(name));
}

void tst_site_view_sim::aKilledSimulatorLeavesTheOtherRadarRunning() {
    SimProcess leaving;
    SimProcess staying;
    QVERIFY(leaving.start({"--tcp-listen", loopbackText(0)}));
    QVERIFY(staying.start({"--tcp-listen", loopbackText(0)}));
    const SitePose ahead{2, 2, 90, false};
    const QString path =
        writeSite("two", {radarEntry("leaving", tcpLink(leaving.port()), 1, ahead),
                          radarEntry("staying", tcpLink(staying.port()), 1, ahead)});
    std::unique_ptr<SiteWindow> window(open(path));
    QVERIFY(window);
    SiteRadarList* list = window->radarList();
    for (int radar = 0; radar < 2; ++radar)
        QTRY_COMPARE_WITH_TIMEOUT(list->text(radar, SiteRadarList::Link), SiteRadarList::tr("在线"),
                                  kOnlineWithinMs);
    auto* links = window->findChild<SiteLinks*>();
    int reportsOfTheOther = 0;
    connect(links, &SiteLinks::targetsReported, this,
            [&](int radar, const TargetRecord&) { reportsOfTheOther += radar == 1 ? 1 : 0; });

    QVERIFY(leaving.kill());
    QTRY_COMPARE_WITH_TIMEOUT(list->text(0, SiteRadarList::Link), SiteRadarList::tr("离线"),
                              kOnlineWithinMs);
    const int reportsThen = reportsOfTheOther;
    QTRY_VERIFY_WITH_TIMEOUT(reportsOfTheOther > reportsThen + 20, kReportsWithinMs);
    QCOMPARE(list->text(1, SiteRadarList::Link), SiteRadarList::tr("在线"));
    QTRY_VERIFY_WITH_TIMEOUT(list->text(1, SiteRadarList::Rate).toInt() > 0, kReportsWithinMs);
}

QTEST_MAIN(tst_site_view_sim)
#include "tst_site_view_sim.moc"
