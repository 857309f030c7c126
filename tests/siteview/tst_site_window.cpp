// The site window fed with records made here: people and shapes placed by each radar's pose and
// following it when the radar is dragged, turned or typed; the plan at its scale; shapes drawn on
// the plan written in the radar's coordinates and kept or dropped by the radar's answer; the
// saved poses; the radar list.

#include "MessageBoxes.h"
#include "commandCatalogue.h"
#include "language.h"
#include "morvik_protocol.h"
#include "radarLayer.h"
#include "radarMarker.h"
#include "recordedLinks.h"
#include "shapeRules.h"
#include "siteFile.h"
#include "sitePlanView.h"
#include "siteRadarList.h"
#include "siteWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Fixes the scale of the generated plan: 400 x 300 pixels at 0.02 are 8 x 6 metres, so fifty
// pixels make one metre.
constexpr double kMetresPerPixel = 0.02;
// The plan: 400 x 300 pixels, the site's (0, 0) at pixel (100, 250), a black square of 50
// pixels (a metre) with its lower left corner at the site's (1, 1).
constexpr QSize kPlanSize(400, 300);
// Pixel rows grow downwards while the site's y grows upwards. With the origin at pixel (100, 250)
// the picture spans the site from x = -2 to 6 and from y = -1 to 5.
constexpr QPoint kOriginPixel(100, 250);
// Left edge: (150 - 100) * 0.02 = 1 m. Bottom edge at row 200: (250 - 200) * 0.02 = 1 m. A change
// to the scale or the origin moves the square, and the checks that expect it at (1, 1) must
// follow.
constexpr QRect kSquarePixels(150, 150, 50, 50);

const SitePose kTurned{2.0, 3.0, 0.0, false}; // looks along the site's x axis
// Heading 90 looks along the site's y axis. The mirror flips the radar's x only, so together with
// kTurned the two poses cover both a turn and a flip.
const SitePose kMirrored{6.0, 1.0, 90.0, true};

// QVERIFY leaves the function with a bare return, so this helper has to be void. A failure is
// recorded for the running test, but the caller still goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QImage planPicture() {
    QImage image(kPlanSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The temporary painter ends with this statement, so nothing is painting on the image any more
    // when it is returned.
    QPainter(&image).fillRect(kSquarePixels, Qt::black);
    return image;
}

// Draws the same picture as planPicture() from the same constants, so one set of checks serves
// every image format. The percent signs in '100%' are not followed by a digit, so arg() leaves
// them alone.
QByteArray planSvg() {
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>"
                          "<rect width='100%' height='100%' fill='white'/>"
                          "<rect x='%3' y='%4' width='%5' height='%6' fill='black'/></svg>")
        .arg(kPlanSize.width())
        .arg(kPlanSize.height())
        .arg(kSquarePixels.x())
        .arg(kSquarePixels.y())
        .arg(kSquarePixels.width())
        .arg(kSquarePixels.height())
        .toUtf8();
}

QJsonObject poseObject(const SitePose& pose) {
    return {
        {"x", pose.x}, {"y", pose.y}, {"heading_deg", pose.headingDeg}, {"mirror", pose.mirror}};
}

// A site file of two radars, with the plan picture in `imageName` ("plan.png", ".jpg", ".svg").
QString writeSite(const QTemporaryDir& dir, const QString& imageName) {
    const QString imagePath = dir.filePath(imageName);
    if (imageName.endsWith(".svg"))
        writeFile(imagePath, planSvg());
    else
        planPicture().save(imagePath, nullptr, 100);
    // QJsonObject writes its keys in sorted order, so in each radar "address", "link" and "name"
    // come before "pose". The saving test searches the text by that order, and the bad file test
    // by the indented form's space after the colon.
    const QJsonObject site{
        {"format", "morvik-site"},
        {"version", 1},
        {"name", "hall"},
        {"plan", QJsonObject{{"image", imageName},
                             {"metres_per_pixel", kMetresPerPixel},
                             {"origin_pixel", QJsonArray{kOriginPixel.x(), kOriginPixel.y()}}}},
        {"radars", QJsonArray{QJsonObject{{"name", "door"},
                                          {"link", "tcp://127.0.0.1:1"},
                                          {"address", 1},
                                          {"pose", poseObject(kTurned)}},
                              QJsonObject{{"name", "aisle"},
                                          {"link", "tcp://127.0.0.1:2"},
                                          {"address", 7},
                                          {"pose", poseObject(kMirrored)}}}}};
    const QString path = dir.filePath("site.json");
    writeFile(path, QJsonDocument(site).toJson());
    return path;
}

