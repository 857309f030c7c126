#pragma once

#include <QTableWidget>
#include <QVector>

// The site's radars beside the plan, one row each: name, link state, reports per second, people,
// areas and lines. Choosing a row chooses that radar.
class SiteRadarList : public QTableWidget {
    Q_OBJECT
public:
    enum Column { Name, Link, Rate, People, Areas, Lines, Columns };

    explicit SiteRadarList(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    void addRadar(const QString& name);
    void setOnline(int radar, bool online);
    void setFigures(int radar, int reportsPerSecond, int people, int areas, int lines);
    QString text(int radar, Column column) const;

signals:
    void radarChosen(int radar);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setHeaderTexts();
    void setText(int radar, Column column, const QString& text);

    QVector<bool> online_;
};
