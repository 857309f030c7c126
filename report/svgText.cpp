/*
 * Builds small SVG fragments as strings for callers to concatenate. Coordinates pass through one
 * number formatter, and element content passes through the escaper.
 */
#include "svgText.h"

namespace svgText {

QString escaped(const QString& text) {
    QString result = text.toHtmlEscaped(); // &, <, >, "
    // This must follow toHtmlEscaped(), which would otherwise turn the & of this entity into
    // &amp;.
    return result.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString number(double value) {
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    // -0.04 rounds to "-0.0", loses its ".0" and would stay as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString colour(quint32 rgb) {
    // The mask drops any bits above the 24 of the colour, keeping six digits; 0xff00 becomes
    // "#00ff00".
    return QStringLiteral("#%1").arg(rgb & 0xffffffu, 6, 16, QLatin1Char('0'));
}

QString line(double x1, double y1, double x2, double y2, const QString& cssClass) {
    return QStringLiteral("<line class=\"%1\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\"/>")
        .arg(cssClass, number(x1), number(y1), number(x2), number(y2));
}

QString text(double x, double y, const QString& content, const QString& cssClass,
             const QString& anchor) {
    return QStringLiteral("<text class=\"%1\" x=\"%2\" y=\"%3\" text-anchor=\"%4\">%5</text>")
        .arg(cssClass, number(x), number(y), anchor, escaped(content));
}

} // namespace svgText
