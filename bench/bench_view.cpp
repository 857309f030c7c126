// The cost of the live view, on the real main window under the offscreen platform.
// BM_PlotFrame/N: one target record of N targets, whose tracks are full (90 points), through
// do_plot_radars and onto the chart, then one render of the 800 x 600 chart view into an image.
// BM_PaintBaseline/N: the same tracks and markers drawn straight with QPainter, with the same
// pens and antialiasing, into an image of the same size: the floor of drawing this picture.
// BM_Tick: one display tick with 4 radars of 32 shown tracks each, the packet counters changing
// at every tick.
// BM_LogEcho: the main window's echo of one 32-row target frame, in hex, into the log of the
// shown parameter dialog, which already holds its 1000 lines.
// BM_LogBaseline: QPlainTextEdit::appendPlainText of the same text into a shown editor with the
// same 1000-block limit and line mode, already full: the floor of keeping such a log.

#include "anlyMorvikData.h"
#include "appTestSupport.h"
#include "colorTable.h"
#include "crc16.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"
#include "myDialogParm.h"
#include "plot_view.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>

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
        window->view().chartView()->setFixedSize(kViewSize);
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
    if (window.view().chartView()->size() != kViewSize) {
        state.SkipWithError("the chart view did not get its size");
        return;
    }
    int step = 0;
    for (; step < kTrackPoints; ++step)
        window.view().do_plot_radars(reportAt(1, targets, step));
    QImage image(kViewSize, QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        window.view().do_plot_radars(reportAt(1, targets, step++));
        window.view().showPendingTargets(); // as the paced repaint does first
        // As a paint of the widget; QGraphicsView::render would draw the scene alone.
        static_cast<QWidget*>(window.view().chartView())->render(&image);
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
        window.view().do_plot_radars(reportAt(address, 32, 0));
    window.view().showPendingTargets();
    // A refresh time of one day keeps every track shown, the costlier state of a slot.
    window.view().do_getTarTime({1, QStringLiteral("tar"), 4001});
    processMorvikData* decoder = window.anlyMorvikThread->worker();

    for (auto _ : state) {
        decoder->tarCnt.fetchAndAddRelaxed(1);
        window.do_timer2_out();
    }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

constexpr int kLogLines = 1000;

// A target report of 32 rows as the radar sends it.
QByteArray targetFrame() {
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint8(0x92) << quint8(0x00) << quint16(7) << quint8(32) << quint8(32);
    for (const TargetRow& row : reportAt(1, 32, 0).rows)
        out << row.id << quint8(0) << quint8(0) << quint8(0) << row.vx << row.vy << row.x << row.y;
    QByteArray frame;
    QDataStream head(&frame, QIODevice::WriteOnly);
    head.setByteOrder(QDataStream::LittleEndian);
    head << quint8(0xFF) << quint8(0xFF) << quint8(0x5A) << quint8(0xA5) << quint16(1)
         << quint16(body.size());
    const quint16 crc = morvik::crc16Modbus(body);
    return frame + body + char(crc & 0xFF) + char(crc >> 8);
}

QString hexText(const QByteArray& frame) {
    return TestWindow::formHex(QString::fromLatin1(frame.toHex().toUpper()));
}

void fill(QPlainTextEdit* log, const QString& line) {
    for (int i = 0; i < kLogLines; ++i)
        log->appendPlainText(line);
}

void BM_LogEcho(benchmark::State& state) {
    ShownWindow shown;
    TestWindow& window = *shown.window;
    morvik_Protocol protocol;
    QSpinBox addressBox;
    auto& registry = globalVarManeger::instance();
    registry.curProtocol = &protocol;
    registry.radarAddressUi = &addressBox;
    auto* action = window.findChild<QAction*>(QStringLiteral("act_SetParm"));
    action->setEnabled(true);
    action->trigger();
    auto* dialog = window.findChild<QmyParmDialog*>();
    const QByteArray frame = targetFrame();
    fill(dialog->log(), hexText(frame));
    QApplication::processEvents();

    for (auto _ : state) {
        protocol.replaceFrameToShow(frame);
        window.showRawdata();
    }
    if (dialog->log()->blockCount() != kLogLines)
        state.SkipWithError("the log does not keep its 1000 lines");
    registry._init();
}
BENCHMARK(BM_LogEcho)->Unit(benchmark::kMicrosecond);

void BM_LogBaseline(benchmark::State& state) {
    QPlainTextEdit log;
    log.setMaximumBlockCount(kLogLines);
    log.setLineWrapMode(QPlainTextEdit::NoWrap);
    log.resize(280, 300);
    log.show();
    const QString line = hexText(targetFrame());
    fill(&log, line);
    QApplication::processEvents();

    for (auto _ : state)
        log.appendPlainText(line);
}
BENCHMARK(BM_LogBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
