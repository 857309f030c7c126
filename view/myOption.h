#pragma once

#include "chartClasses.h"
#include "morvik_protocol.h"
#include "plotOptions.h"
#include "wallDict.h"
#include "windowInterfaces.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QSpinBox>

#include <functional>

namespace Ui {
class Plot_Option;
}

// The plot options window: ranges and mirroring of the chart's axes, which parts of the areas
// and lines are shown, the extended target labels, and the clearing of the radar's counts.
class QmyOption : public QDialog, public PlotOptionsWindow {
    Q_OBJECT
public:
    // The chart view and the map of areas and lines are the main window's and outlive this.
    QmyOption(QChartView* chartView, WallDict* wallDict, QWidget* parent = nullptr);
    ~QmyOption() override;

    // Completes the window once the main window has handed over its link.
    void initUi();

    QWidget* widget() override { return this; }
    void setLink(morvik_Protocol* linkProtocol, QSpinBox* linkAddressUi) override;
    bool showsMoreInfo() const override;
    bool isXMirrored() const override;
    bool isYMirrored() const override;
    PlotOptions options() const override;
    void apply(const PlotOptions& options) override;

    int returnAddress() const;
    int returnAreaNum() const;

signals:
    // The area and line labels need placing again.
    void setChartPress();

private slots:
    void on_spinBox_X_valueChanged(int value);
    void on_spinBox_Y_valueChanged(int value);
    void on_checkBox_Xreverse_clicked(bool checked);
    void on_checkBox_Yreverse_clicked(bool checked);
    void on_checkBox_showAreaNum_clicked(bool checked);
    void on_checkBox_ShowArea_clicked(bool checked);
    void on_pushButton_ClearArea_clicked();
    void on_pushButton_ClearAll_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeLabelsIfNumbersShown();
    void showOnChart(QAbstractSeries* series);
    void hideFromChart(QAbstractSeries* series);
    // Queues stop output and then `frame`, built for the current radar address.
    void queueAfterStopOutput(const std::function<QByteArray(int address)>& frame);

    Ui::Plot_Option* ui;
    QChartView* chartView;
    WallDict* wall_dict;
    QValueAxis* curX = nullptr;
    QValueAxis* curY = nullptr;
    QPointer<morvik_Protocol> protocol;
    QPointer<QSpinBox> addressUi;
};
