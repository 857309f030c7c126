/*
 * Draws the shapes of one radar configuration as a single SVG string. A first pass over the shapes
 * finds their extent in metres, which fixes the metre-to-pixel mapping, and a second pass converts
 * each shape with that mapping and appends its markup. knowsShape filters both passes, so what is
 * measured is also what is drawn. shapeOutlineSvg takes pixels alone and needs no frame or
 * configuration, so the site plan draws with it too.
 */
#include "shapePlan.h"

#include "colorValues.h"
#include "planFrame.h"
#include "radarConfig.h"
#include "reportTexts.h"
#include "svgText.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr double kMaxWidthPx = 640;
constexpr double kMaxHeightPx = 480;

// Every point and the radar.
PlanFrame frameOf(const RadarConfig& config) {
    // Starting at zero rather than at the first point keeps the origin inside: shapes spanning x 1
    // to 4 give left 0 and right 4.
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
    return PlanFrame(left, right, bottom, top, kMaxWidthPx, kMaxHeightPx);
}

// Holds references only, so the frame and the texts must outlive it.
class Plan {
public:
    Plan(const PlanFrame& frame, const ReportTexts& texts)
        : frame(frame)
        , texts(texts) {}

    double x(double metres) const { return frame.x(metres); }
    double y(double metres) const { return frame.y(metres); }

    QString shape(int number, const ConfigShape& shape) const;
    QString radar() const;

private:
    const PlanFrame& frame;
    const ReportTexts& texts;
};

QString Plan::shape(int number, const ConfigShape& shape) const {
    QList<QPointF> pixels;
    for (const QPointF& point : shape.pointsMetres())
        pixels << frame.pixel(point);
    const QString label =
        texts(shape.kind == ConfigShape::Kind::Line ? "lineNumber" : "areaNumber").arg(number);
    // The number indexes colorValues directly, so the table needs an entry for every number below
    // kShapeCount.
    return shapeOutlineSvg(pixels, shape.kind == ConfigShape::Kind::Area,
                           svgText::colour(colorValues[size_t(number)]), label);
}

// A triangle with its tip on the origin and its base 10 pixels lower; the sizes are in pixels, so
// the mark stays the same at every scale. %4 appears twice because both base corners share one y.
QString Plan::radar() const {
    const double cx = x(0);
    const double cy = y(0);
    return QStringLiteral("<polygon class=\"radar\" points=\"%1,%2 %3,%4 %5,%4\"/>")
               .arg(svgText::number(cx), svgText::number(cy), svgText::number(cx - 6),
                    svgText::number(cy + 10), svgText::number(cx + 6)) +
           svgText::text(cx + 8, cy + 12, texts("radarLabel"), QStringLiteral("tick"));
}

} // namespace

QString shapeOutlineSvg(const QList<QPointF>& pixels, bool area, const QString& colour,
                        const QString& label) {
    // Without points there is nothing to label, and constFirst() below needs at least one.
    if (pixels.isEmpty())
        return QString();
    QStringList corners;
    for (const QPointF& point : pixels)
        corners << svgText::number(point.x()) + QLatin1Char(',') + svgText::number(point.y());
    // A polygon closes itself from the last point to the first; a polyline stays open.
    const QString element = area ? QStringLiteral("polygon") : QStringLiteral("polyline");
    QString svg = QStringLiteral("<%1 class=\"shape\" stroke=\"%2\" points=\"%3\"/>")
                      .arg(element, colour, corners.join(QLatin1Char(' ')));
    for (const QPointF& point : pixels)
        svg += QStringLiteral("<circle class=\"vertex\" fill=\"%1\" cx=\"%2\" cy=\"%3\" r=\"3\"/>")
                   .arg(colour, svgText::number(point.x()), svgText::number(point.y()));
    // As on the chart, the label's top-left corner sits on the first point.
    return svg + svgText::text(pixels.constFirst().x() + 2, pixels.constFirst().y() + 14, label,
                               QStringLiteral("label"));
}

bool knowsShape(const RadarConfig& config, int number) {
    // Not knows(): that also asks for the width, "shapes[N].width_dm".
    return !config.unknown.contains(QStringLiteral("shapes[%1]").arg(number));
}

QString shapePlanSvg(const RadarConfig& config, const ReportTexts& texts) {
    const PlanFrame frame = frameOf(config);
    const Plan plan(frame, texts);
    // SVG paints in document order: the grid lies under the shapes and the radar mark over them.
    QString svg = frame.svgOpening(QStringLiteral("plan")) + frame.grid();
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        if (knowsShape(config, number))
            svg += plan.shape(number, config.shapes[size_t(number)]);
    }
    return svg + plan.radar() + QStringLiteral("</svg>");
}
