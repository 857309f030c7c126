#include "trackLayer.h"

#include "visiblePolyline.h"

#include <QChart>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kPenWidth = 2;
constexpr int kMarkerSize = 18; // the circle's diameter, to the middle of its ring
// A track's points closer than this to the line drawn in their place, in pixels of the device,
// change no pixel of it.
constexpr qreal kVisibleTolerance = 0.5;

// Chart values to pixels of the chart, through the chart's own mapping, reversed axes included.
QTransform valueToPixels(QChart& chart) {
    const QPointF origin = chart.mapToPosition(QPointF(0, 0));
    const QPointF unit = chart.mapToPosition(QPointF(1, 1)) - origin;
    return QTransform(unit.x(), 0, 0, unit.y(), origin.x(), origin.y());
}

// Where the marker image goes so that its circle sits where a scatter series puts its own: the
// series places the circle's pen-widened bounds, not the circle, around the position, which
// moves the circle up and left by half the pen width.
QPointF markerCorner(const QPointF& position, const QPixmap& marker, qreal devicePixelRatio) {
    const QPointF halfImage = QPointF(marker.width(), marker.height()) / (2 * devicePixelRatio);
    return position - halfImage - QPointF(kPenWidth, kPenWidth) / 2;
}

} // namespace

TrackLayer::TrackLayer(QChart* chart)
    : QGraphicsItem(chart)
    , chart_(chart) {
    setAcceptedMouseButtons(Qt::NoButton);
    followPlotArea();
}

TrackLayer::~TrackLayer() = default;

TrackLayer::Track* TrackLayer::addTrack(const QColor& color) {
    tracks_.push_back(std::unique_ptr<Track>(new Track(color)));
    return tracks_.back().get();
}

void TrackLayer::removeTrack(Track* track) {
    const auto owned = std::find_if(tracks_.begin(), tracks_.end(),
                                    [track](const auto& own) { return own.get() == track; });
    if (owned == tracks_.end())
        return;
    tracks_.erase(owned);
    update();
}

void TrackLayer::show(Track* track, const QVector<QPointF>& positions) {
    track->positions_ = positions;
    update();
}

void TrackLayer::clear(Track* track) {
    track->positions_.clear();
    update();
}

void TrackLayer::recolor(Track* track, const QColor& color) {
    if (track->color_ == color)
        return;
    track->color_ = color;
    update();
}

void TrackLayer::followPlotArea() {
    prepareGeometryChange();
    bounds_ = chart_->plotArea();
    update();
}

QRectF TrackLayer::boundingRect() const {
    return bounds_;
}

void TrackLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QTransform toPixels = valueToPixels(*chart_);
    painter->setClipRect(bounds_, Qt::IntersectClip);
    for (const std::unique_ptr<Track>& track : tracks_) {
        if (!track->isEmpty())
            paintTrack(*painter, *track, toPixels);
    }
}

void TrackLayer::paintTrack(QPainter& painter, const Track& track, const QTransform& toPixels) {
    // The marker goes under its own track and over the tracks before it, and only on a position
    // within the plot area.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPointF latest = toPixels.map(track.positions_.last());
    if (bounds_.contains(latest)) {
        const QPixmap& marker = markerImage(track.color_, ratio);
        painter.drawPixmap(markerCorner(latest, marker, ratio), marker);
    }
    pixels_.resize(track.positions_.size());
    std::transform(track.positions_.cbegin(), track.positions_.cend(), pixels_.begin(),
                   [&toPixels](const QPointF& position) { return toPixels.map(position); });
    if (!wholeTracks_)
        morvik::keepVisiblePoints(pixels_, kVisibleTolerance / ratio); // the painter's pixels
    // Separate segments rather than one polyline: the raster engine draws a thick solid line
    // straight, while joining a polyline's segments goes through its general path stroker.
    segments_.clear();
    for (int i = 1; i < pixels_.size(); ++i)
        segments_.append(QLineF(pixels_[i - 1], pixels_[i]));
    painter.setPen(QPen(track.color_, kPenWidth));
    painter.drawLines(segments_);
}

const QPixmap& TrackLayer::markerImage(const QColor& color, qreal devicePixelRatio) {
    if (devicePixelRatio != markerRatio_) {
        markers_.clear();
        markerRatio_ = devicePixelRatio;
    }
    auto found = markers_.find(color.rgba());
    if (found != markers_.end())
        return *found;
    const int side = kMarkerSize + kPenWidth;
    QPixmap image(QSize(side, side) * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, kPenWidth));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(kPenWidth / 2.0, kPenWidth / 2.0, kMarkerSize, kMarkerSize));
    return *markers_.insert(color.rgba(), image);
}
