// The track layer, drawing every position, paints the picture a chart's own series paint for the
// same tracks: a line series with a 2 px pen and, under it, a scatter series with one 18 px white
// circle ringed in the same pen on the latest position. Both pictures are rendered and compared
// pixel by pixel. Drawn as the console draws them, through only the points that change the
// pixels, the tracks lie within a pixel of the series' line through every position.

#include "chartClasses.h"
#include "trackLayer.h"
#include "visiblePolyline.h"

#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

using Points = QVector<QPointF>;
using Tracks = QVector<Points>;

const QColor kColours[] = {QColor(255, 0, 0), QColor(0, 128, 255), QColor(0, 160, 0)};
constexpr QSize kViewSize(600, 400);
constexpr int kPenWidth = 2;
constexpr int kMarkerSize = 18;

// The main window's axes: x from -20 to 20 m, y from 0 to 31 m.
const QRectF kStartRanges(QPointF(-20, 0), QPointF(20, 31));

// A chart as the main window sets it up: fixed axes and an empty first series carrying them.
struct ChartView {
    explicit ChartView(bool reversedX, const QRectF& ranges = kStartRanges) {
        chart->legend()->hide();
        auto* x = new QValueAxis(chart);
        x->setRange(ranges.left(), ranges.right());
        x->setReverse(reversedX);
        auto* y = new QValueAxis(chart);
        y->setRange(ranges.top(), ranges.bottom());
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        add(new QScatterSeries);
        view.setRenderHint(QPainter::Antialiasing);
        view.setFixedSize(kViewSize);
    }

    void add(QXYSeries* series) {
        chart->addSeries(series);
        for (auto* axis : chart->axes())
            series->attachAxis(axis);
    }

    QImage picture() {
        view.show();
        QTest::qWait(0);
        QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        static_cast<QWidget&>(view).render(&image);
        return image;
    }

    QChart* chart = new QChart;
    QChartView view{chart};
};

QImage seriesPicture(const Tracks& tracks, bool reversedX, const QRectF& ranges = kStartRanges) {
    ChartView shown(reversedX, ranges);
    for (int id = 0; id < tracks.size(); ++id) {
        const QPen pen(kColours[id], kPenWidth);
        auto* marker = new QScatterSeries;
        marker->setPen(pen);
        marker->setBrush(Qt::white);
        marker->setMarkerSize(kMarkerSize);
        marker->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        marker->append(tracks[id].last());
        shown.add(marker);
        auto* track = new QLineSeries;
        track->setPen(pen);
        track->replace(tracks[id]);
        shown.add(track);
    }
    return shown.picture();
}

enum class Drawn { Visible, Whole };

QImage layerPicture(const Tracks& tracks, bool reversedX, Drawn drawn,
                    const QRectF& ranges = kStartRanges) {
    ChartView shown(reversedX, ranges);
    auto* layer = new TrackLayer(shown.chart);
    layer->setZValue(998); // over the grid, as in the main window
    layer->setWholeTracks(drawn == Drawn::Whole);
    QObject::connect(shown.chart, &QChart::plotAreaChanged, shown.chart,
                     [layer] { layer->followPlotArea(); });
    for (int id = 0; id < tracks.size(); ++id)
        layer->show(layer->addTrack(kColours[id]), tracks[id]);
    return shown.picture();
}

// How many of the tracks' points the layer draws through with the axes at `ranges`.
int pointsDrawn(const Tracks& tracks, const QRectF& ranges) {
    ChartView shown(false, ranges);
    shown.picture(); // lays the chart out
    int drawn = 0;
    for (const Points& track : tracks) {
        Points pixels;
        for (const QPointF& position : track)
            pixels << shown.chart->mapToPosition(position);
        morvik::keepVisiblePoints(pixels, 0.5);
        drawn += pixels.size();
    }
    return drawn;
}

