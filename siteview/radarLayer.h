#pragma once

#include "morvik_records.h"
#include "sitePose.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QHash>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// One radar's people with their tracks and its areas and lines, kept in the radar's own
// coordinates and drawn in the site's through the item's transform, which is the radar's pose:
// moving or turning the radar moves everything it reports at once.
class RadarLayer : public QGraphicsItem {
public:
    // `family`: the radar's colour family (radarColors).
    RadarLayer(const QString& name, int family);

    void setPose(const SitePose& pose);
    // The people reported now; a person no longer reported fades with its track after a second.
    // True when the record begins a report (rather than going on with one split over frames).
    bool showTargets(const TargetRecord& record);
    void showStatistics(const StaticsRecord& record);
    // An area or line as the radar holds it (type 0: the number holds nothing).
    void showShape(const AreaLineRecord& record);
    // A shape written to the radar and not yet answered, drawn dashed over what the radar holds.
    void setPending(int number, int type, const QVector<QPointF>& radarPoints);
    // The radar's answer: an accepted shape becomes the radar's, a refused one is dropped.
    void settlePending(bool accepted);
    bool hasPending() const { return pending_.has_value(); }

    // What is drawn, in site coordinates: every person shown, and those of the latest report.
    QVector<QPointF> peopleInSite() const;
    QVector<QPointF> reportedInSite() const;
    QVector<QPointF> shapeInSite(int number) const;
    int peopleCount() const;
    int areaCount() const;
    int lineCount() const;
    // "name: 区域N  count" and the like, by number.
    QString shapeLabel(int number) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Person {
        QVector<QPointF> track; // oldest first, the last is where the person is
        qint64 seenMs = 0;
        int stream = -1; // the stream number of the report that saw the person last
    };
    struct Shape {
        int type = 0; // 1 line, 2 area
        QVector<QPointF> points;
        quint32 countIn = 0;
        quint32 countOut = 0;
    };
    struct Pending {
        int number = 0;
        Shape shape;
    };

    bool isCurrent(const Person& person) const;
    // Where the chosen people are, in site coordinates.
    QVector<QPointF> placesOf(const std::function<bool(const Person&)>& chosen) const;
    void paintShape(QPainter* painter, const QTransform& toDevice, int number, const Shape& shape,
                    bool pending) const;
    void paintPerson(QPainter* painter, const QTransform& toDevice, int id, const Person& person);
    const QPixmap& markerPicture(int id, const QColor& colour, qreal ratio);

    QString name_;
    int family_;
    QElapsedTimer clock_;
    QHash<int, Person> people_;
    int latestStream_ = -1; // none: the latest report saw nobody
    QMap<int, Shape> shapes_;
    std::optional<Pending> pending_;
    QHash<int, QPixmap> markerPictures_; // by person identifier
};
