// The cost of the live view, on the real main window under the offscreen platform.
// BM_PlotFrame/N: one target record of N targets, whose tracks are full (90 points), through
// do_plot_radars, then one render of the 800 x 600 chart view into an image.
// BM_PaintBaseline/N: the same tracks and markers drawn straight with QPainter, with the same
// pens and antialiasing, into an image of the same size: the floor of drawing this picture.
// BM_Tick: one display tick with 4 radars of 32 shown tracks each, the packet counters changing
// at every tick.

#include "anlyMorvikData.h"
#include "appTestSupport.h"
#include "colorTable.h"
#include "plot_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kTrackPoints = 90;
constexpr QSize kViewSize(800, 600);

// Target t walks a circle of 3 m around a point of its own, 0.15 m per report.
QPointF walkerAt(int target, int step) {
    const double angle = 0.05 * step + target;
    const QPointF centre(-15 + (target % 8) * 4.2, 5 + (target / 8) * 5.5);
    return centre + 3.0 * QPointF(std::cos(angle), std::sin(angle));
}

TargetRecord reportAt(quint16 address, int targets, int step) {
    TargetRecord record{address, QStringLiteral("2024-05-06 07:08:09.123456"), {}};
    for (int target = 0; target < targets; ++target) {
        const QPointF at = walkerAt(target, step);
        const QPointF velocity = (walkerAt(target, step + 1) - at) * 10;
        record.rows.append({quint16(step), quint8(target), float(velocity.x()), float(velocity.y()),
                            float(at.x()), float(at.y())});
    }
    return record;
}

// The window shown at the size of the measurements; it keeps its run database in a directory of
// its own.
struct ShownWindow {
    ShownWindow()
        : window(std::make_unique<TestWindow>()) {
        window->Plot_View->setFixedSize(kViewSize);
        window->show();
        QApplication::processEvents();
    }

    TemporaryWorkingDirectory directory;
    std::unique_ptr<TestWindow> window;
};

void BM_PlotFrame(benchmark::State& state) {
    const int targets = int(state.range(0));
    ShownWindow shown;
    TestWindow& window = *shown.window;
    if (window.Plot_View->size() != kViewSize) {
        state.SkipWithError("the chart view did not get its size");
        return;
    }
    int step = 0;
    for (; step < kTrackPoints; ++step)
        window.do_plot_radars(reportAt(1, targets, step));
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        window.do_plot_radars(reportAt(1, targets, step++));
        // As a paint of the widget; QGraphicsView::render would draw the scene alone.
        static_cast<QWidget*>(window.Plot_View)->render(&image);
    }
    benchmark::DoNotOptimize(image.bits());
}
BENCHMARK(BM_PlotFrame)->Arg(10)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_PaintBaseline(benchmark::State& state) {
    const int targets = int(state.range(0));
    // The axes' ranges onto a plot area of the view's size less a margin for the axes.
    const QRectF plotArea(60, 20, kViewSize.width() - 80, kViewSize.height() - 80);
    auto toPixel = [&plotArea](const QPointF& value) {
        return QPointF(plotArea.left() + (value.x() + 20) / 40 * plotArea.width(),
                       plotArea.bottom() - value.y() / 31 * plotArea.height());
    };
    QVector<QPolygonF> tracks(targets);
    for (int target = 0; target < targets; ++target) {
        for (int step = 0; step < kTrackPoints; ++step)
            tracks[target] << toPixel(walkerAt(target, step));
    }
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int target = 0; target < targets; ++target) {
            painter.setPen(QPen(QColor(color_list[size_t(target)]), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(tracks[target]);
            painter.setBrush(Qt::white);
            painter.drawEllipse(tracks[target].last(), 9, 9); // marker size 18
        }
    }
    benchmark::DoNotOptimize(image.bits());
}
BENCHMARK(BM_PaintBaseline)->Arg(10)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_Tick(benchmark::State& state) {
    ShownWindow shown;
    TestWindow& window = *shown.window;
    for (quint16 address = 1; address <= 4; ++address)
        window.do_plot_radars(reportAt(address, 32, 0));
    // A refresh time of one day keeps every track shown, the costlier state of a slot.
    window.do_getTarTime({1, QStringLiteral("tar"), 4001});
    processMorvikData* decoder = window.anlyMorvikThread->worker();

    for (auto _ : state) {
        decoder->tarCnt.fetchAndAddRelaxed(1);
        window.do_timer2_out();
    }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Charts and widgets need a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
