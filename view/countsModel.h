#pragma once

#include "morvik_records.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

// The counts of every area and line that has reported, over the last ten minutes: what the counts
// panel plots, kept apart from any widget. An area gives one series, its count; a line two, its
// anticlockwise and its clockwise crossings. A point is the time of the statistics report (ms
// since the epoch, from the report's local time) and the count it gave. Points older than the
// window before the newest report are dropped, and a series left without points goes with them,
// so the memory stays bounded however long the console runs.
class CountsModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kWindowMs = 10 * 60 * 1000;

    enum class Direction { In, Out }; // an area's count is In; a line's 逆时针 In, 顺时针 Out
    struct Key {
        quint16 address = 0;
        quint8 type = 0; // 1 trigger line, 2 area
        quint8 id = 0;
        Direction direction = Direction::In;

        bool operator<(const Key& other) const;
        bool operator==(const Key& other) const;
    };
    struct Series {
        Key key;
        QVector<QPointF> points; // oldest first
        quint64 revision = 0;    // changes with every change of the points
        // The times of the points that begin a new piece of line: the first after a gap in the
        // reports, across which no line is drawn.
        QVector<qreal> breaks;
        bool breakBeforeNext = false;
    };
    // The points of a series in pieces, split at its breaks.
    static QVector<QVector<QPointF>> piecesOf(const Series& series);

    explicit CountsModel(QObject* parent = nullptr);

    // Ordered by radar address, number, type and direction.
    const QVector<Series>& series() const { return series_; }
    // "区域0", "线1 逆时针", "线1 顺时针"; led by "雷达N " while more than one radar has series.
    QString name(const Key& key) const;
    // The time of the newest point, or -1 without any.
    qint64 newestMs() const { return newestMs_; }
    // The points of all series together.
    int pointCount() const;
    // The highest count of all points, 0 without any.
    quint32 highestCount() const;

public slots:
    // Adds the rows of one statistics record; rows of an unknown type are left out.
    void add(const StaticsRecord& record);
    void clear();
    // The reports stop for a while (setting mode, a closed link): the next point of every series
    // begins a new piece of line, so that the gap does not look like counting.
    void breakLines();

signals:
    // After every change of the series or of their points.
    void changed();

private:
    Series& seriesFor(const Key& key);
    void append(const Key& key, QPointF point);
    void dropPointsBefore(qint64 cutoffMs);
    int addressCount() const;

    QVector<Series> series_;
    qint64 newestMs_ = -1;
};
