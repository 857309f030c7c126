#pragma once

#include "chartClasses.h"

#include <QDockWidget>
#include <QPen>
#include <QTimer>
#include <QVector>

class CountsChartView;
class CountsModel;
class QListWidget;
class QPushButton;

// The dock "计数曲线": the counts of its model plotted against time, each series broken where the
// reports stopped for a while, named in a legend beside the chart that scrolls when the series
// are more than it has room for. It takes the model's changes
// to its chart at most every kRefreshMs, and only while it is shown: hidden, it costs nothing
// but the model's own bookkeeping, and it catches up when it is shown again. A change of language
// names the series again at once while it is shown, else when it is shown.
class CountsPanel : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 500;

    // The model stays the caller's.
    explicit CountsPanel(CountsModel* model, QWidget* parent = nullptr);

    CountsChartView* chartView() const { return view_; }
    QListWidget* legend() const { return legend_; }

    // Plots the series of the radar at `address` only, or of every radar with -1; a radar's
    // name leads the title while one is picked out. The other radars' series stay in the chart,
    // hidden, so that choosing them again shows them at once.
    void showRadar(int address, const QString& radarName);

signals:
    // The chart shows the model as it is now.
    void refreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The title and the follow button's texts, again when the language changes.
    void setTexts();
    void noteModelChange();
    void refresh();
    // A series of the model as the chart shows it: one line series per piece, all with its
    // name and pen.
    struct ShownSeries {
        QString name;
        QPen pen;
        QVector<QLineSeries*> pieces;
        quint64 revision = ~quint64(0); // none shown yet
    };
    // Names and pens for the series of the model, in its order, with a legend entry each.
    void replaceSeries();
    void showPieces(ShownSeries& shown, const QVector<QVector<QPointF>>& pieces);
    void addLegendEntry(const ShownSeries& shown);
    bool seriesMatchModel() const;
    void showChosenSeries();

    CountsModel* model_;
    CountsChartView* view_;
    QPushButton* followButton_;
    QListWidget* legend_;
    QTimer refreshTimer_;
    QVector<ShownSeries> shown_;
    int shownAddress_ = -1; // every radar
    QString radarName_;
};
