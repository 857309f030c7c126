/*
 * Draws one radar in the site's scene: its people with their tracks, its areas and lines, and a
 * shape still waiting for the radar's answer. Everything is stored in the radar's own metres, and
 * the item's transform, set from the pose, carries it into the site. The show methods change the
 * stored state and ask for a repaint; paint() maps the points to pixels. People expire by the
 * clock but are erased only at the next target report, so the readers filter with isCurrent().
 */
#include "radarLayer.h"

#include "radarColors.h"
#include "visiblePolyline.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kTrackPoints = 90;
// As long as the single-radar view keeps a track after its last report at its default pace.
constexpr qint64 kHoldMs = 1025;
constexpr double kMarkerRadius = 9;
// 2 * 9 + 4 = 22 pixels: the ring with its pen of 2 takes 20, which leaves one pixel free on each
// side.
constexpr int kMarkerExtent = 2 * kMarkerRadius + 4; // the ring and its pen
constexpr double kTrackTolerancePixels = 0.5;
constexpr int kTypeLine = 1;
constexpr int kTypeArea = 2;
// Every point a radar can report or hold: its signed 16 bits of decimetres.
constexpr double kReach = 3277;

// The images of the origin and of the two unit points give the whole matrix. With the radar at
// (10, 20), heading 0 and no mirror, x becomes (0, -1) and y (1, 0), so the radar's point (2, 5)
// lands at (15, 18).
QTransform poseTransform(const SitePose& pose) {
    const QPointF origin = pose.toSite({0, 0});
    const QPointF x = pose.toSite({1, 0}) - origin;
    const QPointF y = pose.toSite({0, 1}) - origin;
    return QTransform(x.x(), x.y(), y.x(), y.y(), origin.x(), origin.y());
}

QVector<QPointF> outline(const QVector<QPointF>& points, int type) {
    QVector<QPointF> line = points;
    // A polyline does not close itself: four corners become five points, so that the fourth side
    // is drawn too.
    if (type == kTypeArea && !line.isEmpty())
        line.append(line.first());
    return line;
}

} // namespace

RadarLayer::RadarLayer(const QString& name, int family)
    : name_(name)
    , family_(family) {
    clock_.start();
}

void RadarLayer::setPose(const SitePose& pose) {
    setTransform(poseTransform(pose));
}

bool RadarLayer::showTargets(const TargetRecord& record) {
    const qint64 now = clock_.elapsed();
    // A report split over several frames comes as records of one stream number.
    const int stream = record.rows.isEmpty() ? -1 : record.rows.first().streamNum;
    // Streams 7, 7, 8 after a 6 give true, false, true. An empty record counts as -1 and is new
    // each time; it also makes the next record with rows new, even one that repeats the earlier
    // number.
    const bool newReport = stream < 0 || stream != latestStream_;
    latestStream_ = stream;
    for (const TargetRow& row : record.rows) {
        Person& person = people_[row.id];
        // Tested before seenMs is renewed below, or an expired person would look current and the
        // new track would join the old one. A person just created has an empty track and so is not
        // current either.
        if (!isCurrent(person))
            person.track.clear(); // a person seen again starts a new track
        person.track.append(QPointF(row.x, row.y));
        if (person.track.size() > kTrackPoints)
            person.track.removeFirst();
        person.seenMs = now;
        person.stream = row.streamNum;
    }
    // People missing from this report stay until their hold time is over, also when the report is
    // of nobody.
    for (auto it = people_.begin(); it != people_.end();)
        it = isCurrent(*it) ? std::next(it) : people_.erase(it);
    update();
    return newReport;
}

void RadarLayer::showStatistics(const StaticsRecord& record) {
    for (const StaticsRow& row : record.rows) {
        const auto shape = shapes_.find(row.id);
        // Counts of a shape not yet known are dropped; they show from the first statistics after
        // the shape has arrived.
        if (shape == shapes_.end())
            continue;
        shape->countIn = row.cntIn;
        shape->countOut = row.cntOut;
    }
    update();
}

void RadarLayer::showShape(const AreaLineRecord& record) {
    if (record.type != kTypeLine && record.type != kTypeArea) {
        shapes_.remove(record.number);
    } else {
        // An existing entry is reused, so its counts survive when the radar reports the shape
        // again.
        Shape& shape = shapes_[record.number];
        shape.type = record.type;
        // The record must hold at least this many points; those beyond are ignored.
        const int vertices = record.type == kTypeArea ? 4 : 2;
        shape.points = QVector<QPointF>(record.points.cbegin(), record.points.cbegin() + vertices);
    }
    update();
}

void RadarLayer::setPending(int number, int type, const QVector<QPointF>& radarPoints) {
    // There is one pending shape at a time, and a further call replaces it. The confirmed shape of
    // that number stays in shapes_ and is drawn as well until the answer comes.
    pending_ = Pending{number, Shape{type, radarPoints, 0, 0}};
    update();
}

void RadarLayer::settlePending(bool accepted) {
    if (!pending_)
        return;
    // When refused, shapes_ is left alone and the old shape remains with its counts.
    if (accepted) {
        // Counting starts anew on the radar's new shape.
        shapes_[pending_->number] = pending_->shape;
    }
    pending_.reset();
    update();
}

QVector<QPointF> RadarLayer::peopleInSite() const {
    return placesOf([this](const Person& person) { return isCurrent(person); });
}

QVector<QPointF> RadarLayer::reportedInSite() const {
    // Leaves out people who are merely held: someone last seen in stream 7 is missing here once
    // stream 8 has come, yet stays in peopleInSite() until the hold time ends.
    return placesOf([this](const Person& person) {
        return isCurrent(person) && person.stream == latestStream_;
    });
}

