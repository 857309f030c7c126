// The track layer paints the picture a chart's own series paint for the same tracks: a line
// series with a 2 px pen and, under it, a scatter series with one 18 px white circle ringed in
// the same pen on the latest position. Both pictures are rendered and compared pixel by pixel.

#include "chartClasses.h"
#include "trackLayer.h"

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

// A chart as the main window sets it up: fixed axes and an empty first series carrying them.
struct ChartView {
    explicit ChartView(bool reversedX) {
        chart->legend()->hide();
        auto* x = new QValueAxis(chart);
        x->setRange(-20, 20);
        x->setReverse(reversedX);
        auto* y = new QValueAxis(chart);
        y->setRange(0, 31);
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

QImage seriesPicture(const Tracks& tracks, bool reversedX) {
    ChartView shown(reversedX);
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

QImage layerPicture(const Tracks& tracks, bool reversedX) {
    ChartView shown(reversedX);
    auto* layer = new TrackLayer(shown.chart);
    QObject::connect(shown.chart, &QChart::plotAreaChanged, shown.chart,
                     [layer] { layer->followPlotArea(); });
    for (int id = 0; id < tracks.size(); ++id)
        layer->show(layer->addTrack(kColours[id]), tracks[id]);
    return shown.picture();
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
    const QImage picture = layerPicture(tracks, reversedX);
    const Comparison result = compare(seriesPicture({}, reversedX), reference, picture);
    QVERIFY(result.ink > 1000); // the tracks are in the picture at all
    // What remains are edges a fraction of a pixel apart: the layer stamps its marker on whole
    // pixels.
    QVERIFY2(
        result.different * 50 < result.ink,
        qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(result.different).arg(result.ink)));
}

QTEST_MAIN(tst_track_layer)
#include "tst_track_layer.moc"
