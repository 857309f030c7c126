#pragma once

// myMainWindow is one class spread over files that each hold one group of its members:
//
//   app/myMainWindow.cpp        construction, threads, resize, close, closeWindows, the
//                               shortcuts and the texts set in code, again on a new language
//   (app/languageMenu.*         the tool bar's "语言 / Language" menu; app/language.*: the
//                               language of every text, chosen, applied and remembered)
//   app/linkSwitching.cpp       do_portTypeChange: the decoder, the windows and readySend moved
//                               to the link just published; chooseRadar: another radar commanded
//   app/startupConnection.cpp   opening the link named on the command line through its dialog
//   app/mainWindowActions.cpp   the tool-bar actions, the link dialogs, the parameter dialog and
//                               the plot options window made on first use, the counts panel
//                               "计数曲线" (view/countsPanel.*, a dock plotting view/countsModel.*)
//                               and its action
// and the classes of its own that it makes and connects:
//   (app/consoleStatusBar.*     the status bar: the device and radar fields, the packet
//                               counters, the radars' list, the link health (app/linkHealth.*),
//                               the red warnings (app/statusWarnings.*) and the buttons)
//   (app/linkStateView.*        the actions, the device and radar fields and the health watch as
//                               the links open and close, and a serial device gone and back)
//   (app/radarCommands.*        what the window itself asks of the radar: its basic settings read
//                               afresh, a command after stopping output, its output released
//                               before the link closes, "重启雷达" and "恢复WiFi")
//   (app/outcomeReporter.*      what the scheduler reports of the radar's answers: the log line,
//                               the box, the word that a command went unanswered, the version;
//                               app/commandNames.*: what the console calls each command there)
//   (app/settingModeView.*      the parameter dialog and the counts panel following the radar's
//                               setting mode)
//   (session/radarSession.*     the decoder thread and the command scheduler, which asks the
//                               registry for the open link through app/registryLink.*)
//   (session/runFactsRecording.* the run's radar configurations and link health, recorded;
//                               made in connectWorkers, told of links by do_portTypeChange and
//                               app/linkStateView.*, finished in stopThreads)
//   (app/configReview.*        the radar's configuration saved to a file, and a file compared
//                               with the radar and written to it in "配置差异")
//   (app/runExporter.*          "导出记录…": the current run file exported, off the GUI thread)
//   (app/debugReporter.*        "生成调试报告…": the commissioning report of the current run,
//                               written off the GUI thread)
//   (app/walkTestWindow.*       "计数验证": the walk test window, the lines and areas it offers,
//                               its statistics and the recording of each finished test)
//   (app/windowPlacement.*      where a window goes beside the main window when first shown)
//   (app/statusField.*          a status-bar field that ends a text too long for it with "…")
// and, in view/:
//   view/chartSetup.cpp         the chart, its axes and labels, the target table
//   view/targetView.cpp         targets, tracks, the table and the count labels; reports are
//                               shown at the paced repaint (showPendingTargets); clearing them
//                               when a link closes, behind the reports still on their way
//                               (behindPendingReports)
//   view/displayTick.cpp        the 5 ms display tick: counters, fading tracks, raw echo, the
//                               release of the track slots of radars fallen silent
//   view/refreshTime.cpp        the refresh time taken from the report period
//   view/wallView.cpp           areas and trigger lines on the chart, their labels and presses
//   view/wallDrawing.cpp        drawing a new area or line with the mouse

#include "chartClasses.h"
#include "morvik_records.h"
#include "registryLink.h"
#include "targetTable.h"
#include "trackSlot.h"
#include "wallDict.h"
#include "windowInterfaces.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>

struct LinkUrl;
struct RadarConfig;
class NetThread;
class RadarSession;
class RunFactsRecording;
class QGraphicsSimpleTextItem;
class ConfigReview;
class ConsoleStatusBar;
class CountsModel;
class DebugReporter;
class OutcomeReporter;
class SettingModeView;
class CountsPanel;
class LinkHealth;
class LinkStateView;
class StatusWarnings;
class StatusField;
class QLabel;
class RadarCommands;
class RadarsOnLink;
class QStandardItemModel;
class QTimer;
class QmyDialogSerial;
class QmyNetPortDialog;
class RunExporter;
class SerialLink;
class morvik_Protocol;
class mySqlThread;
class plot_view;
class thread_Morvik;
class thread_serial;
class WalkTestWindow;

namespace Ui {
class MainWindow;
}

