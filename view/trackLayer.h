#pragma once

#include "chartClasses.h"

#include <QColor>
#include <QGraphicsItem>
#include <QHash>
#include <QPixmap>
#include <QPointF>
#include <QVector>

#include <memory>
#include <vector>

// The targets' tracks and markers, painted by one item of the chart.
//
// A chart series rebuilds its whole geometry at every change, outline for hit testing included,
// and paints each of its markers as an item of its own. A people-counting view changes every
// track at every repaint, so this layer keeps the positions in chart values, maps them only when
// it paints and stamps a marker drawn once per colour: the same picture (a 2 px line through the
// positions, an 18 px white circle ringed in the track's colour on the latest one, both within
// the plot area) for a fraction of the work. Each track is drawn through the points that change
// what the pixel grid shows of it, reduced anew at every paint, so with the axes as they are:
// the line drawn lies within half a pixel of the whole one. It takes no mouse buttons: drawing
// on the chart goes on under it.
class TrackLayer : public QGraphicsItem {
public:
    // One target's track: the positions shown, oldest first; the latest carries the marker.
    class Track {
    public:
        const QVector<QPointF>& positions() const { return positions_; }
        bool isEmpty() const { return positions_.isEmpty(); }
        const QColor& color() const { return color_; }

    private:
        friend class TrackLayer;
        explicit Track(const QColor& color)
            : color_(color) {}

        QColor color_;
        QVector<QPointF> positions_;
    };

    // Becomes a child of the chart; its z value, which the chart's owner sets, decides what it
    // covers.
    explicit TrackLayer(QChart* chart);
    ~TrackLayer() override;

    // A new, empty track painted over the tracks added before it; the layer owns it.
    Track* addTrack(const QColor& color);
    // Deletes a track of this layer.
    void removeTrack(Track* track);
    int trackCount() const { return int(tracks_.size()); }
    void show(Track* track, const QVector<QPointF>& positions);
    void clear(Track* track);
    void recolor(Track* track, const QColor& color);

    // To be called whenever the chart's plot area or its axes change.
    void followPlotArea();
    // Draws every position of each track (true) instead of the points the pixels show (false,
    // the default): the drawing to compare with.
    void setWholeTracks(bool whole) { wholeTracks_ = whole; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintTrack(QPainter& painter, const Track& track, const QTransform& toPixels);
    const QPixmap& markerImage(const QColor& color, qreal devicePixelRatio);

    QChart* chart_;
    QRectF bounds_;
    std::vector<std::unique_ptr<Track>> tracks_;
    QHash<QRgb, QPixmap> markers_; // by colour, drawn at markerRatio_
    qreal markerRatio_ = 0;
    bool wholeTracks_ = false;
    QVector<QPointF> pixels_;  // reused by every paint
    QVector<QLineF> segments_; // reused by every paint
};