// Rows get their index as id, in one byte, so a record should stay below 256 points. The
// coordinates become floats: small whole numbers such as (-1, 2) survive that unchanged, which the
// tolerance of 1e-6 relies on.
TargetRecord targets(const QVector<QPointF>& radarPoints) {
    TargetRecord record;
    for (int id = 0; id < radarPoints.size(); ++id) {
        TargetRow row;
        row.id = quint8(id);
        row.x = float(radarPoints.at(id).x());
        row.y = float(radarPoints.at(id).y());
        record.rows.append(row);
    }
    return record;
}

// The types as the tests use them: 2 is an area of four corners, 1 a line whose two ends come
// first, 0 takes the shape with that number away. Points left out of the braces are (0, 0).
AreaLineRecord shape(int number, int type, std::array<QPointF, 4> points) {
    AreaLineRecord record;
    record.number = quint8(number);
    record.type = quint8(type);
    record.points = points;
    return record;
}

bool near(const QPointF& a, const QPointF& b, double tolerance) {
    return QLineF(a, b).length() <= tolerance;
}

// One message box as the presenter set in init() received it; the title is not kept.
struct Box {
    MessageBoxes::Kind kind;
    QString text;
};

} // namespace

// Each slot is a test of its own, run between init() and cleanup(), and a slot ending in _data
// supplies the rows for the test it is named after. Slots share nothing but the application
// itself, whose language must therefore be put back by a test that changes it.
class tst_site_window : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void peopleAndShapesFollowEachRadarsPose();
    void draggingTheChosenRadarMovesAndTurnsIt();
    void aMetreOfThePlanIsAMetreOfTheAxes_data();
    void aMetreOfThePlanIsAMetreOfTheAxes();
    void thePlanIsDrawnAnewOnlyOnZoomPanOrResize();
    void aDrawnAreaIsWrittenInTheRadarsCoordinates();
    void theRadarsAnswerDecidesWhatStays();
    void aSelfCrossingAreaIsRefusedWithTheEditorsBox();
    void savingWritesThePosesAndKeepsTheRest();
    void theListShowsEachRadar();
    void aBadSiteFileIsRefusedWithABoxNamingTheFault();
    void theWindowSpeaksTheChosenLanguage();
    void theRadarListIsReadableOnALaptopScreen_data();
    void theRadarListIsReadableOnALaptopScreen();

private:
    SiteWindow& openWindow(const QString& imageName = QStringLiteral("plan.png"));
    QPoint viewPointOf(const QPointF& site) const;
    void clickOnPlan(const QPoint& viewPoint);
    void dragOnPlan(const QPoint& from, const QPoint& to);
    // Where a click on the plan lies in the radar's coordinates, in decimetres.
    QPoint decimetresOf(const SitePose& pose, const QPoint& click) const;

    std::unique_ptr<QTemporaryDir> dir_;
    QString sitePath_;
    // The window gets a bare pointer to these links, so they have to outlive window_. They are
    // declared before it for that reason, and cleanup() drops the window first.
    std::unique_ptr<RecordedLinks> links_;
    std::unique_ptr<SiteWindow> window_;
    QVector<Box> boxes_;
};

// Runs before each test, and before each row of a test with data, so each starts with an empty
// folder, no queued frames and no boxes. The links may be replaced here because cleanup() has
// already destroyed the window that used the old ones.
void tst_site_window::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    links_ = std::make_unique<RecordedLinks>();
    boxes_.clear();
    // Message boxes land in boxes_, where a test can count them and read their kind and text.
    MessageBoxes::setPresenter(
        [this](QWidget*, MessageBoxes::Kind kind, const QString&, const QString& text) {
            boxes_.append({kind, text});
            return false;
        });
}

