#pragma once

#include "siteFile.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QTransform>
#include <QVector>

#include <vector>

class RadarLayer;
class RadarMarker;

// The floor plan in site metres (x to the right, y up) with every radar on it: the plan's image
// at its scale under everything, axes in metres along the edges, zoom with the wheel and pan by
// dragging. The chosen radar is moved by dragging its ring and turned by dragging its handle; in
// drawing mode clicks place the corners of an area or the ends of a line.
class SitePlanView : public QGraphicsView {
    Q_OBJECT
public:
    explicit SitePlanView(QWidget* parent = nullptr);

    // Loads the plan's image; the error names the file and the fault.
    QString setPlan(const SitePlan& plan);
    // Adds a radar's marker and layer; their index is the radar's.
    void addRadar(const QString& name, int family, const SitePose& pose);
    void setPose(int radar, const SitePose& pose);
    // The chosen radar is drawn in full, the others dimmed; -1 for none.
    void setChosen(int radar);
    RadarLayer* layer(int radar) const { return layers_.at(radar); }
    // Shows the plan whole (or, without one, every radar) in the view.
    void fitToSite();

    // Clicks from now on place `vertices` points (4 for an area, 2 for a line); 0 ends drawing.
    void startDrawing(int vertices);
    bool isDrawing() const { return verticesWanted_ > 0; }

    double pixelsPerMetre() const { return transform().m11(); }
    // How often the plan's picture has been drawn anew.
    int planCacheBuilds() const { return cacheBuilds_; }

signals:
    void poseDragged(int radar, const SitePose& pose);
    void radarPressed(int radar);
    // The corners or ends just placed, in site coordinates, in the order clicked.
    void shapeDrawn(const QVector<QPointF>& siteVertices);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Drag { None, Pan, Move, Turn };

    void rebuildPlanCache();
    void paintAxes(QPainter* painter) const;
    void paintDrawing(QPainter* painter) const;
    int markerAt(const QPoint& viewPoint) const;
    bool onChosenHandle(const QPoint& viewPoint) const;
    void dragTo(const QPoint& viewPoint);
    QRectF siteBounds() const;

    std::optional<SitePlan> plan_;
    QImage planImage_;
    QPixmap planCache_;
    QTransform cacheTransform_;
    int cacheBuilds_ = 0;

    std::vector<SitePose> poses_;
    QVector<RadarMarker*> markers_;
    QVector<RadarLayer*> layers_;
    int chosen_ = -1;

    Drag drag_ = Drag::None;
    QPoint lastDragPoint_;
    int verticesWanted_ = 0;
    QVector<QPointF> drawnVertices_;
    QPointF cursorSite_;
};