// A walk of `steps` reports `stride` metres apart from `start`, turning by `turn` radians at each.
Points walk(const QPointF& start, qreal heading, qreal stride, qreal turn, int steps) {
    Points points{start};
    for (int step = 1; step < steps; ++step) {
        heading += turn;
        points << points.last() + stride * QPointF(std::cos(heading), std::sin(heading));
    }
    return points;
}

// Someone standing at `spot`: positions scattered within `spread` metres of it.
Points standing(const QPointF& spot, qreal spread, int steps) {
    Points points;
    for (int step = 0; step < steps; ++step)
        points << spot + spread * QPointF(std::sin(step * 2.3), std::cos(step * 3.7));
    return points;
}

int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Whether the pixel (x, y) of `image` has a counterpart in `other` at most one pixel away: the
// two pictures may place an antialiased edge differently by a fraction of a pixel.
bool hasCounterpart(const QImage& image, const QImage& other, int x, int y) {
    constexpr int kAntialiasingStep = 64;
    const QRgb colour = image.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint near(x + dx, y + dy);
            if (other.rect().contains(near) &&
                channelDifference(colour, other.pixel(near)) <= kAntialiasingStep)
                return true;
        }
    }
    return false;
}

struct Comparison {
    int ink = 0;       // pixels the tracks change in the reference
    int different = 0; // pixels of either picture without a counterpart in the other
};

// The pixels a picture's tracks cover by more than half: as far as a person can tell, the
// tracks' shape.
QVector<QPoint> inkedPixels(const QImage& empty, const QImage& picture) {
    constexpr int kHalfCovered = 128;
    QVector<QPoint> inked;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (channelDifference(picture.pixel(x, y), empty.pixel(x, y)) >= kHalfCovered)
                inked << QPoint(x, y);
        }
    }
    return inked;
}

// How many inked pixels of either picture have no inked pixel of the other within one pixel.
int inkFartherThanAPixel(const QImage& empty, const QImage& a, const QImage& b) {
    const QVector<QPoint> inkedA = inkedPixels(empty, a);
    const QVector<QPoint> inkedB = inkedPixels(empty, b);
    const auto mask = [&empty](const QVector<QPoint>& inked) {
        QImage marked(empty.size(), QImage::Format_Mono);
        marked.fill(0);
        for (const QPoint& pixel : inked)
            marked.setPixel(pixel, 1);
        return marked;
    };
    const auto hasInkNear = [](const QImage& marked, const QPoint& pixel) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint near = pixel + QPoint(dx, dy);
                if (marked.rect().contains(near) && marked.pixelIndex(near) == 1)
                    return true;
            }
        }
        return false;
    };
    const QImage markedA = mask(inkedA);
    const QImage markedB = mask(inkedB);
    const auto unmatched = [&hasInkNear](const QVector<QPoint>& inked, const QImage& other) {
        return int(std::count_if(inked.cbegin(), inked.cend(),
                                 [&](const QPoint& pixel) { return !hasInkNear(other, pixel); }));
    };
    return unmatched(inkedA, markedB) + unmatched(inkedB, markedA);
}

Comparison compare(const QImage& empty, const QImage& reference, const QImage& picture) {
    Comparison result;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            result.ink += reference.pixel(x, y) != empty.pixel(x, y);
            result.different += !hasCounterpart(reference, picture, x, y) ||
                                !hasCounterpart(picture, reference, x, y);
        }
    }
    return result;
}

} // namespace

class tst_track_layer : public QObject {
    Q_OBJECT
private slots:
    void paintsWhatTheSeriesPaint_data();
    void paintsWhatTheSeriesPaint();
    void drawsWithinAPixelOfTheWholeTrack_data();
    void drawsWithinAPixelOfTheWholeTrack();
};

