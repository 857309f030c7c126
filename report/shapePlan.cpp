#include "shapePlan.h"

#include "axisTicks.h"
#include "colorValues.h"
#include "configNumbers.h"
#include "radarConfig.h"
#include "reportTexts.h"
#include "svgText.h"

#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxWidthPx = 640;
constexpr double kMaxHeightPx = 480;
constexpr double kMarginLeft = 48;
constexpr double kMarginBottom = 40;
constexpr double kMarginTop = 28;
constexpr double kMarginRight = 16;
constexpr double kPaddingM = 1.0;
constexpr int kMostGridLines = 12;

// The metres the picture spans: every point and the radar, padded, out to whole grid steps.
struct Extent {
    double left, right, bottom, top, step;
};

Extent extentOf(const RadarConfig& config) {
    double left = 0, right = 0, bottom = 0, top = 0; // the radar
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        if (!knowsShape(config, number))
            continue;
        for (const QPointF& point : config.shapes[size_t(number)].pointsMetres()) {
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            bottom = std::min(bottom, point.y());
            top = std::max(top, point.y());
        }
    }
    left -= kPaddingM;
    right += kPaddingM;
    bottom -= kPaddingM;
    top += kPaddingM;
    const double step = axisTicks::niceStep(std::max(right - left, top - bottom), kMostGridLines);
    return {std::floor(left / step) * step, std::ceil(right / step) * step,
            std::floor(bottom / step) * step, std::ceil(top / step) * step, step};
}

class Plan {
public:
    Plan(const Extent& extent, const ReportTexts& texts)
        : extent(extent)
        , texts(texts)
        , scale(std::min(kMaxWidthPx / (extent.right - extent.left),
                         kMaxHeightPx / (extent.top - extent.bottom))) {}

    double x(double metres) const { return kMarginLeft + (metres - extent.left) * scale; }
    double y(double metres) const { return kMarginTop + (extent.top - metres) * scale; }
    double width() const { return x(extent.right) + kMarginRight; }
    double height() const { return y(extent.bottom) + kMarginBottom; }

    QString grid() const;
    QString shape(int number, const ConfigShape& shape) const;
    QString radar() const;

private:
    const Extent extent;
    const ReportTexts& texts;
    const double scale; // pixels per metre on both axes
};

QString Plan::grid() const {
    QString svg;
    for (const double metres : axisTicks::multiples(extent.left, extent.right, extent.step)) {
        svg += svgText::line(x(metres), y(extent.bottom), x(metres), y(extent.top),
                             metres == 0 ? QStringLiteral("axis") : QStringLiteral("grid"));
        svg += svgText::text(x(metres), y(extent.bottom) + 16, QString::number(metres, 'f', 1),
                             QStringLiteral("tick"), QStringLiteral("middle"));
    }
    for (const double metres : axisTicks::multiples(extent.bottom, extent.top, extent.step)) {
        svg += svgText::line(x(extent.left), y(metres), x(extent.right), y(metres),
                             metres == 0 ? QStringLiteral("axis") : QStringLiteral("grid"));
        svg += svgText::text(x(extent.left) - 6, y(metres) + 4, QString::number(metres, 'f', 1),
                             QStringLiteral("tick"), QStringLiteral("end"));
    }
    svg += svgText::text(x(extent.right), y(extent.bottom) + 34, QStringLiteral("X (m)"),
                         QStringLiteral("tick"), QStringLiteral("end"));
    svg += svgText::text(kMarginLeft - 6, kMarginTop - 14, QStringLiteral("Y (m)"),
                         QStringLiteral("tick"), QStringLiteral("end"));
    return svg;
}

QString Plan::shape(int number, const ConfigShape& shape) const {
    const QList<QPointF> points = shape.pointsMetres();
    if (points.isEmpty())
        return QString();
    QStringList corners;
    for (const QPointF& point : points)
        corners << svgText::number(x(point.x())) + QLatin1Char(',') + svgText::number(y(point.y()));
    const QString colour = svgText::colour(colorValues[size_t(number)]);
    const QString element = shape.kind == ConfigShape::Kind::Area ? QStringLiteral("polygon")
                                                                  : QStringLiteral("polyline");
    QString svg = QStringLiteral("<%1 class=\"shape\" stroke=\"%2\" points=\"%3\"/>")
                      .arg(element, colour, corners.join(QLatin1Char(' ')));
    for (const QPointF& point : points)
        svg += QStringLiteral("<circle class=\"vertex\" fill=\"%1\" cx=\"%2\" cy=\"%3\" r=\"3\"/>")
                   .arg(colour, svgText::number(x(point.x())), svgText::number(y(point.y())));
    const QString label =
        texts(shape.kind == ConfigShape::Kind::Line ? "lineNumber" : "areaNumber").arg(number);
    // As on the chart, the label's top-left corner sits on the first point.
    return svg + svgText::text(x(points.constFirst().x()) + 2, y(points.constFirst().y()) + 14,
                               label, QStringLiteral("label"));
}

QString Plan::radar() const {
    const double cx = x(0);
    const double cy = y(0);
    return QStringLiteral("<polygon class=\"radar\" points=\"%1,%2 %3,%4 %5,%4\"/>")
               .arg(svgText::number(cx), svgText::number(cy), svgText::number(cx - 6),
                    svgText::number(cy + 10), svgText::number(cx + 6)) +
           svgText::text(cx + 8, cy + 12, texts("radarLabel"), QStringLiteral("tick"));
}

} // namespace

bool knowsShape(const RadarConfig& config, int number) {
    // Not knows(): that also asks for the width, "shapes[N].width_dm".
    return !config.unknown.contains(QStringLiteral("shapes[%1]").arg(number));
}

QString shapePlanSvg(const RadarConfig& config, const ReportTexts& texts) {
    const Plan plan(extentOf(config), texts);
    QString svg =
        QStringLiteral("<svg class=\"plan\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">")
            .arg(svgText::number(plan.width()), svgText::number(plan.height()));
    svg += plan.grid();
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        if (knowsShape(config, number))
            svg += plan.shape(number, config.shapes[size_t(number)]);
    }
    return svg + plan.radar() + QStringLiteral("</svg>");
}
