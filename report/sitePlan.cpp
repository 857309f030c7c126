/*
 * Draws a site run as one SVG string, bringing several radars into common site coordinates. Each
 * shape point goes from its radar's metres through the radar's pose to site metres, and from there
 * through the frame to pixels. SitePicture loads the plan image when constructed, and draw() then
 * computes the frame before any markup, since every part is placed with it. Site y runs up while
 * pixel rows run down, so signs flip wherever the two meet. An image error is returned beside the
 * picture and does not stop the drawing.
 */
#include "sitePlan.h"

#include "colorValues.h"
#include "planFrame.h"
#include "planImage.h"
#include "reportTexts.h"
#include "shapePlan.h"
#include "sitePose.h"
#include "svgText.h"

#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace {

constexpr double kMaxWidthPx = 900;
constexpr double kMaxHeightPx = 640;
// In pixels, so the mark keeps its length at every scale.
constexpr double kHeadingPx = 28; // the length of a radar's heading mark

SitePose poseOf(const SiteRadarRow& radar) {
    return SitePose{radar.x, radar.y, radar.headingDeg, radar.mirror};
}

// Wraps round when there are more radars than colours: with 8 colours, radars 1 and 9 would share
// one.
QString radarColour(int radar) {
    return svgText::colour(colorValues[size_t(radar) % colorValues.size()]);
}

QList<QPointF> sitePoints(const SitePose& pose, const ConfigShape& shape) {
    QList<QPointF> points;
    for (const QPointF& point : shape.pointsMetres())
        points << pose.toSite(point);
    return points;
}

// Keeps references to its arguments and so must not outlive them; sitePlanSvg uses it within a
// single expression.
class SitePicture {
public:
    SitePicture(const SiteRunRows& site, const QMap<int, RadarConfig>& configs,
                const ReportTexts& texts)
        : site(site)
        , configs(configs)
        , texts(texts) {
        if (site.plan)
            image = readPlanImage(site.plan->image, &planError);
    }

    SitePlanPicture draw() const;

private:
    // The image's rectangle in site metres: its pixel (0, 0) at topLeft(), its height negative
    // (the site's y runs up, the image's rows down).
    QRectF imageRect() const;
    PlanFrame frame() const;
    QString imageSvg(const PlanFrame& frame) const;
    QString shapesSvg(const PlanFrame& frame, const SiteRadarRow& radar) const;
    QString radarSvg(const PlanFrame& frame, const SiteRadarRow& radar) const;
    // The shapes the radar's configuration knows.
    template <typename Visit> void forEachShape(const SiteRadarRow& radar, Visit visit) const;

    const SiteRunRows& site;
    const QMap<int, RadarConfig>& configs;
    const ReportTexts& texts;
    // Set only when site.plan is, so a check of the image alone also covers the uses of site.plan
    // in imageRect().
    std::optional<PlanImage> image;
    QString planError;
};

// Measuring and drawing both go through here, so they agree on which shapes count. A radar without
// an entry in configs visits nothing but still gets its dot and name.
template <typename Visit>
void SitePicture::forEachShape(const SiteRadarRow& radar, Visit visit) const {
    const auto config = configs.constFind(radar.radar);
    if (config == configs.constEnd())
        return;
    for (int number = 0; number < RadarConfig::kShapeCount; ++number) {
        const ConfigShape& shape = config->shapes[size_t(number)];
        if (knowsShape(*config, number) && shape.kind != ConfigShape::Kind::None)
            visit(number, shape);
    }
}

QRectF SitePicture::imageRect() const {
    const double scale = site.plan->metresPerPixel;
    // The origin pixel must land on site (0, 0). With origin pixel (100, 400), 0.05 metres per
    // pixel and an image of 800 by 600, the top left is (-5, 20), the size 40 by -30 and the
    // bottom right (35, -10).
    const QPointF topLeft(-site.plan->originPixel.x() * scale, site.plan->originPixel.y() * scale);
    return QRectF(topLeft, QSizeF(image->pixels.width() * scale, -image->pixels.height() * scale));
}