// The only top-level window. It owns the worker threads and the radar session for the whole run,
// switches the decoder and the command sender over to whichever link opens, and shows what the
// session reports of the radar's answers.
class myMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit myMainWindow(QWidget* parent = nullptr);
    ~myMainWindow() override;

    // Hides the windows that only make sense with an open link; they keep their state.
    void closeWindows();
    QString dataBaseName() const { return dataBaseFile; }
    // The scheduler's clock: milliseconds counted while a link is open.
    qint64 msCount() const;

    static constexpr int kDisplayTickMs = 5;
    // The text with a space after every pair of characters.
    static QString formHex(const QString& text);
    // Opens the link through its dialog as if the user had filled it in and pressed its
    // button; returns why the dialog would refuse the settings, or nothing when the open was
    // attempted (a failed open is reported as the dialog reports it).
    QString openLinkAtStartup(const LinkUrl& url, int address);

    // Opens "配置差异" for the file once the link given at start-up is open.
    void reviewConfigWhenConnected(const RadarConfig& file, const QString& path);

    // The plot options window, created hidden on first use.
    PlotOptionsWindow& plotOptionsWindow();

    // Rounds a new area corner to 0.1 m and lines it up with a neighbouring corner.
    void adjust_point(QPointF& point, const WallEntry& entry) const;

public slots:
    // Rewires the decoder and readySend to the link that has just been published.
    void do_portTypeChange();

    // The live view of targets and counts.
    void do_plot_radars(const TargetRecord& record);
    void do_statics_updata(const StaticsRecord& record);
    void do_getTarTime(const ReportTimeRecord& record);
    // Takes the refresh time from the target report period shown in the parameter dialog.
    void getRealTime();
    void do_upgradeDeltaTime(bool up);
    // The 5 ms display tick.
    void do_timer2_out();

    // Areas and trigger lines on the chart.
    void add_wall(const AreaLineKey& key);
    void plotRcvedWall(const AreaLineRecord& record);
    void do_changeWallLabelPos();
    // Puts every area, line and target label back on its point after the plot area changed.
    void do_placeChartLabels();
    void do_plot_point(const QPointF& point);
    void do_plot_wall2(const QPointF& cursor);
    void do_restoreSeriesPen(const AreaLineKey& key);
    void wallScatterPressed(const QPointF& point);
    void wallLinePressed(const QPointF& point);
    void do_main_clearWall();

signals:
    // The session's scheduler sends through this.
    void readySend(const QByteArray& frame);
    // The radar has answered an area or line write: accepted it, or refused it (also by giving no
    // answer at all).
    void RadarWallSet(bool accepted);
    void closeSql();
    // The radar has accepted a new target report period set in the parameter dialog.
    void targetReportTimeConfirmed();
    // A shape on the chart has been pressed.
    void XYseriesPressd(const AreaLineKey& key);
    // The vertices of the shape being drawn followed by the cursor.
    void pointsSend(const QVector<QPointF>& points);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A new language: the form's texts and those set in code.
    void changeEvent(QEvent* event) override;

    // Echoes the last valid frame into the parameter dialog's log.
    void showRawdata();
    // The 32 track slots of a radar.
    void addRadarPath(quint16 address);
    // Deletes them again, with their tracks and labels.
    void releaseRadarPath(quint16 address);
    // Brings the targets reported since the last call onto the chart and, ten times a second at
    // most, into the table, just before the chart repaints; returns whether it changed the chart.
    bool showPendingTargets();

    Ui::MainWindow* ui;
    ConsoleStatusBar* statusFields = nullptr; // the link's two ends, counters, health, warnings
    QList<QLabel*> labelList;

    mySqlThread* sqlThread;
    thread_serial* com_thread;
    NetThread* netThread;
    SerialLink* serialLink;

    QTimer* timer2; // display tick

    // Created on first use and kept until exit.
    QmyNetPortDialog* _NetDialog = nullptr;
    QmyDialogSerial* _SerialDialog = nullptr;
    PlotOptionsWindow* _optionDialog = nullptr;
    ParameterWindow* _paramDialog = nullptr;
    UpgradeWindow* _upgradeDialog = nullptr;

    // The decoder thread and the command scheduler, which ask the registry for the open link.
    RegistryLink registryLink{_paramDialog};
    RadarSession* session;
    thread_Morvik* anlyMorvikThread;      // the session's decoder thread, owned by the session
    ConfigReview* configReview = nullptr; // configuration files against the radar
    OutcomeReporter* outcomes = nullptr;  // the radar's answers: log lines, boxes, no answer
    SettingModeView* settingMode = nullptr;
    LinkStateView* linkState = nullptr;     // the actions and fields that follow the links
    RadarCommands* commands = nullptr;      // what the window itself asks of the radar
    RunExporter* runExporter = nullptr;     // "导出记录…": the current run file to CSV files
    WalkTestWindow* walkTest = nullptr;     // "计数验证"
    DebugReporter* debugReporter = nullptr; // "生成调试报告…": the commissioning report
    CountsModel* countsModel = nullptr;     // the counts of the last minutes, kept while hidden
    CountsPanel* countsPanel = nullptr;     // "计数曲线", closed at start
    // What the run database holds besides the reports: each radar's configuration as the
    // session's answers tell it, and the run's link health (session/runFactsRecording.*).
    RunFactsRecording* runFacts = nullptr;

    // The chart; every series is attached to Xaix and Yaix.
    QChart* chart = nullptr;
    QValueAxis* Xaix = nullptr;
    QValueAxis* Yaix = nullptr;
    plot_view* Plot_View = nullptr;
    TrackLayer* trackLayer = nullptr;        // the targets' tracks and markers, over every series
    QStandardItemModel* itemModel = nullptr; // the target table
    TargetTable targetTable{kSlotsPerRadar}; // what itemModel shows after showPendingTargets
    QMap<quint16, QVector<TrackSlot>> radar_path;
    // The radars heard on the link and the one commanded: what names, colours and shows them.
    RadarsOnLink* radarsOnLink = nullptr;
    WallDict wall_dict;
    PenPair tempPen{QPen(), QPen(QColor(0, 0, 0), 3, Qt::DotLine)};

    // Display state.
    qint64 freshTime = 750; // refresh time in ms, never below 50
    int freshDelta = 0;     // extra delay in ms, in steps of 100
    qint64 tarCntTemp = 0;  // the decoder's target counter at the previous tick
    qint64 tarCntStamp = 0; // msCount() when that counter last changed
    qint64 total = 0;       // the three counters added up, as last shown
    bool tableBlank = true; // every cell of the target table is empty