void tst_site_window::cleanup() {
    // The window goes while the presenter is still set, so a box raised on closing would still be
    // recorded. Emptying the presenter afterwards removes the lambda that holds this object's
    // pointer.
    window_.reset();
    MessageBoxes::setPresenter({});
}

// Writes a new site file, loads it the way the program would and shows the window. The folder
// comes from init(), and a second call within one test would overwrite the same site.json.
SiteWindow& tst_site_window::openWindow(const QString& imageName) {
    sitePath_ = writeSite(*dir_, imageName);
    const SiteLoad load = loadSiteFile(sitePath_);
    // QCOMPARE and QVERIFY return without a value, which a function returning a reference can't
    // do, so each check sits in a lambda of its own. A failed one leaves only the lambda and the
    // window is still opened.
    [&] {
        QCOMPARE(load.error, QString());
    }();
    window_ = std::make_unique<SiteWindow>(load.site, links_.get());
    window_->show();
    [&] {
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }();
    // Fitting comes after the window is exposed, when the view has its real size. The tests turn
    // site points into pixels at the scale set here.
    window_->planView()->fitToSite();
    return *window_;
}

// The scene's coordinates are the site's metres. The result is a whole pixel, so mapping it back
// can miss the given point by up to half a pixel each way.
QPoint tst_site_window::viewPointOf(const QPointF& site) const {
    return window_->planView()->mapFromScene(site);
}

void tst_site_window::clickOnPlan(const QPoint& viewPoint) {
    QTest::mouseClick(window_->planView()->viewport(), Qt::LeftButton, {}, viewPoint);
}

