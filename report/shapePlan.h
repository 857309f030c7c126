#pragma once

#include <QList>
#include <QPointF>
#include <QString>

struct RadarConfig;
class ReportTexts;

// The areas and lines of a configuration as an inline SVG picture at scale, as the console's
// chart shows them: X to the right, Y away from the radar (up), both in metres on one scale,
// a grid at round steps, each shape dotted in the colour of its number with its label ("区域0",
// "线1") on its first point, and the radar at the origin. A number whose kind and points are
// unknown is not drawn.
QString shapePlanSvg(const RadarConfig& config, const ReportTexts& texts);

// Whether the configuration knows the number's kind and points (its width may still be unknown).
bool knowsShape(const RadarConfig& config, int number);

// One area (a closed outline) or line through points in pixels, dotted in `colour` with a dot on
// each point and the label on the first.
QString shapeOutlineSvg(const QList<QPointF>& pixels, bool area, const QString& colour,
                        const QString& label);
