/*
 * Draws the model's counts as lines in a dock, with a legend beside the chart. A model change
 * starts a timer that ends in refresh; showing the panel, or a new radar or language while it is
 * visible, leads there directly. refresh rebuilds the shown series if their names no longer match
 * the model's, redraws those with a new revision, then sets visibility and both axes. One index
 * ties it together: series i of the model, entry i of shown_ and row i of the legend are the same
 * series, so shown_ and the legend are always rebuilt together.
 */
#include "countsPanel.h"

#include "colorTable.h"
#include "countsChartView.h"
#include "countsModel.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int kAreasPerRadar = 6; // colours of a second radar's shapes follow the first's
// The chart opens this many text lines high: enough for the count axis to name its ticks.
constexpr int kReadableLines = 10;
constexpr QSize kLegendSwatch(24, 12);
constexpr int kShadeOfOut = 160; // darker by this factor (percent)

// Number 2 of the second radar (index 1) takes colour 2 + 6 * 1 = 8. The remainder wraps past the
// end of the table, so colours repeat but the index stays in range.
QPen seriesPen(const CountsModel::Key& key, int radarIndex) {
    const QColor colour(
        color_list[size_t(key.id + kAreasPerRadar * radarIndex) % color_list.size()]);
    // Width 1 paints several times faster than 2; the clockwise crossings of a line are dashed
    // and darker, told apart from the anticlockwise ones in their colour.
    return key.direction == CountsModel::Direction::Out
               ? QPen(colour.darker(kShadeOfOut), 1, Qt::DashLine)
               : QPen(colour, 1, Qt::SolidLine);
}

QIcon swatchOf(const QPen& pen) {
    QPixmap swatch(kLegendSwatch);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    // A copy, so that only the swatch is drawn thicker and the series keep their fast pen.
    QPen thicker = pen;
    thicker.setWidth(2);
    painter.setPen(thicker);
    painter.drawLine(0, kLegendSwatch.height() / 2, kLegendSwatch.width(),
                     kLegendSwatch.height() / 2);
    return QIcon(swatch);
}

} // namespace

CountsPanel::CountsPanel(CountsModel* model, QWidget* parent)
    : QDockWidget(parent)
    , model_(model)
    , view_(new CountsChartView(CountsModel::kWindowMs, this))
    , followButton_(new QPushButton(this))
    , legend_(new QListWidget(this)) {
    setObjectName(QStringLiteral("countsPanel"));
    followButton_->setObjectName(QStringLiteral("followButton"));
    followButton_->setCheckable(true);
    followButton_->setChecked(true);
    setTexts();
    connect(followButton_, &QPushButton::clicked, view_, &CountsChartView::follow);
    connect(view_, &CountsChartView::followingChanged, followButton_, &QPushButton::setChecked);

    legend_->setObjectName(QStringLiteral("countsLegend"));
    legend_->setIconSize(kLegendSwatch);
    legend_->setFrameShape(QFrame::NoFrame);
    legend_->setSelectionMode(QAbstractItemView::NoSelection);
    legend_->setFocusPolicy(Qt::NoFocus);
    // Lets the panel's own background show behind the names.
    legend_->viewport()->setAutoFillBackground(false);
    legend_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It takes the chart's height, never sets it: it scrolls instead.
    legend_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

    // The button and the legend beside the chart leave it all of the panel's height.
    auto* content = new QWidget(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(followButton_);
    side->addWidget(legend_, 1);
    layout->addLayout(side);
    // The minimum follows the font, so larger text gets a higher chart.
    view_->setMinimumHeight(kReadableLines * view_->fontMetrics().height());
    setWidget(content);

    // Single shot, so the timer runs only after a change and rests while no reports come.
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &CountsPanel::refresh);
    connect(model_, &CountsModel::changed, this, &CountsPanel::noteModelChange);
}

void CountsPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    refresh();
}

// A negative address stands for all radars, as showChosenSeries reads it.
void CountsPanel::showRadar(int address, const QString& radarName) {
    if (address == shownAddress_ && radarName == radarName_)
        return;
    shownAddress_ = address;
    radarName_ = radarName;
    setTexts();
    if (isVisible())
        refresh();
}

void CountsPanel::setTexts() {
    setWindowTitle(radarName_.isEmpty() ? tr("计数曲线") : tr("计数曲线 · %1").arg(radarName_));
    followButton_->setText(tr("跟随最近10分钟"));
    followButton_->setToolTip(tr("滚轮缩放时间轴，拖动平移；双击曲线或按此按钮回到最近10分钟"));
}

void CountsPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setTexts();
        // The series are named in the new language: they no longer match the model's names.
        if (isVisible())
            refresh();
    }
    QDockWidget::changeEvent(event);
}

