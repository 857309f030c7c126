/*
 * Maps metres onto SVG pixels and writes the opening tag and the numbered grid of a drawing at
 * scale. The constructor settles the step, the edges and the scale once; the other methods read
 * them through x() and y(), so the picture's size, its grid and whatever a caller places with
 * pixel() agree. The margins outside the grid leave room for the tick numbers and the axis
 * captions.
 */
#include "planFrame.h"

#include "axisTicks.h"
#include "svgText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMarginLeft = 48;
constexpr double kMarginBottom = 40;
constexpr double kMarginTop = 28;
constexpr double kMarginRight = 16;
constexpr double kPaddingM = 1.0;
constexpr int kMostGridLines = 12;

} // namespace

PlanFrame::PlanFrame(double left, double right, double bottom, double top, double maxWidthPx,
                     double maxHeightPx) {
    left -= kPaddingM;
    right += kPaddingM;
    bottom -= kPaddingM;
    top += kPaddingM;
    // One step serves both axes, chosen from the longer side. The edges then move outwards to its
    // multiples: with a step of 2, a padded left of -3.5 becomes -4 and a padded right of 5.5
    // becomes 6.
    step = axisTicks::niceStep(std::max(right - left, top - bottom), kMostGridLines);
    this->left = std::floor(left / step) * step;
    this->right = std::ceil(right / step) * step;
    this->bottom = std::floor(bottom / step) * step;
    this->top = std::ceil(top / step) * step;
    // The smaller ratio lets both sides fit. The limits bound the grid alone; the margins come on
    // top of them.
    scale_ =
        std::min(maxWidthPx / (this->right - this->left), maxHeightPx / (this->top - this->bottom));
}

double PlanFrame::x(double metres) const {
    return kMarginLeft + (metres - left) * scale_;
}

double PlanFrame::y(double metres) const {
    // SVG's y grows downwards, so `top` lands at kMarginTop and lower metres lie further down.
    return kMarginTop + (top - metres) * scale_;
}

double PlanFrame::width() const {
    return x(right) + kMarginRight;
}

double PlanFrame::height() const {
    return y(bottom) + kMarginBottom;
}

QString PlanFrame::svgOpening(const QString& cssClass) const {
    return QStringLiteral("<svg class=\"%1\" width=\"%2\" height=\"%3\" viewBox=\"0 0 %2 %3\">")
        .arg(cssClass, svgText::number(width()), svgText::number(height()));
}

QString PlanFrame::grid() const {
    QString svg;
    for (const double metres : axisTicks::multiples(left, right, step)) {
        svg += svgText::line(x(metres), y(bottom), x(metres), y(top),
                             metres == 0 ? QStringLiteral("axis") : QStringLiteral("grid"));
        svg += svgText::text(x(metres), y(bottom) + 16, QString::number(metres, 'f', 1),
                             QStringLiteral("tick"), QStringLiteral("middle"));
    }
    for (const double metres : axisTicks::multiples(bottom, top, step)) {
        svg += svgText::line(x(left), y(metres), x(right), y(metres),
                             metres == 0 ? QStringLiteral("axis") : QStringLiteral("grid"));
        svg += svgText::text(x(left) - 6, y(metres) + 4, QString::number(metres, 'f', 1),
                             QStringLiteral("tick"), QStringLiteral("end"));
    }
    svg += svgText::text(x(right), y(bottom) + 34, QStringLiteral("X (m)"), QStringLiteral("tick"),
                         QStringLiteral("end"));
    svg += svgText::text(kMarginLeft - 6, kMarginTop - 14, QStringLiteral("Y (m)"),
                         QStringLiteral("tick"), QStringLiteral("end"));
    return svg;
}
