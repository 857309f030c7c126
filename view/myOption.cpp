/*
 * Ties a dialog of spin boxes and check boxes to the chart's axes and to the shapes in the shared
 * wall map. The controls themselves hold the options: options() reads them, apply() sets them, and
 * the slots carry a change on to the chart, with setChartPress asking for the shape labels to be
 * placed again. initUi() has to run before a range or mirroring changes, since it finds the axes
 * those slots use. The clear buttons leave the chart alone and queue frames on the protocol given
 * by setLink().
 */
#include "myOption.h"

#include "appResources.h"
#include "chartClasses.h"
#include "ui_QW_Option.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

QmyOption::QmyOption(QChartView* chartView, WallDict* wallDict, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::Plot_Option)
    , chartView(chartView)
    , wall_dict(wallDict) {
    initAppResources();
    // Connects the slots to the controls by their on_ names as well, so a changed spin box runs
    // its slot from here on, though curX and curY stay null until initUi().
    ui->setupUi(this);
}

QmyOption::~QmyOption() {
    delete ui;
}

void QmyOption::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

// The chart needs a value axis in each direction by now. setValue() runs the range slots when the
// number differs, so both axes are looked up first; setChecked() emits no clicked(), so the boxes
// are set without running theirs. Fractions are cut: a maximum of 7.5 shows as 7.
void QmyOption::initUi() {
    QChart* chart = chartView->chart();
    curX = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    curY = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ui->spinBox_X->setValue(int(curX->max()));
    ui->spinBox_Y->setValue(int(curY->max()));
    ui->checkBox_Xreverse->setChecked(curX->isReverse());
    ui->checkBox_Yreverse->setChecked(curY->isReverse());
    ui->checkBox_ShowArea->setChecked(true);
    ui->checkBox_showAreaNum->setChecked(true);
    ui->spinBox_AreaNum->setEnabled(true);
}

// Both are held as guarded pointers that turn null when the object is destroyed; the address then
// reads as 0 and the clear buttons queue nothing.
void QmyOption::setLink(morvik_Protocol* linkProtocol, QSpinBox* linkAddressUi) {
    protocol = linkProtocol;
    addressUi = linkAddressUi;
}

bool QmyOption::showsMoreInfo() const {
    return ui->checkBox_showMore->isChecked();
}

bool QmyOption::isXMirrored() const {
    return ui->checkBox_Xreverse->isChecked();
}

bool QmyOption::isYMirrored() const {
    return ui->checkBox_Yreverse->isChecked();
}

PlotOptions QmyOption::options() const {
    PlotOptions options;
    options.xRange = ui->spinBox_X->value();
    options.yRange = ui->spinBox_Y->value();
    options.xMirrored = isXMirrored();
    options.yMirrored = isYMirrored();
    options.showAreas = ui->checkBox_ShowArea->isChecked();
    options.showAreaNumbers = ui->checkBox_showAreaNum->isChecked();
    options.showMoreInfo = showsMoreInfo();
    return options;
}

// Sets each control as the user would, so that the chart follows through the same handlers.
void QmyOption::apply(const PlotOptions& options) {
    ui->spinBox_X->setValue(options.xRange);
    ui->spinBox_Y->setValue(options.yRange);
    const std::pair<QCheckBox*, bool> boxes[] = {
        {ui->checkBox_Xreverse, options.xMirrored},
        {ui->checkBox_Yreverse, options.yMirrored},
        {ui->checkBox_ShowArea, options.showAreas},
        {ui->checkBox_showAreaNum, options.showAreaNumbers},
        {ui->checkBox_showMore, options.showMoreInfo},
    };
    // click() flips a box and emits clicked(), which setChecked() does not, so a box that already
    // agrees is left alone: clicking it would turn it wrong.
    for (const auto& [box, checked] : boxes) {
        if (box->isChecked() != checked)
            box->click();
    }
}

int QmyOption::returnAddress() const {
    return addressUi ? addressUi->value() : 0;
}

int QmyOption::returnAreaNum() const {
    return ui->spinBox_AreaNum->value();
}

void QmyOption::on_spinBox_X_valueChanged(int value) {
    // Symmetric about zero, so 6 gives -6 to 6, whereas the y axis starts at 0.
    curX->setRange(-value, value);
    emit setChartPress();
}

void QmyOption::on_spinBox_Y_valueChanged(int value) {
    curY->setRange(0, value);
    emit setChartPress();
}

void QmyOption::on_checkBox_Xreverse_clicked(bool checked) {
    curX->setReverse(checked);
    placeLabelsIfNumbersShown();
}

void QmyOption::on_checkBox_Yreverse_clicked(bool checked) {
    curY->setReverse(checked);
    placeLabelsIfNumbersShown();
}

// Hidden labels can wait: ticking the number box emits the signal too, so they are placed again
// before they matter.
void QmyOption::placeLabelsIfNumbersShown() {
    if (ui->checkBox_showAreaNum->isChecked())
        emit setChartPress();
}

void QmyOption::on_checkBox_showAreaNum_clicked(bool checked) {
    if (checked) {
        emit setChartPress();
        return;
    }
    for (const auto& numbers : *wall_dict) {
        for (const WallEntry& entry : numbers)
            entry.label->hide();
    }
}

void QmyOption::on_checkBox_ShowArea_clicked(bool checked) {
    for (const auto& numbers : *wall_dict) {
        for (const WallEntry& entry : numbers) {
            for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(entry.outline),
                                            static_cast<QAbstractSeries*>(entry.points)}) {
                if (checked)
                    showOnChart(series);
                else
                    hideFromChart(series);
            }
        }
    }
}

void QmyOption::showOnChart(QAbstractSeries* series) {
    // A shape made while the areas were hidden is on the chart already.
    if (series->chart())
        return;
    // The series has to be on the chart before an axis can be attached, and removal dropped its
    // earlier attachments, so both are made anew each time.
    chartView->chart()->addSeries(series);
    series->attachAxis(curX);
    series->attachAxis(curY);
}

void QmyOption::hideFromChart(QAbstractSeries* series) {
    QChart* chart = chartView->chart();
    // A series hidden before has no chart, and removeSeries() expects one that is on this chart.
    if (series->chart() != chart)
        return;
    chart->removeSeries(series);
    // Removing hands the series over to the caller; the chart keeps owning it while hidden.
    series->setParent(chart);
}

void QmyOption::on_pushButton_ClearArea_clicked() {
    const int number = returnAreaNum();
    queueAfterStopOutput(
        [number](int address) { return morvik_Protocol::frame_SetAreaClear(address, number); });
}

void QmyOption::on_pushButton_ClearAll_clicked() {
    queueAfterStopOutput(&morvik_Protocol::frame_SetAllClear);
}

void QmyOption::queueAfterStopOutput(const std::function<QByteArray(int address)>& frame) {
    if (!protocol || !addressUi)
        return;
    // Read once, so that the stop output and the frame after it go to the same radar.
    const int address = returnAddress();
    protocol->queue(morvik_Protocol::afterStopOutput(address, {frame(address)}));
}