private slots:
    void on_act_Net_triggered();
    void on_act_Serial_triggered();
    void on_act_Upgrade_triggered();
    void on_act_GetVersion_triggered();
    void on_act_Plot_triggered();
    void on_act_SetParm_triggered();
    void on_act_CountsPanel_toggled(bool checked);

private:
    // The shortcuts with the tool tips that name them, and the texts set in code, in the current
    // language: at construction and on every change of language.
    void setShortcuts();
    // The target table keeps a few rows in sight beside a high counts panel.
    void keepTableRowsInSight();
    // What the engineer does with the run besides watching it: export it, check the counts with a
    // walk test, report on it.
    void createRunTools();
    void startThreads();
    void connectWorkers();
    void stopThreads();
    // What the session's scheduler sends, and what it reports of the radar's answers.
    void connectSession();
    void createNetDialog();
    void createSerialDialog();
    void createOptionWindow();
    void createParameterDialog();
    void createCountsPanel();
    // The width or height of the window that the counts panel takes where it is docked.
    QSize dockedCountsPanelRoom() const;

    void set_Chart();
    void set_TargetTable();
    void addToChart(QAbstractSeries* series);
    // A label above every series, in the bold 12-point font of the chart's labels.
    QGraphicsSimpleTextItem* newChartLabel(const QString& text);

    // The status bar's button; not a slot, because it is made after the form connected its
    // handlers by name.
    void on_BtnClear_clicked();

    void createUpgradeDialog();
    void attachUpgradeWindow(morvik_Protocol* protocol);

    void showUpgradeEnded();
    void showUpgradeCommandSent();

    // Notes a report of a target in its slot; the chart shows it with showPendingTargets.
    void moveTarget(TrackSlot& slot, const TargetRow& row, bool moreInfo);
    void showTarget(TrackSlot& slot, const QString& radarPrefix);
    void placeTargetLabels();
    enum class LabelVisibility { Keep, Show };
    void placeWallLabels(LabelVisibility visibility);
    // The label of an area or line: "区域N" or "线N" in the current language; again for every
    // shape when the language changes.
    static void nameWall(QGraphicsSimpleTextItem& label, int number, bool line);
    void nameWallsAgain();
    // Once the reports of a closed link still on their way have come through, empties the
    // table, the count labels and the packet counters.
    void clearLiveViewBehindPendingReports();
    // Runs `then` on this thread once the reports decoded so far have come through.
    void behindPendingReports(const std::function<void()>& then);
    void clearLiveView();
    // Shows the decoder's packet counters and returns its target counter.
    qint64 showPacketCounters();
    void blankTableWhenReportsStop();
    void noteTargetCount(qint64 targetCount);
    void fadeTracks();
    void releaseSilentRadars();
    // The radar to command, chosen in the status bar's list while the link stays open.
    void chooseRadar(int address);
    // Names, colours and what the table and the counts show, after the radars heard or the
    // chosen radar changed.
    void followShownRadars();
    void colourTracks();

    WallEntry* wallEntry(const AreaLineKey& key);
    // The entry that the parameter dialog's plot mode draws, if any.
    WallEntry* drawnEntry();
    void placeAreaCorner(WallEntry& entry, QPointF corner);
    void placeLineEnd(WallEntry& entry, const QPointF& end);
    void addVertex(WallEntry& entry, const QPointF& vertex);
    void emitPressedShape(const QObject* series);

    QString dataBaseFile;
    bool threadsStopped = false;
};
