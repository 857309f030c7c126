/*
 * Draws one CountPlot as an SVG picture of step lines over a grid. countsPlotSvg() picks the
 * series, one for an area and two for a line, and finds their lowest and highest count. From these
 * and the time range it builds an Axes, which fixes the scale once; grid, marks and step lines all
 * place themselves through its x() and y(), so they agree with each other.
 */
#include "countsPlot.h"

#include "axisTicks.h"
#include "colorValues.h"
#include "reportTexts.h"
#include "runReport.h"
#include "runTime.h"
#include "svgText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The margins leave a plot field of 720 - 56 - 16 = 648 by 240 - 28 - 36 = 176; labels and the
// legend go into the margins.
constexpr double kWidth = 720;
constexpr double kHeight = 240;
constexpr double kLeft = 56;
constexpr double kRight = 16;
constexpr double kTop = 28;
constexpr double kBottom = 36;
constexpr int kMostTimeTicks = 8;
constexpr int kMostCountTicks = 6;
constexpr qint64 kMsPerDay = 86400000;
// A line's two directions in colours of the console's table, apart from each other.
constexpr quint32 kAnticlockwise = colorValues[2];
constexpr quint32 kClockwise = colorValues[31];

// Points into the CountPlot without copying, so that plot must outlive the series.
struct Series {
    const QVector<CountPoint>* points;
    QString name;
    quint32 colour;
};

class Axes {
public:
    // Members are initialised in the order of their declaration: countStep must stay before
    // bottomCount, and both before topCount. Counts from 0 to 23 give a step of 5 and an axis from
    // 0 to 25. When all counts are 0, the step is 1 and the axis runs from 0 to 1. That and the
    // minimum of 1000 ms keep x() and y() from dividing by zero.
    Axes(qint64 firstMs, qint64 lastMs, qint64 lowest, qint64 highest)
        : firstMs(firstMs)
        , lastMs(std::max(lastMs, firstMs + 1000))
        , countStep(std::max(1.0, axisTicks::niceStep(double(highest - lowest), kMostCountTicks)))
        , bottomCount(std::floor(double(lowest) / countStep) * countStep)
        , topCount(std::max(bottomCount + countStep,
                            std::ceil(double(highest) / countStep) * countStep)) {}

    double x(qint64 ms) const {
        return kLeft + double(ms - firstMs) / double(lastMs - firstMs) * (kWidth - kLeft - kRight);
    }
    // SVG's y grows downwards, so a higher count gives a smaller y: bottomCount lies at 204 and
    // topCount at 28.
    double y(double count) const {
        return kHeight - kBottom -
               (count - bottomCount) / (topCount - bottomCount) * (kHeight - kTop - kBottom);
    }
    QString grid() const;
    QString mark(qint64 ms, const QString& cssClass, const QString& label) const;

private:
    const qint64 firstMs;
    const qint64 lastMs;
    const double countStep;
    const double bottomCount;
    const double topCount;
};