// A running timer is not started again: a steady stream of reports is drawn once per interval,
// where restarting would put the drawing off with each report.
void CountsPanel::noteModelChange() {
    // A hidden panel is brought up to date when it is shown.
    if (isVisible() && !refreshTimer_.isActive())
        refreshTimer_.start();
}

// Also called directly, so it stops the timer first: the pending changes are drawn here, and a
// timeout soon after would repeat the work.
void CountsPanel::refresh() {
    refreshTimer_.stop();
    // Has to come before the loop, which takes shown_[i] for series i of the model.
    if (!seriesMatchModel())
        replaceSeries();
    const QVector<CountsModel::Series>& series = model_->series();
    for (int i = 0; i < series.size(); ++i) {
        if (shown_[i].revision == series[i].revision)
            continue;
        showPieces(shown_[i], CountsModel::piecesOf(series[i]));
        shown_[i].revision = series[i].revision;
    }
    // After the pieces are drawn, because showPieces may have added new ones, which start out
    // visible whatever radar is chosen.
    showChosenSeries();
    // The highest count is taken over all radars, hidden ones included, so the scale stays the
    // same when another radar is chosen.
    view_->showCountsUpTo(model_->highestCount());
    // An empty model has -1 here; the time axis then stays where it is.
    if (model_->newestMs() >= 0)
        view_->showLatest(model_->newestMs());
    emit refreshed();
}

void CountsPanel::showChosenSeries() {
    const QVector<CountsModel::Series>& series = model_->series();
    for (int i = 0; i < series.size(); ++i) {
        const bool chosen = shownAddress_ < 0 || series[i].key.address == shownAddress_;
        for (QLineSeries* piece : qAsConst(shown_[i].pieces))
            piece->setVisible(chosen);
        legend_->item(i)->setHidden(!chosen);
    }
}

// Names are compared instead of keys because they also show a change of language and the radar
// prefix that comes and goes with a second radar. Two equal lists of names mean the same series in
// the same order.
bool CountsPanel::seriesMatchModel() const {
    const QVector<CountsModel::Series>& series = model_->series();
    if (series.size() != shown_.size())
        return false;
    for (int i = 0; i < series.size(); ++i) {
        if (shown_[i].name != model_->name(series[i].key))
            return false;
    }
    return true;
}

void CountsPanel::replaceSeries() {
    QChart* chart = view_->chart();
    for (const ShownSeries& shown : qAsConst(shown_)) {
        for (QLineSeries* piece : shown.pieces) {
            // removeSeries hands the series back to the caller, who has to delete it.
            chart->removeSeries(piece);
            delete piece;
        }
    }
    shown_.clear();
    legend_->clear();
    int radarIndex = -1;
    quint16 radar = 0;
    for (const CountsModel::Series& one : model_->series()) {
        // Relies on the model keeping a radar's series together: addresses 3, 3, 7 give the
        // indexes 0, 0, 1. The test for -1 lets the first series count as a new radar even if its
        // address is 0.
        if (radarIndex < 0 || one.key.address != radar) {
            radar = one.key.address;
            ++radarIndex;
        }
        // Starts without pieces; refresh adds them when it finds the revision differs.
        ShownSeries shown;
        shown.name = model_->name(one.key);
        shown.pen = seriesPen(one.key, radarIndex);
        addLegendEntry(shown);
        shown_ << shown;
    }
    // As wide as its longest name, so that none is cut; it scrolls when they are more than its
    // height holds.
    const int scrollBar = legend_->verticalScrollBar()->sizeHint().width();
    // The scroll bar's width is added even while none is needed, so its appearance does not cover
    // the names.
    legend_->setFixedWidth(
        std::max(legend_->sizeHintForColumn(0), followButton_->sizeHint().width()) + scrollBar);
}

void CountsPanel::addLegendEntry(const ShownSeries& shown) {
    auto* entry = new QListWidgetItem(swatchOf(shown.pen), shown.name, legend_);
    entry->setToolTip(shown.name);
}

// Reuses the line series already in the chart and only evens out their number: with three shown
// and two needed, the last is removed; with one shown, another is added with the same name and
// pen. Each then gets its piece's points.
void CountsPanel::showPieces(ShownSeries& shown, const QVector<QVector<QPointF>>& pieces) {
    QChart* chart = view_->chart();
    while (shown.pieces.size() > pieces.size()) {
        QLineSeries* extra = shown.pieces.takeLast();
        chart->removeSeries(extra);
        delete extra;
    }
    while (shown.pieces.size() < pieces.size()) {
        auto* piece = new QLineSeries(this);
        piece->setName(shown.name);
        piece->setPen(shown.pen);
        chart->addSeries(piece);
        piece->attachAxis(view_->timeAxis());
        piece->attachAxis(view_->countAxis());
        shown.pieces << piece;
    }
    // replace swaps all points in one step, where clearing and appending would have the chart
    // update for each point.
    for (int i = 0; i < pieces.size(); ++i)
        shown.pieces[i]->replace(pieces[i]);
}
