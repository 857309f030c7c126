/*
 * Puts series and labels onto one chart. A series joins the chart before it meets the axes,
 * because Qt attaches an axis only to a series its chart already holds.
 */
#include "chartAxes.h"

#include <QAbstractSeries>
#include <QChart>
#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>

void ChartAxes::add(QAbstractSeries* series) const {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

QGraphicsSimpleTextItem* ChartAxes::newLabel(const QString& text) const {
    auto* label = new QGraphicsSimpleTextItem(text, chart);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    label->setZValue(kLabelZ);
    return label;
}