// Press, a single move and release, all sent to the viewport, which is where a graphics view takes
// its mouse input. The whole distance is covered in one jump.
void tst_site_window::dragOnPlan(const QPoint& from, const QPoint& to) {
    QWidget* viewport = window_->planView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A move with the button held, as the window system sends it.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

// Starts from the pixel clicked, not from the site point the test had in mind, so the pixel's
// rounding is in the expected value too. For kMirrored at (6, 1) a click at the site's (4, 2) is 2
// m to the right and 1 m ahead, giving (20, 10).
QPoint tst_site_window::decimetresOf(const SitePose& pose, const QPoint& click) const {
    const QPointF radar = pose.toRadar(window_->planView()->mapToScene(click));
    return QPoint(qRound(radar.x() * 10), qRound(radar.y() * 10));
}

void tst_site_window::peopleAndShapesFollowEachRadarsPose() {
    SiteWindow& window = openWindow();
    // One person at the site's (4, 4), seen by both radars in their own coordinates.
    const QPointF person(4, 4);
    const QPointF byTurned = kTurned.toRadar(person);
    const QPointF byMirrored = kMirrored.toRadar(person);
    QCOMPARE(byTurned, QPointF(-1, 2)); // it looks along the site's x: its right is the site's -y
    // From (6, 1) the person is at (-2, 3). Looking along y, 3 m are ahead; the radar's right
    // would be the site's +x, giving -2, and the mirror makes that 2.
    QCOMPARE(byMirrored, QPointF(2, 3));
    window.showTargets(0, targets({byTurned}));
    window.showTargets(1, targets({byMirrored}));
    // The corners are in the radar's own coordinates, a metre square that starts one metre ahead
    // of it.
    window.showShape(0, shape(1, 2, {QPointF(0, 1), QPointF(1, 1), QPointF(1, 2), QPointF(0, 2)}));
    for (RadarLayer* layer : {window.planView()->layer(0), window.planView()->layer(1)}) {
        QCOMPARE(layer->peopleInSite().size(), 1);
        QVERIFY(near(layer->peopleInSite().first(), person, 1e-6));
    }
    // Moved and turned, the radar takes its people and areas along as the pose says.
    const SitePose moved{-1.5, 0.25, 135.0, true};
    window.setPose(0, moved);
    // No new record is fed after the pose changes, so the layer must place the last one again. The
    // person is now expected where the new pose puts the old reading, no longer at (4, 4).
    QVERIFY(
        near(window.planView()->layer(0)->peopleInSite().first(), moved.toSite(byTurned), 1e-6));
    const QVector<QPointF> area = window.planView()->layer(0)->shapeInSite(1);
    QCOMPARE(area.size(), 4);
    // The third corner is checked against the third one given, so the order of the corners must
    // survive as well.
    QVERIFY(near(area.at(2), moved.toSite({1, 2}), 1e-6));
    QVERIFY(near(window.planView()->layer(1)->peopleInSite().first(), person, 1e-6));
}

void tst_site_window::draggingTheChosenRadarMovesAndTurnsIt() {
    SiteWindow& window = openWindow();
    window.chooseRadar(1);
    const QPoint ring = viewPointOf({kMirrored.x, kMirrored.y});
    // View pixels grow downwards, so -60 drops the radar higher up on the plan.
    const QPoint dropped = ring + QPoint(150, -60);
    dragOnPlan(ring, dropped);
    const QPointF expected = window.planView()->mapToScene(dropped);
    const SitePose movedPose = window.pose(1);
    // A drag leaves the position rounded to the centimetre, the same step as the field, so the
    // pose and poseX can agree exactly.
    QCOMPARE(movedPose.x, std::round(expected.x() * 100) / 100);
    QCOMPARE(movedPose.y, std::round(expected.y() * 100) / 100);
    // Makes sure the drag did something: its length is about 162 pixels, more than a metre at any
    // scale below that many pixels per metre.
    QVERIFY(QLineF(QPointF(movedPose.x, movedPose.y), QPointF(kMirrored.x, kMirrored.y)).length() >
            1);
    QCOMPARE(window.findChild<QDoubleSpinBox*>("poseX")->value(), movedPose.x);

    // The handle, dragged straight to the left of the ring, turns the radar to look along -x.
    const QPoint centre = viewPointOf({movedPose.x, movedPose.y});
    const QPoint handle =
        (QPointF(centre) + RadarMarker::handleOffset(movedPose.headingDeg)).toPoint();
    // Straight left of the ring is a heading of 180, which may equally come out as -180. That is
    // why the check takes the absolute value twice.
    dragOnPlan(handle, centre - QPoint(70, 0));
    // Within the tenth of a degree that the ring's centre, rounded to a pixel, makes.
    QVERIFY(std::abs(std::abs(window.pose(1).headingDeg) - 180) <= 0.2);
    // Turning by the handle must leave the position alone.
    QCOMPARE(window.pose(1).x, movedPose.x);
    QCOMPARE(window.findChild<QDoubleSpinBox*>("poseHeading")->value(), window.pose(1).headingDeg);

    // Typed values are taken as they are shown: to the centimetre and to a tenth of a degree.
    window.findChild<QDoubleSpinBox*>("poseY")->setValue(-2.345678);
    window.findChild<QDoubleSpinBox*>("poseHeading")->setValue(12.34);
    window.findChild<QCheckBox*>("poseMirror")->setChecked(false);
    // -2.345678 becomes -2.35 at two decimals, and 12.34 becomes 12.3 at one.
    QCOMPARE(window.pose(1).y, -2.35);
    QCOMPARE(window.pose(1).headingDeg, 12.3);
    QCOMPARE(window.pose(1).mirror, false);
    // The other radar stays where it was.
    QCOMPARE(window.pose(0).x, kTurned.x);

    // A heading beyond the field's -180 to 180 is shown as the one it equals, and kept so.
    window.setPose(0, SitePose{1, 1, 270, false});
    window.chooseRadar(0);
    QCOMPARE(window.findChild<QDoubleSpinBox*>("poseHeading")->value(), -90.0);
    // Editing x alone must not bring the old 270 back: the pose then holds the heading that its
    // field shows.
    window.findChild<QDoubleSpinBox*>("poseX")->setValue(2);
    QCOMPARE(window.pose(0).headingDeg, -90.0);
}

void tst_site_window::aMetreOfThePlanIsAMetreOfTheAxes_data() {
    QTest::addColumn<QString>("image");
    QTest::newRow("png") << "plan.png";
    QTest::newRow("jpeg") << "plan.jpg";
    QTest::newRow("svg") << "plan.svg";
}

void tst_site_window::aMetreOfThePlanIsAMetreOfTheAxes() {
    QFETCH(QString, image);
    SiteWindow& window = openWindow(image);
    SitePlanView* plan = window.planView();
    // Works on what is really painted, so the picture, its scaling and its placing are all checked
    // together.
    const QImage shown = plan->viewport()->grab().toImage();
    // The dark pixels around where the square should be, clear of the axes' texts and markers.
    const QRect around = QRect(viewPointOf({0.5, 2.5}), viewPointOf({2.5, 0.5}));
    // Grows to the bounding box of the dark pixels. The plan is white (255) and the square black
    // (0), so the limit of 100 leaves out the lighter greys that resampling makes at the edges.
    QRect square;
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            if (qGray(shown.pixel(x, y)) < 100)
                square |= QRect(x, y, 1, 1);
        }
    }
    // Without a single dark pixel there would be nothing to measure, so this stops the test before
    // the sizes are compared.
    QVERIFY(!square.isEmpty());
    // The square is a metre wide and high, its lower left corner at the site's (1, 1); the axes'
    // pixels per metre and their (1, 1) say the same within a pixel or two of resampling.
    QVERIFY2(std::abs(square.width() - plan->pixelsPerMetre()) <= 2,
             qPrintable(QString("%1 vs %2").arg(square.width()).arg(plan->pixelsPerMetre())));
    QVERIFY(std::abs(square.height() - plan->pixelsPerMetre()) <= 2);
    // QRect's bottom left is the last pixel inside the square, one short of its true lower edge;
    // the tolerance of two covers that as well.
    QVERIFY(QLineF(square.bottomLeft(), viewPointOf({1, 1})).length() <= 2);
    QVERIFY(plan->pixelsPerMetre() > 20); // fitted: the plan fills the view
}