QVector<QPointF> RadarLayer::placesOf(const std::function<bool(const Person&)>& chosen) const {
    QVector<QPointF> points;
    const QTransform toSite = sceneTransform();
    for (const Person& person : people_) {
        // `chosen` must refuse a person without a track, as isCurrent() does, because last() needs
        // a point.
        if (chosen(person))
            points.append(toSite.map(person.track.last()));
    }
    return points;
}

QVector<QPointF> RadarLayer::shapeInSite(int number) const {
    const auto shape = shapes_.constFind(number);
    return shape == shapes_.cend() ? QVector<QPointF>() : sceneTransform().map(shape->points);
}

int RadarLayer::peopleCount() const {
    return int(std::count_if(people_.cbegin(), people_.cend(),
                             [this](const Person& person) { return isCurrent(person); }));
}

int RadarLayer::areaCount() const {
    return int(std::count_if(shapes_.cbegin(), shapes_.cend(),
                             [](const Shape& shape) { return shape.type == kTypeArea; }));
}

int RadarLayer::lineCount() const {
    // Whatever is not an area counts as a line, so setPending() must be given one of the two
    // types.
    return int(shapes_.size()) - areaCount();
}

QString RadarLayer::shapeLabel(int number) const {
    const auto shape = shapes_.constFind(number);
    if (shape == shapes_.cend())
        return {};
    if (shape->type == kTypeLine)
        return QCoreApplication::translate("SiteWindow", "%1: 线%2  %3 / %4")
            .arg(name_)
            .arg(number)
            .arg(shape->countIn)
            .arg(shape->countOut);
    return QCoreApplication::translate("SiteWindow", "%1: 区域%2  %3")
        .arg(name_)
        .arg(number)
        .arg(shape->countIn);
}

bool RadarLayer::isCurrent(const Person& person) const {
    // The limit itself is excluded: a person seen at 2000 ms is current at 3024 and no longer at
    // 3025.
    return !person.track.isEmpty() && clock_.elapsed() - person.seenMs < kHoldMs;
}

QRectF RadarLayer::boundingRect() const {
    // Fixed and larger than any reportable point (32768 decimetres are 3276.8 m), so new points
    // never change the item's geometry.
    return QRectF(-kReach, -kReach, 2 * kReach, 2 * kReach);
}

void RadarLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Lines, rings and texts keep their size in pixels whatever the zoom: they are drawn in the
    // view's pixels at the points the radar's coordinates map to.
    const QTransform toDevice = painter->worldTransform();
    painter->save();
    // The transform was read before this reset; from here on one unit is one pixel of the view.
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing);
    for (auto shape = shapes_.cbegin(); shape != shapes_.cend(); ++shape)
        paintShape(painter, toDevice, shape.key(), *shape, false);
    if (pending_)
        paintShape(painter, toDevice, pending_->number, pending_->shape, true);
    for (auto person = people_.cbegin(); person != people_.cend(); ++person) {
        if (isCurrent(*person))
            paintPerson(painter, toDevice, person.key(), *person);
    }
    painter->restore();
}

void RadarLayer::paintShape(QPainter* painter, const QTransform& toDevice, int number,
                            const Shape& shape, bool pending) const {
    QPen pen(pending ? QColor(Qt::black) : radarFamilyColor(family_), pending ? 2 : 1.5,
             pending ? Qt::DashLine : Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QPolygonF line = toDevice.map(QPolygonF(outline(shape.points, shape.type)));
    painter->drawPolyline(line);
    // shapeLabel() looks in shapes_, where a pending shape is not yet entered, so only confirmed
    // shapes get a text.
    if (!pending && !line.isEmpty())
        painter->drawText(line.first() + QPointF(4, -4), shapeLabel(number));
}

void RadarLayer::paintPerson(QPainter* painter, const QTransform& toDevice, int id,
                             const Person& person) {
    const QColor colour = trackColor(family_, id);
    painter->setPen(QPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    // A mapped copy: thinning it for drawing leaves the stored track whole.
    QPolygonF track = toDevice.map(QPolygonF(person.track));
    // Of a long track only the points that change its pixels are drawn.
    morvik::keepVisiblePoints(track, kTrackTolerancePixels);
    painter->drawPolyline(track);
    const QPixmap& marker = markerPicture(id, colour, painter->device()->devicePixelRatioF());
    // Half the extent, 11 pixels, is taken off so that the ring's centre lies on the latest
    // position.
    painter->drawPixmap(track.last() - QPointF(kMarkerExtent, kMarkerExtent) / 2, marker);
}

const QPixmap& RadarLayer::markerPicture(int id, const QColor& colour, qreal ratio) {
    // A ring with a number, drawn smooth, costs far more than copying its picture: each
    // person's is drawn once and copied at every repaint.
    QPixmap& picture = markerPictures_[id];
    // A picture is reused only at the same pixel ratio, so moving to a screen with another one
    // draws it anew.
    if (!picture.isNull() && picture.devicePixelRatio() == ratio)
        return picture;
    // At a ratio of 1.5 the picture has 33 pixels a side. With the ratio set before the painter is
    // opened, the drawing below still counts in 22 units.
    picture = QPixmap(QSize(kMarkerExtent, kMarkerExtent) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::white);
    const QPointF centre(kMarkerExtent / 2.0, kMarkerExtent / 2.0);
    painter.drawEllipse(centre, kMarkerRadius, kMarkerRadius);
    painter.drawText(QRectF(0, 0, kMarkerExtent, kMarkerExtent), Qt::AlignCenter,
                     QString::number(id));
    return picture;
}