// Everything drawn: the image, the radars and their shapes.
PlanFrame SitePicture::frame() const {
    // Empty until the first point, so that the site's origin is not drawn in unless something lies
    // there.
    std::optional<QRectF> bounds;
    // Not QRectF::united, which passes over a rectangle of no size, as a point's is.
    const auto include = [&bounds](const QPointF& point) {
        if (!bounds) {
            bounds = QRectF(point, point);
            return;
        }
        bounds->setLeft(std::min(bounds->left(), point.x()));
        bounds->setRight(std::max(bounds->right(), point.x()));
        bounds->setTop(std::min(bounds->top(), point.y()));
        bounds->setBottom(std::max(bounds->bottom(), point.y()));
    };
    if (image) {
        // Two opposite corners are enough, as the image is not rotated; include() sorts out which
        // y is smaller.
        include(imageRect().topLeft());
        include(imageRect().bottomRight());
    }
    for (const SiteRadarRow& radar : site.radars) {
        const SitePose pose = poseOf(radar);
        include(QPointF(pose.x, pose.y));
        forEachShape(radar, [&](int, const ConfigShape& shape) {
            for (const QPointF& point : sitePoints(pose, shape))
                include(point);
        });
    }
    // With no image and no radars the span is all zeros.
    const QRectF span = bounds.value_or(QRectF());
    // The rectangle's top is its smallest y, the site's bottom.
    return PlanFrame(span.left(), span.right(), span.top(), span.bottom(), kMaxWidthPx,
                     kMaxHeightPx);
}

QString SitePicture::imageSvg(const PlanFrame& frame) const {
    if (!image)
        return QString();
    const QRectF rect = imageRect();
    const QPointF topLeft = frame.pixel(rect.topLeft());
    // The negative height is turned positive again, as SVG needs: -30 metres at 20 pixels a metre
    // becomes 600. Width and height keep three decimals where positions go through
    // svgText::number, and preserveAspectRatio="none" makes the image fill exactly this box
    // instead of being fitted inside it.
    return QStringLiteral("<image class=\"planImage\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\""
                          " preserveAspectRatio=\"none\" href=\"%5\"/>")
        .arg(svgText::number(topLeft.x()), svgText::number(topLeft.y()),
             QString::number(rect.width() * frame.scale(), 'f', 3),
             QString::number(-rect.height() * frame.scale(), 'f', 3),
             QString::fromLatin1(image->dataUrl));
}

QString SitePicture::shapesSvg(const PlanFrame& frame, const SiteRadarRow& radar) const {
    QString svg;
    const SitePose pose = poseOf(radar);
    forEachShape(radar, [&](int number, const ConfigShape& shape) {
        QList<QPointF> pixels;
        for (const QPointF& point : sitePoints(pose, shape))
            pixels << frame.pixel(point);
        const bool area = shape.kind == ConfigShape::Kind::Area;
        // arg() applies to the translated text alone, so a "%1" in a radar's name is left as it
        // is.
        const QString label = radar.name + QStringLiteral(": ") +
                              texts(area ? "areaNumber" : "lineNumber").arg(number);
        svg += shapeOutlineSvg(pixels, area, radarColour(radar.radar), label);
    });
    return svg;
}

// A dot at the radar's place, a stroke the way it looks, and its name.
QString SitePicture::radarSvg(const PlanFrame& frame, const SiteRadarRow& radar) const {
    const QPointF centre = frame.pixel(QPointF(radar.x, radar.y));
    const double heading = qDegreesToRadians(radar.headingDeg);
    // Headings turn counter-clockwise from the site's x axis. The sine is negated because pixel y
    // grows downwards: a heading of 90 degrees puts the tip 28 pixels straight above the centre.
    const QPointF tip = centre + QPointF(std::cos(heading), -std::sin(heading)) * kHeadingPx;
    const QString colour = radarColour(radar.radar);
    return QStringLiteral("<line class=\"heading\" stroke=\"%1\" stroke-width=\"3\" x1=\"%2\""
                          " y1=\"%3\" x2=\"%4\" y2=\"%5\"/>")
               .arg(colour, svgText::number(centre.x()), svgText::number(centre.y()),
                    svgText::number(tip.x()), svgText::number(tip.y())) +
           QStringLiteral("<circle class=\"siteRadar\" fill=\"%1\" stroke=\"#fff\" cx=\"%2\""
                          " cy=\"%3\" r=\"6\"/>")
               .arg(colour, svgText::number(centre.x()), svgText::number(centre.y())) +
           svgText::text(centre.x() + 9, centre.y() - 9, radar.name, QStringLiteral("label"));
}

SitePlanPicture SitePicture::draw() const {
    const PlanFrame frame = this->frame();
    QString svg = frame.svgOpening(QStringLiteral("sitePlan")) + imageSvg(frame) + frame.grid();
    // All shapes come before the first radar mark, in two loops, so that one radar's area cannot
    // cover another radar's dot or name.
    for (const SiteRadarRow& radar : site.radars)
        svg += shapesSvg(frame, radar);
    for (const SiteRadarRow& radar : site.radars)
        svg += radarSvg(frame, radar);
    return {svg + QStringLiteral("</svg>"), planError};
}

} // namespace

SitePlanPicture sitePlanSvg(const SiteRunRows& site, const QMap<int, RadarConfig>& configs,
                            const ReportTexts& texts) {
    return SitePicture(site, configs, texts).draw();
}