QString Axes::grid() const {
    QString svg;
    const qint64 step = axisTicks::timeStep(lastMs - firstMs, kMostTimeTicks);
    // Within a day the clock alone tells the time; beyond it, the date as well.
    const QString format =
        lastMs - firstMs < kMsPerDay && step < kMsPerDay
            ? (step < 60000 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"))
            : QStringLiteral("MM-dd hh:mm");
    // Lines stand at multiples of the step, not at equal parts of the range, so the first may lie
    // to the right of the axis.
    for (const qint64 ms : axisTicks::multiples(firstMs, lastMs, step)) {
        svg += svgText::line(x(ms), y(bottomCount), x(ms), y(topCount), QStringLiteral("grid"));
        svg += svgText::text(x(ms), kHeight - kBottom + 16, runTimeText(ms, format),
                             QStringLiteral("tick"), QStringLiteral("middle"));
    }
    // Both ends are multiples of countStep, so the field has a grid line at its bottom and at its
    // top.
    for (const double count : axisTicks::multiples(bottomCount, topCount, countStep)) {
        svg += svgText::line(kLeft, y(count), kWidth - kRight, y(count), QStringLiteral("grid"));
        svg += svgText::text(kLeft - 6, y(count) + 4, QString::number(qint64(count)),
                             QStringLiteral("tick"), QStringLiteral("end"));
    }
    // The axes come after the grid and so are drawn over its lines.
    svg += svgText::line(kLeft, y(bottomCount), kWidth - kRight, y(bottomCount),
                         QStringLiteral("axis"));
    return svg + svgText::line(kLeft, y(bottomCount), kLeft, y(topCount), QStringLiteral("axis"));
}

// A moment of note (a clearing, a fall of the totals): an upright dashed line with its word at
// the top.
QString Axes::mark(qint64 ms, const QString& cssClass, const QString& label) const {
    return svgText::line(x(ms), y(bottomCount), x(ms), y(topCount), cssClass) +
           svgText::text(x(ms) + 3, y(topCount) + 10, label, cssClass + QStringLiteral("Label"));
}

// A count holds until the next point: across, then up or down.
QString stepLine(const Axes& axes, const Series& series) {
    QStringList corners;
    const QVector<CountPoint>& points = *series.points;
    // Each point after the first adds two corners: one at the old count, one at the new. Counts 2
    // at t0 and 5 at t1 give (t0,2) (t1,2) (t1,5). A change of count thus stays upright instead of
    // sloping.
    for (int i = 0; i < points.size(); ++i) {
        const QString x = svgText::number(axes.x(points[i].timeMs));
        if (i > 0)
            corners << x + QLatin1Char(',') + svgText::number(axes.y(double(points[i - 1].count)));
        corners << x + QLatin1Char(',') + svgText::number(axes.y(double(points[i].count)));
    }
    return QStringLiteral("<polyline class=\"series\" stroke=\"%1\" points=\"%2\"/>")
        .arg(svgText::colour(series.colour), corners.join(QLatin1Char(' ')));
}

QString legend(const QVector<Series>& series) {
    QString svg;
    double x = kLeft;
    for (const Series& one : series) {
        svg += QStringLiteral("<rect x=\"%1\" y=\"8\" width=\"14\" height=\"4\" fill=\"%2\"/>")
                   .arg(svgText::number(x), svgText::colour(one.colour));
        svg += svgText::text(x + 18, 14, one.name, QStringLiteral("tick"));
        // A fixed pitch, whatever the name's length: the entries start at 56 and 136.
        x += 80;
    }
    return svg;
}

} // namespace

QString countsPlotSvg(const CountPlot& plot, qint64 firstMs, qint64 lastMs,
                      const ReportTexts& texts) {
    QVector<Series> series;
    if (plot.isLine)
        series = {{&plot.counts, texts("anticlockwise"), kAnticlockwise},
                  {&plot.clockwise, texts("clockwise"), kClockwise}};
    else
        series = {{&plot.counts, texts("count"), colorValues[size_t(plot.number) % 32]}};
    qint64 lowest = 0; // counts are drawn from zero unless they go below it
    qint64 highest = 0;
    for (const Series& one : series) {
        for (const CountPoint& point : *one.points) {
            lowest = std::min(lowest, point.count);
            highest = std::max(highest, point.count);
        }
    }
    const Axes axes(firstMs, lastMs, lowest, highest);
    QString svg = QStringLiteral("<svg class=\"counts\" width=\"%1\" height=\"%2\" "
                                 "viewBox=\"0 0 %1 %2\">")
                      .arg(svgText::number(kWidth), svgText::number(kHeight));
    // SVG paints in document order: the grid lies at the back, then the marks, and the counts on
    // top of both.
    svg += axes.grid();
    for (const qint64 clear : plot.clears)
        svg += axes.mark(clear, QStringLiteral("clear"), texts("clearMark"));
    for (const qint64 reset : plot.resets)
        svg += axes.mark(reset, QStringLiteral("reset"), texts("resetMark"));
    for (const Series& one : series)
        svg += stepLine(axes, one);
    return svg + legend(series) + QStringLiteral("</svg>");
}
