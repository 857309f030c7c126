#pragma once

#include "morvik_records.h"
#include "siteFile.h"

#include <QMainWindow>
#include <QTimer>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class DebugReporter;
class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolBar;
class SiteLinks;
class SitePlanView;
class SiteRadarList;
class SiteRunRecording;

// "站点视图": a site's floor plan with every radar at its pose, their people, tracks, areas and
// lines in the room's coordinates, the list of radars, the chosen radar's pose to drag or type,
// and areas and lines drawn on the plan and written to the chosen radar. It is fed by the
// site's links through its slots, and records what they tell into a run of its own when asked.
class SiteWindow : public QMainWindow {
    Q_OBJECT
public:
    // `links` reaches the site's radars (it may be started before or after); the window does not
    // own it.
    SiteWindow(const Site& site, SiteLinks* links, QWidget* parent = nullptr);
    ~SiteWindow() override;

    const Site& site() const { return site_; }
    SitePlanView* planView() const { return plan_; }
    SiteRadarList* radarList() const { return list_; }
    int chosenRadar() const { return chosen_; }
    // Records every radar's records into `runFile` from now until the window closes, and lets
    // "生成调试报告…" write the commissioning report of the run so far.
    void recordRun(const QString& runFile);
    SiteRunRecording* recording() const { return recording_; }

    void chooseRadar(int radar);
    const SitePose& pose(int radar) const { return poses_.at(radar); }
    void setPose(int radar, const SitePose& pose);
    // "保存站点": the poses written back into the site file; false (and a box) when it fails.
    bool saveSite();
    // Writes a shape drawn on the plan (site coordinates) to the chosen radar as the number and
    // kind set beside the plan ask: false when it is refused before anything is sent.
    bool writeDrawnShape(const QVector<QPointF>& siteVertices);

public slots:
    void showOnline(int radar, bool online);
    void showTargets(int radar, const TargetRecord& record);
    void showStatistics(int radar, const StaticsRecord& record);
    void showShape(int radar, const AreaLineRecord& record);
    void showAnswer(int radar, const QByteArray& value, bool success);
    void showGiveUp(int radar, const QByteArray& value);
    void appendLog(const QString& line);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Sets texts now and again whenever the language changes.
    void keepTranslated(std::function<void()> setTexts);
    QWidget* buildSidePanel();
    QWidget* buildPoseFields();
    QWidget* buildShapeControls();
    void showPoseFields();
    void takePoseFields();
    void applyNumberZeroRule();
    void toggleDrawing(bool on);
    void refreshFigures();
    void showFiguresOf(int radar);
    void settleWrite(int radar, const QByteArray& value, bool accepted);
    void finishRun();

    Site site_;
    SiteLinks* links_;
    SitePlanView* plan_;
    SiteRadarList* list_;
    int chosen_ = -1;
    std::vector<SitePose> poses_; // as placed in the window; the file holds them once saved

    QDoubleSpinBox* poseX_;
    QDoubleSpinBox* poseY_;
    QDoubleSpinBox* heading_;
    QCheckBox* mirror_;
    QSpinBox* number_;
    QRadioButton* drawArea_;
    QRadioButton* drawLine_;
    QSpinBox* width_;
    QPushButton* drawButton_;
    QPlainTextEdit* log_;
    QAction* report_;
    SiteRunRecording* recording_ = nullptr;
    DebugReporter* reporter_ = nullptr;

    QVector<int> reportsThisSecond_;
    QVector<int> reportsPerSecond_;
    QTimer secondTimer_;
    QVector<std::function<void()>> translatedTexts_;
};

// Opens the site file in a window of its own, connected to every radar of the site at once and
// recording its run into a new run file of the working directory, as the main window does; a
// file that cannot be used is refused with a box naming its fault (nothing is opened then).
SiteWindow* openSiteWindow(const QString& sitePath, QWidget* parent);
// Adds the action "站点视图" to the tool bar before `before`: it asks for a site file and opens it.
QAction* addSiteViewAction(QToolBar* toolBar, QAction* before, QWidget* window);