// planCacheBuilds() counts how often the plan's picture is built. The first repaint brings it up
// to date, so that later changes of the count have a known start.
void tst_site_window::thePlanIsDrawnAnewOnlyOnZoomPanOrResize() {
    SiteWindow& window = openWindow();
    SitePlanView* plan = window.planView();
    plan->viewport()->repaint();
    const int builds = plan->planCacheBuilds();
    QVERIFY(builds > 0);
    // repaint() paints at once, where update() could merge several requests into one. All ten
    // reports therefore really reach the screen, and the count must still stand.
    for (int report = 0; report < 10; ++report) {
        window.showTargets(0, targets({QPointF(0.1 * report, 2)}));
        plan->viewport()->repaint();
    }
    QCOMPARE(plan->planCacheBuilds(), builds);
    // An angle delta of 120 is one notch of an ordinary wheel, here a single zoom step.
    QWheelEvent wheel(QPointF(100, 100), QPointF(plan->viewport()->mapToGlobal(QPoint(100, 100))),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(plan->viewport(), &wheel);
    // Waits through the event loop, since the new picture need not be ready when the wheel event
    // returns. One step has to cost one build.
    QTRY_COMPARE_WITH_TIMEOUT(plan->planCacheBuilds(), builds + 1, 5000);
}

// The button is pressed first and then the corners are clicked; the fourth click closes the area
// and queues its frames. No kind is chosen here, so this also checks that areas are drawn by
// default.
void tst_site_window::aDrawnAreaIsWrittenInTheRadarsCoordinates() {
    SiteWindow& window = openWindow();
    window.chooseRadar(1);
    window.findChild<QSpinBox*>("shapeNumber")->setValue(2);
    window.findChild<QSpinBox*>("shapeWidth")->setValue(5);
    window.findChild<QPushButton*>("drawOnPlan")->click();
    const QVector<QPointF> corners{{4, 2}, {5.5, 2}, {5.5, 3.5}, {4, 3.5}};
    QVector<QPoint> expected;
    for (const QPointF& corner : corners) {
        const QPoint click = viewPointOf(corner);
        clickOnPlan(click);
        expected.append(decimetresOf(kMirrored, click));
    }
    // One area gives two frames, its corners and then its width. An entry pairs the radar's index
    // in the site (1) with the frame, which carries that radar's address (7).
    QCOMPARE(links_->queued.size(), 2);
    QCOMPARE(links_->queued.at(0).first, 1);
    QCOMPARE(links_->queued.at(0).second, morvik_Protocol::frame_setArea(7, 2, 2, expected));
    QCOMPARE(links_->queued.at(1).second, morvik_Protocol::frame_setLineWidth(7, 2, 5));
    // The mirrored radar at (6, 1) looking up the site: the corners lie to its right and ahead.
    QCOMPARE(expected.first(), QPoint(20, 10));
    // The button releases itself after a finished shape, so each further shape needs another click
    // on it.
    QVERIFY(!window.findChild<QPushButton*>("drawOnPlan")->isChecked());

    // A line takes two clicks; number 0 holds areas only.
    window.findChild<QSpinBox*>("shapeNumber")->setValue(0);
    QVERIFY(!window.findChild<QWidget*>("drawLine")->isEnabled());
    window.findChild<QSpinBox*>("shapeNumber")->setValue(4);
    window.findChild<QAbstractButton*>("drawLine")->click();
    window.findChild<QPushButton*>("drawOnPlan")->click();
    const QVector<QPoint> ends{viewPointOf({3, 3}), viewPointOf({5, 3})};
    for (const QPoint& end : ends)
        clickOnPlan(end);
    // The line adds two entries to the two of the area. Its frame, the third, has type 1, number 4
    // and just the two ends.
    QCOMPARE(links_->queued.size(), 4);
    QCOMPARE(
        links_->queued.at(2).second,
        morvik_Protocol::frame_setArea(
            7, 1, 4, {decimetresOf(kMirrored, ends.at(0)), decimetresOf(kMirrored, ends.at(1))}));
}

void tst_site_window::theRadarsAnswerDecidesWhatStays() {
    SiteWindow& window = openWindow();
    RadarLayer* layer = window.planView()->layer(0);
    // Draws a metre square under the given number. No radar is chosen first, so the shape goes to
    // radar 0, whose layer is watched here.
    const auto draw = [&](int number) {
        window.findChild<QSpinBox*>("shapeNumber")->setValue(number);
        window.findChild<QPushButton*>("drawOnPlan")->click();
        for (const QPointF& corner : {QPointF(3, 2), QPointF(4, 2), QPointF(4, 3), QPointF(3, 3)})
            clickOnPlan(viewPointOf(corner));
    };
    // The value begins with the code bytes of the command being answered. The same bytes serve for
    // acceptance, refusal and giving up, so only the flag or the method called makes the
    // difference.
    const QByteArray answerValue =
        commandCatalogue::codeBytes(CommandKey::ShapeWrite) + QByteArray(1, '\x02');
    draw(1);
    // Until the answer comes the drawn area is only pending and is not yet among the radar's
    // shapes.
    QVERIFY(layer->hasPending());
    QVERIFY(layer->shapeInSite(1).isEmpty());
    window.showAnswer(0, answerValue, true);
    QVERIFY(!layer->hasPending());
    QCOMPARE(layer->shapeInSite(1).size(), 4);
    // Corners are written in whole decimetres, which can shift one by up to 5 cm each way, about 7
    // cm in all; hence the tolerance of 0.1.
    QVERIFY(near(layer->shapeInSite(1).at(0), QPointF(3, 2), 0.1));
    QCOMPARE(window.radarList()->text(0, SiteRadarList::Areas), QString("1"));

    draw(3);
    window.showAnswer(0, answerValue, false);
    QVERIFY(layer->shapeInSite(3).isEmpty());
    // The number refused before is drawn again, so a refusal must not block the next attempt.
    // Giving up then drops the shape just as a refusal does.
    draw(3);
    window.showGiveUp(0, answerValue);
    QVERIFY(layer->shapeInSite(3).isEmpty());
    QCOMPARE(layer->shapeInSite(1).size(), 4); // the accepted one stays
}

void tst_site_window::aSelfCrossingAreaIsRefusedWithTheEditorsBox() {
    SiteWindow& window = openWindow();
    window.findChild<QPushButton*>("drawOnPlan")->click();
    // A bow tie: the second and third corners swapped.
    for (const QPointF& corner : {QPointF(3, 2), QPointF(4, 3), QPointF(4, 2), QPointF(3, 3)})
        clickOnPlan(viewPointOf(corner));
    // The side from (3, 2) to (4, 3) crosses the one from (4, 2) to (3, 3) at (3.5, 2.5). The area
    // is turned down before anything is queued or left pending.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().kind, MessageBoxes::Kind::Critical);
    QCOMPARE(boxes_.first().text, shapeRules::selfCrossingText());
    QVERIFY(links_->queued.isEmpty());
    QVERIFY(!window.planView()->layer(0)->hasPending());
}

void tst_site_window::savingWritesThePosesAndKeepsTheRest() {
    SiteWindow& window = openWindow();
    QFile original(sitePath_);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Read before the save, as the text that the saved file is held against.
    const QByteArray before = original.readAll();
    original.close();
    window.setPose(1, SitePose{7.25, -3.5, -45.5, false});
    QVERIFY(window.saveSite());
    QVERIFY(boxes_.isEmpty());

    const SiteLoad saved = loadSiteFile(sitePath_);
    QCOMPARE(saved.error, QString());
    QCOMPARE(saved.site.radars.at(1).pose.x, 7.25);
    QCOMPARE(saved.site.radars.at(1).pose.y, -3.5);
    QCOMPARE(saved.site.radars.at(1).pose.headingDeg, -45.5);
    QCOMPARE(saved.site.radars.at(1).pose.mirror, false);
    QCOMPARE(saved.site.radars.at(0).pose.headingDeg, kTurned.headingDeg);
    // Everything up to the changed pose is the file as it was, byte for byte.
    QFile after(sitePath_);
    QVERIFY(after.open(QIODevice::ReadOnly));
    const QByteArray text = after.readAll();
    // The search starts at "aisle", because the first "pose" in the file belongs to the other
    // radar. It works since the name is written ahead of the pose.
    const int secondPose = before.indexOf("\"pose\"", before.indexOf("aisle"));
    QVERIFY(secondPose > 0);
    QCOMPARE(text.left(secondPose), before.left(secondPose));
    // The new numbers may differ in length, so each text is searched for its own closing brace,
    // and all that follows it must match.
    QCOMPARE(text.mid(text.indexOf('}', secondPose)), before.mid(before.indexOf('}', secondPose)));

    // A file that can no longer be written is said so in a box.
    QVERIFY(QFile::remove(sitePath_));
    // The folder is still there, so a save that simply created a new file would succeed. It must
    // fail instead, with one box.
    QVERIFY(!window.saveSite());
    QCOMPARE(boxes_.size(), 1);
}

void tst_site_window::theListShowsEachRadar() {
    SiteWindow& window = openWindow();
    SiteRadarList* list = window.radarList();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->text(1, SiteRadarList::Name), QString("aisle"));
    window.showOnline(1, true);
    QCOMPARE(list->text(1, SiteRadarList::Link), SiteRadarList::tr("在线"));
    QCOMPARE(list->text(0, SiteRadarList::Link), SiteRadarList::tr("离线"));
    // One report with three people: the list shows 3 people at once, and a rate of 1 when the
    // second is over.
    window.showTargets(1, targets({QPointF(0, 2), QPointF(1, 3), QPointF(-1, 4)}));
    window.showShape(1, shape(0, 2, {QPointF(0, 1), QPointF(1, 1), QPointF(1, 2), QPointF(0, 2)}));
    window.showShape(1, shape(1, 1, {QPointF(0, 5), QPointF(2, 5)}));
    window.showShape(1, shape(2, 1, {QPointF(0, 6), QPointF(2, 6)}));
    window.showShape(1, shape(2, 0, {}));
    QCOMPARE(list->text(1, SiteRadarList::People), QString("3"));
    QCOMPARE(list->text(1, SiteRadarList::Areas), QString("1"));
    QCOMPARE(list->text(1, SiteRadarList::Lines), QString("1"));
    // The reports of the second just ended.
    QTRY_COMPARE_WITH_TIMEOUT(list->text(1, SiteRadarList::Rate), QString("1"), 3000);
    // Choosing a row chooses the radar.
    list->setCurrentCell(1, 0);
    QCOMPARE(window.chosenRadar(), 1);
    // The radars that are not chosen are drawn fainter, the chosen one in full.
    QCOMPARE(window.planView()->layer(0)->opacity() < 1, true);
    QCOMPARE(window.planView()->layer(1)->opacity(), 1.0);
}

