#pragma once

#include "morvik_records.h"
#include "radarCountChange.h"
#include "walkTest.h"
#include "walkZone.h"

#include <QDateTime>
#include <QDialog>
#include <QVector>

#include <optional>

namespace Ui {
class DialogWalkTest;
}

// "计数验证": the engineer chooses a line or an area, starts, and for every person seen crossing
// or entering and leaving presses a button or ← / →; in an area the two counts may also be
// typed in before stopping. The stop compares the tally with the radar's own counts over the
// same time, per direction, and hands the finished test on. Not modal: the chart stays in view.
class myDialogWalkTest : public QDialog {
    Q_OBJECT
public:
    explicit myDialogWalkTest(QWidget* parent = nullptr);
    ~myDialogWalkTest() override;

    // Lines and areas the chart shows, offered beside those the radar has reported.
    void offerZones(const QVector<WalkZone>& zones);

public slots:
    // Statistics rows as the radar reports them, each row once.
    void takeStatistics(const StaticsRecord& record);
    // No more counts can come: a running test ends with what was counted, and says why.
    void linkClosed();

signals:
    void walkTestFinished(const WalkTestRecord& record);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void on_comboBox_zone_currentIndexChanged(int index);
    void on_pushButton_start_clicked();
    void on_pushButton_stop_clicked();
    void on_pushButton_in_clicked();
    void on_pushButton_out_clicked();

private:
    struct KnownZone {
        WalkZone zone;
        std::optional<ZoneCounts> latest; // as the radar last reported them
    };

    void offer(const WalkZone& zone);
    void nameZones();
    int indexOf(const WalkZone& zone) const;
    std::optional<WalkZone> chosenZone() const;
    // The texts set here rather than in the form, again when the language changes.
    void setCodeTexts();
    void showZone();
    // The chosen zone's two directions on the buttons and the result's rows.
    void showDirections();
    void showRadarCounts();
    void setRunning(bool running);
    void finishTest();
    void showResult(const WalkTestRecord& record);
    void showEndReason();

    Ui::DialogWalkTest* ui;
    QVector<KnownZone> zones; // in the order of the choice box
    // While a test runs: its zone, start and the radar's change so far.
    std::optional<WalkZone> testedZone;
    QDateTime start;
    std::optional<RadarCountChange> radarChange;
    bool endedByClosedLink = false; // the last test, until the next starts
};
