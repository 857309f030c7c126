#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

class QWidget;

// What the area editor requires of a shape before it is written to a radar, for every window that
// writes one: the same checks and the same boxes.
namespace shapeRules {

// The vertices in the radar's decimetres, or nothing when one of them does not fit the radar's
// signed 16 bits; `refusal` then gets the text of the box that says which.
std::optional<QVector<QPoint>> toDecimetres(const QVector<QPointF>& metres, QString* refusal);
// The text of the box that refuses an area crossing or touching itself.
QString selfCrossingText();
// The editor's critical box "错误" with the text.
void refuse(QWidget* parent, const QString& text);

} // namespace shapeRules