void tst_site_window::aBadSiteFileIsRefusedWithABoxNamingTheFault() {
    QFile site(writeSite(*dir_, "plan.png"));
    QVERIFY(site.open(QIODevice::ReadWrite));
    // Only the second radar has an address starting with 7 ("aisle"), so the fault is in
    // radars[1], counted from zero.
    const QByteArray bad = site.readAll().replace("\"address\": 7", "\"address\": 70000");
    // The new text is four characters longer. The file is emptied first, so nothing of the old
    // text can remain.
    QVERIFY(site.resize(0) && site.write(bad) == bad.size());
    site.close();
    const QString fault = loadSiteFile(site.fileName()).error;
    QVERIFY(fault.startsWith("radars[1].address"));
    // A null pointer serves for the links because a site that fails to load gives no window to use
    // them.
    QCOMPARE(openSiteWindow(site.fileName(), nullptr), nullptr);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().kind, MessageBoxes::Kind::Critical);
    QVERIFY2(boxes_.first().text.contains(fault), qPrintable(boxes_.first().text));
}

void tst_site_window::theWindowSpeaksTheChosenLanguage() {
    SiteWindow& window = openWindow();
    window.showOnline(0, true);
    // The online state and the line are set before the language changes, so texts already on show
    // must be translated too, not just those made later.
    window.showShape(0, shape(2, 1, {QPointF(0, 5), QPointF(2, 5)}));
    applyLanguage(Language::English);
    // The change reaches the widgets as posted events.
    QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QString("Site view"), 5000);
    QCOMPARE(window.findChild<QAction*>("act_SaveSite")->text(), QString("Save site"));
    QCOMPARE(window.findChild<QPushButton*>("drawOnPlan")->text(), QString("Draw on the plan"));
    QCOMPARE(window.radarList()->horizontalHeaderItem(SiteRadarList::Name)->text(),
             QString("Radar"));
    QCOMPARE(window.radarList()->text(0, SiteRadarList::Link), QString("online"));
    // The radar's name "door" comes from the site file and stays as it is in both languages; only
    // the word for the line changes.
    QCOMPARE(window.planView()->layer(0)->shapeLabel(2), QString("door: line 2  0 / 0"));
    // The language belongs to the application and outlives this window, so it is set back for the
    // tests that follow.
    applyLanguage(Language::Chinese);
    QTRY_COMPARE_WITH_TIMEOUT(window.windowTitle(), QString("站点视图"), 5000);
    QCOMPARE(window.radarList()->text(0, SiteRadarList::Link), QString("在线"));
    QCOMPARE(window.planView()->layer(0)->shapeLabel(2), QString("door: 线2  0 / 0"));
}

