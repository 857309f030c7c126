#pragma once

#include <QString>

// Writing SVG as text: the pictures of the report are built as markup, with every text escaped.
namespace svgText {

// The text with &, <, >, " and ' as entities, safe inside an element and an attribute.
QString escaped(const QString& text);
// A coordinate in pixels with one decimal at most: "12.5", "40".
QString number(double value);
// "#rrggbb" of 0xRRGGBB.
QString colour(quint32 rgb);
// <line> from (x1, y1) to (x2, y2) of that class.
QString line(double x1, double y1, double x2, double y2, const QString& cssClass);
// <text> at (x, y) of that class, the text escaped; `anchor` is "start", "middle" or "end".
QString text(double x, double y, const QString& content, const QString& cssClass,
             const QString& anchor = QStringLiteral("start"));

} // namespace svgText
