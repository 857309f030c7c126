#include "countsPanel.h"

#include "colorTable.h"
#include "countsChartView.h"
#include "countsModel.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QEvent>
#include <QLineSeries>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

constexpr int kAreasPerRadar = 6; // colours of a second radar's shapes follow the first's

QPen seriesPen(const CountsModel::Key& key, int radarIndex) {
    const auto colour =
        color_list[size_t(key.id + kAreasPerRadar * radarIndex) % color_list.size()];
    // Width 1 paints several times faster than 2; the clockwise crossings of a line are dashed.
    return QPen(QColor(colour), 1,
                key.direction == CountsModel::Direction::Out ? Qt::DashLine : Qt::SolidLine);
}

} // namespace

CountsPanel::CountsPanel(CountsModel* model, QWidget* parent)
    : QDockWidget(parent)
    , model_(model)
    , view_(new CountsChartView(CountsModel::kWindowMs, this))
    , followButton_(new QPushButton(this)) {
    setObjectName(QStringLiteral("countsPanel"));
    followButton_->setObjectName(QStringLiteral("followButton"));
    followButton_->setCheckable(true);
    followButton_->setChecked(true);
    setTexts();
    connect(followButton_, &QPushButton::clicked, view_, &CountsChartView::follow);
    connect(view_, &CountsChartView::followingChanged, followButton_, &QPushButton::setChecked);

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(followButton_, 0, Qt::AlignLeft);
    layout->addWidget(view_, 1);
    view_->setMinimumHeight(110);
    setWidget(content);

    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &CountsPanel::refresh);
    connect(model_, &CountsModel::changed, this, &CountsPanel::noteModelChange);
}

void CountsPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    refresh();
}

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

void CountsPanel::noteModelChange() {
    // A hidden panel is brought up to date when it is shown.
    if (isVisible() && !refreshTimer_.isActive())
        refreshTimer_.start();
}

void CountsPanel::refresh() {
    refreshTimer_.stop();
    if (!seriesMatchModel())
        replaceSeries();
    showChosenSeries();
    const QVector<CountsModel::Series>& series = model_->series();
    for (int i = 0; i < series.size(); ++i) {
        if (shownRevisions_[i] == series[i].revision)
            continue;
        lines_[i]->replace(series[i].points);
        shownRevisions_[i] = series[i].revision;
    }
    view_->showCountsUpTo(model_->highestCount());
    if (model_->newestMs() >= 0)
        view_->showLatest(model_->newestMs());
    emit refreshed();
}

void CountsPanel::showChosenSeries() {
    const QVector<CountsModel::Series>& series = model_->series();
    for (int i = 0; i < series.size(); ++i)
        lines_[i]->setVisible(shownAddress_ < 0 || series[i].key.address == shownAddress_);
}

bool CountsPanel::seriesMatchModel() const {
    const QVector<CountsModel::Series>& series = model_->series();
    if (series.size() != lines_.size())
        return false;
    for (int i = 0; i < series.size(); ++i) {
        if (lines_[i]->name() != model_->name(series[i].key))
            return false;
    }
    return true;
}

void CountsPanel::replaceSeries() {
    QChart* chart = view_->chart();
    for (QLineSeries* line : qAsConst(lines_)) {
        chart->removeSeries(line);
        delete line;
    }
    lines_.clear();
    shownRevisions_.clear();
    int radarIndex = -1;
    quint16 radar = 0;
    for (const CountsModel::Series& one : model_->series()) {
        if (radarIndex < 0 || one.key.address != radar) {
            radar = one.key.address;
            ++radarIndex;
        }
        auto* line = new QLineSeries(this);
        line->setName(model_->name(one.key));
        line->setPen(seriesPen(one.key, radarIndex));
        chart->addSeries(line);
        line->attachAxis(view_->timeAxis());
        line->attachAxis(view_->countAxis());
        lines_ << line;
        shownRevisions_ << ~quint64(0); // shown at once below
    }
}