// Lets QTest keep a Language in a data column. It has to stand outside any function and before the
// first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Language)

void tst_site_window::theRadarListIsReadableOnALaptopScreen_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("lastHeader");
    QTest::newRow("Chinese") << Language::Chinese << QString("触发线");
    QTest::newRow("English") << Language::English << QString("Lines");
}

void tst_site_window::theRadarListIsReadableOnALaptopScreen() {
    QFETCH(Language, language);
    QFETCH(QString, lastHeader);
    SiteWindow& window = openWindow();
    window.resize(1366, 768);
    applyLanguage(language);
    SiteRadarList* list = window.radarList();
    // Waits until the header has changed its language, because the widths measured below depend on
    // its texts.
    QTRY_COMPARE_WITH_TIMEOUT(list->horizontalHeaderItem(SiteRadarList::Lines)->text(), lastHeader,
                              5000);
    window.showOnline(0, true);
    // Fills the row with figures of one and two digits, so the columns are measured with contents
    // and not empty.
    list->setFigures(0, 20, 32, 6, 5);
    QHeaderView* header = list->horizontalHeader();
    // Every column is shown whole, the last one's right edge inside the list.
    QTRY_VERIFY_WITH_TIMEOUT(header->sectionViewportPosition(SiteRadarList::Lines) +
                                     header->sectionSize(SiteRadarList::Lines) <=
                                 list->viewport()->width(),
                             5000);
    // The two positions agree only while the header is not scrolled sideways, so the last column
    // can't have fitted by pushing the first one out of sight.
    QCOMPARE(header->sectionPosition(SiteRadarList::Name), header->sectionViewportPosition(0));
    applyLanguage(Language::Chinese);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_site_window)
#include "tst_site_window.moc"