void tst_track_layer::paintsWhatTheSeriesPaint_data() {
    QTest::addColumn<Tracks>("tracks");
    QTest::addColumn<bool>("reversedX");
    Points circle;
    for (int step = 0; step < 90; ++step)
        circle << QPointF(-8 + 5 * std::cos(step * 0.07), 12 + 5 * std::sin(step * 0.07));
    const Points crossing{{-15, 3}, {-5, 8}, {0, 20}, {-6, 21}};
    const Points pastTheEdge{{10, 25}, {15, 28}, {19, 30}, {25, 33}};
    const Points nearTheEdge{{5, 2}, {12, 1.5}, {19.6, 0.4}};
    const Points standingStill{{3, 15}, {3, 15}, {3, 15}};
    QTest::newRow("a long track crossed by another") << Tracks{circle, crossing} << false;
    QTest::newRow("leaving the plot area, ending at its edge, standing still")
        << Tracks{pastTheEdge, nearTheEdge, standingStill} << false;
    QTest::newRow("x axis reversed") << Tracks{circle, crossing, nearTheEdge} << true;
}

void tst_track_layer::paintsWhatTheSeriesPaint() {
    QFETCH(Tracks, tracks);
    QFETCH(bool, reversedX);
    const QImage reference = seriesPicture(tracks, reversedX);
    const QImage picture = layerPicture(tracks, reversedX, Drawn::Whole);
    const Comparison result = compare(seriesPicture({}, reversedX), reference, picture);
    QVERIFY(result.ink > 1000); // the tracks are in the picture at all
    // What remains are edges a fraction of a pixel apart: the layer stamps its marker on whole
    // pixels.
    QVERIFY2(
        result.different * 50 < result.ink,
        qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(result.different).arg(result.ink)));
}

void tst_track_layer::drawsWithinAPixelOfTheWholeTrack_data() {
    QTest::addColumn<Tracks>("tracks");
    QTest::addColumn<QRectF>("ranges");
    // Of the tracks' points, the layer draws through at most this many.
    QTest::addColumn<int>("mostPointsDrawn");
    // Reports 50 ms apart of people walking at 1.2 m/s, 90 reports a track.
    const Points straight = walk({-15, 3}, 0.6, 0.06, 0, 90);
    const Points wandering = walk({8, 20}, 2.0, 0.06, 0.01, 90);
    const Points uTurn = walk({-5, 10}, 0, 0.06, M_PI / 30, 90);
    const Points zigzag = [] {
        Points points;
        for (int step = 0; step < 90; ++step)
            points << QPointF(-10 + step * 0.1,
                              15 + (step % 6 < 3 ? step % 6 : 6 - step % 6) * 0.4);
        return points;
    }();
    const Points shuffling = standing({2, 8}, 0.03, 90);
    const Points swaying = standing({-3, 25}, 0.15, 90);
    QTest::newRow("straight walks") << Tracks{straight, wandering} << kStartRanges << 12;
    QTest::newRow("tight turns") << Tracks{uTurn, zigzag} << kStartRanges << 60;
    // The shuffling moves less than half a pixel; the swaying, two pixels, shows at each step.
    QTest::newRow("standing people") << Tracks{shuffling, swaying} << kStartRanges << 170;
    QTest::newRow("zoomed in on a turn and someone swaying")
        << Tracks{uTurn, walk({-4, 10.5}, 1, 0.06, 0.05, 90), swaying}
        << QRectF(QPointF(-5.5, 9), QPointF(-1.5, 12)) << 3 * 90; // nearly every point shows
}

void tst_track_layer::drawsWithinAPixelOfTheWholeTrack() {
    QFETCH(Tracks, tracks);
    QFETCH(QRectF, ranges);
    QFETCH(int, mostPointsDrawn);
    const QImage whole = seriesPicture(tracks, false, ranges);
    const QImage visible = layerPicture(tracks, false, Drawn::Visible, ranges);
    const QImage empty = seriesPicture({}, false, ranges);
    QVERIFY(inkedPixels(empty, whole).size() > 100); // the tracks are in the picture at all
    QCOMPARE(inkFartherThanAPixel(empty, whole, visible), 0);
    const int drawn = pointsDrawn(tracks, ranges);
    QVERIFY2(drawn <= mostPointsDrawn, qPrintable(QStringLiteral("%1 points drawn").arg(drawn)));
}

QTEST_MAIN(tst_track_layer)
#include "tst_track_layer.moc"
