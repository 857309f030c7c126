/*
 * Keeps one table row per radar, the row number being the radar's index. The cells' texts go
 * through setText, which needs the cell's item to exist, so addRadar fills the row with items
 * before setting any text. online_ remembers each link state because the cell holds only its
 * translated word, which a language change has to write anew.
 */
#include "siteRadarList.h"

#include <QEvent>
#include <QHeaderView>

SiteRadarList::SiteRadarList(QWidget* parent)
    : QTableWidget(0, Columns, parent) {
    setHeaderTexts();
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The hint follows the columns as their texts change (the language, the figures).
    setSizeAdjustPolicy(AdjustToContents);
    // This fires for a change made from code too, and for a new column in the same row; a caller
    // that sets the current cell itself blocks the list's signals.
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row) { emit radarChosen(row); });
}

QSize SiteRadarList::minimumSizeHint() const {
    // The side panel is never narrower than every column, in either language: none is cut off.
    return {sizeHint().width(), QTableWidget::minimumSizeHint().height()};
}

void SiteRadarList::addRadar(const QString& name) {
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < Columns; ++column)
        setItem(row, column, new QTableWidgetItem);
    setText(row, Name, name);
    // setOnline writes to this slot, so it is made first.
    online_.append(false);
    setOnline(row, false);
    setFigures(row, 0, 0, 0, 0);
}

void SiteRadarList::setHeaderTexts() {
    setHorizontalHeaderLabels(
        {tr("雷达"), tr("连接"), tr("报告/秒"), tr("人数"), tr("区域"), tr("触发线")});
}

void SiteRadarList::setOnline(int radar, bool online) {
    online_[radar] = online;
    setText(radar, Link, online ? tr("在线") : tr("离线"));
}

void SiteRadarList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Figures are plain numbers and names are given, so only headers and link states need new
        // texts.
        setHeaderTexts();
        for (int radar = 0; radar < online_.size(); ++radar)
            setOnline(radar, online_.at(radar));
    }
    QTableWidget::changeEvent(event);
}

void SiteRadarList::setFigures(int radar, int reportsPerSecond, int people, int areas, int lines) {
    setText(radar, Rate, QString::number(reportsPerSecond));
    setText(radar, People, QString::number(people));
    setText(radar, Areas, QString::number(areas));
    setText(radar, Lines, QString::number(lines));
}

QString SiteRadarList::text(int radar, Column column) const {
    return item(radar, column)->text();
}

void SiteRadarList::setText(int radar, Column column, const QString& text) {
    // Unchanged texts are left alone: the figures are set every second for every radar.
    if (item(radar, column)->text() != text)
        item(radar, column)->setText(text);
}
