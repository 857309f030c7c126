#pragma once

// myMainWindow is one class spread over files that each hold one group of its members:
//
//   app/myMainWindow.cpp        construction, threads, status bar, resize, close, closeWindows,
//                               the shortcuts and the texts set in code, again on a new language
//   (app/languageMenu.*         the tool bar's "语言 / Language" menu; app/language.*: the
//                               language of every text, chosen, applied and remembered)
//   app/linkSwitching.cpp       do_portTypeChange, getRadarInfo, the open-link checks
//   app/linkState.cpp           the device label, the radar field and the actions as the links
//                               open and close
//   (app/linkHealth.*           the status bar's link health field, a widget of its own)
//   (app/counterLabel.*         a status-bar packet counter, a widget of its own)
//   (app/statusWarnings.*       the status bar's red warnings: recording paused, no answer)
//   app/startupConnection.cpp   opening the link named on the command line through its dialog
//   app/radarSessionClient.cpp  the radar session (session/radarSession.*: the decoder thread
//                               and the command scheduler) and the forwards to its scheduler
//   (session/runFactsRecording.* the run's radar configurations and link health, recorded;
//                               made in connectWorkers, told of links in linkSwitching.cpp and
//                               linkState.cpp, finished in stopThreads)
//   (app/registryLink.*         what the scheduler asks of the link, answered from the registry)
//   app/replyHandling.cpp       what the scheduler reports of the radar's answers: outcome log
//                               and boxes, setting mode; the word that a command went
//                               unanswered
//   (app/commandNames.*         what the console calls each command in those lines)
//   (app/configReview.*        the radar's configuration saved to a file, and a file compared
//                               with the radar and written to it in "配置差异")
//   (app/runExporter.*          "导出记录…": the current run file exported, off the GUI thread)
//   app/mainWindowActions.cpp   the tool-bar actions and status-bar buttons, dialog creation and
//                               first placement (app/windowPlacement.*: where, beside the window),
//                               the counts panel "计数曲线" (view/countsPanel.*, a dock plotting
//                               view/countsModel.*) and its action
//   app/walkTestWindow.cpp      "计数验证": the walk test window, the lines and areas it offers,
//                               its statistics and the recording of each finished test
//   app/debugReport.cpp         "生成调试报告…": the commissioning report of the current run,
//                               written off the GUI thread
//   (app/statusField.*          a status-bar field that ends a text too long for it with "…")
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
#include "counterLabel.h"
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

#include <array>
#include <functional>

enum class NetMode;
struct LinkUrl;
struct RadarConfig;
struct ReportOptions;
class NetThread;
class RadarSession;
class RunFactsRecording;
class QGraphicsSimpleTextItem;
class ConfigReview;
class CountsModel;
class CountsPanel;
class LinkHealth;
class StatusWarnings;
class StatusField;
class QLabel;
class RadarsOnLink;
class QStandardItemModel;
class QThread;
class QTimer;
class QmyDialogSerial;
class QmyDialogUpgrade;
class QmyNetPortDialog;
class RunExporter;
class SerialLink;
class morvik_Protocol;
class mySqlThread;
class myDialogWalkTest;
class plot_view;
class thread_Morvik;
class thread_serial;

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
    // Queues the reads of the radar's basic settings.
    void getRadarInfo();
    // The session's command scheduler: its 100 ms tick, the radar's answer, the delayed start
    // of output after a burst.
    void do_timer3_out();
    void do_setReplyToF(bool success);
    void do_bufEmpty();
    void do_timer_out();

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
    // The session's scheduler sends and ends its bursts through these.
    void readySend(const QByteArray& frame);
    void bufEmpty();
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
    StatusField* deviceLabel = nullptr; // the console's end of the link
    std::array<CounterLabel*, 4> statusLabel{};
    QLabel* radarLabel = nullptr; // the radar's address and its end of the link
    LinkHealth* linkHealth = nullptr;
    StatusWarnings* warnings = nullptr; // a recording pause, an unanswered command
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
    QmyDialogUpgrade* _upgradeDialog = nullptr;
    myDialogWalkTest* _walkTestDialog = nullptr;

    // The decoder thread and the command scheduler, which ask the registry for the open link.
    RegistryLink registryLink{_paramDialog};
    RadarSession* session;
    thread_Morvik* anlyMorvikThread;      // the session's decoder thread, owned by the session
    ConfigReview* configReview = nullptr; // configuration files against the radar
    RunExporter* runExporter = nullptr;   // "导出记录…": the current run file to CSV files
    CountsModel* countsModel = nullptr;   // the counts of the last minutes, kept while hidden
    CountsPanel* countsPanel = nullptr;   // "计数曲线", closed at start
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
    void on_act_WalkTest_triggered();
    void on_act_ExportRun_triggered();
    void on_act_DebugReport_triggered();

    // What the window shows of the links as they open and close.
    void showSerialLinkOpened();
    void showSerialLinkClosed();
    // The open serial link's device went away and came back.
    void connectSerialDeviceLoss();
    void showNetLinkOpened(const QString& description);
    void showNetLinkClosed();
    void setLinkActionsEnabled(bool enabled);
    // Names the radar that the current link talks to, or nothing without one.
    void showRadarEndpoint();

private:
    void set_StatusBar();
    // The shortcuts with the tool tips that name them, and the texts set in code, in the current
    // language: at construction and on every change of language.
    void setShortcuts();
    void setStatusBarTexts();
    // Shows what the device label names: `text` gives it in the current language.
    void showDevice(std::function<QString()> text);
    void showDeviceText();
    // The target table keeps a few rows in sight beside a high counts panel.
    void keepTableRowsInSight();
    void startThreads();
    void connectWorkers();
    void stopThreads();
    void createNetDialog();
    void createSerialDialog();
    static QStringList availableSerialPorts();
    QString openNetLinkAtStartup(NetMode mode, const LinkUrl& url, int address);
    QString openSerialLinkAtStartup(const LinkUrl& url, int address);
    void createOptionWindow();
    void createParameterDialog();
    void createWalkTestDialog();
    // A walk test needs the radar's counts: it ends with its link.
    void endWalkTest();
    void createCountsPanel();
    // The width or height of the window that the counts panel takes where it is docked.
    QSize dockedCountsPanelRoom() const;
    // Beside this window where the screen has room, rather than over the chart.
    void placeBesideThisWindow(QWidget* window) const;

    void set_Chart();
    void set_TargetTable();
    void addToChart(QAbstractSeries* series);
    // A label above every series, in the bold 12-point font of the chart's labels.
    QGraphicsSimpleTextItem* newChartLabel(const QString& text);

    // The status bar's buttons; not slots, because they are made after the form connected its
    // handlers by name.
    void on_reStoreRadar_clicked();
    void on_reStoreWIFi_clicked();
    void on_BtnClear_clicked();

    bool linkIsOpen() const;
    // Shows "通讯口未打开" when no link is open.
    bool requireOpenLink();
    int currentAddress() const;
    // Asks first; on Yes with an open link queues stop output and the frame `build` makes.
    bool queueAfterStopOutput(const QString& title, const QString& question,
                              QByteArray (*build)(int address));
    // Queues stop output and the frame `build` makes on the open link.
    void queueWithStopOutput(QByteArray (*build)(int address));
    void createUpgradeDialog();
    // Has the writer commit what it holds, and returns the file it records into now.
    QString committedRunFile();
    // Waits for a report being written.
    void finishDebugReport();
    // The site, customer and engineer a report names: asked at the first report of the session,
    // starting from those remembered.
    void fillReportParties(ReportOptions& options);

    void connectSession();
    // `value` below is the command code of the frame the radar answered (or never answered) with
    // its first payload byte.
    void showOutcome(const QByteArray& value, bool success);
    void logOutcome(const QByteArray& value, bool success);
    void showOutcomeBox(const QByteArray& value, bool success);
    // Tells the engineer that the radar never answered the last frame.
    void reportGiveUp(const QByteArray& value);
    QString commandNameOf(const QByteArray& value) const;
    void showSettingModeEntered();
    void showSettingModeLeft();
    // The parameter dialog shows the radar outside setting mode; true when that left plot mode,
    // which reads the radar's settings again.
    bool showOutsideSettingMode();
    // A new link is current: neither the radar nor the dialog is in setting mode; true as above.
    bool startOutsideSettingMode();
    // A radar is new on the link (a new link, or a device back on its own): it starts outside
    // setting mode and its basic settings are read, a burst that ends with the start of output.
    void readRadarAfresh();
    // The link closes or the console ends: a radar whose output the console stopped is told to
    // start it again first.
    void releaseRadarOutput();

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
    // The radar whose address every frame built carries, -1 without a link.
    int commandedAddress() const;

    WallEntry* wallEntry(const AreaLineKey& key);
    // The entry that the parameter dialog's plot mode draws, if any.
    WallEntry* drawnEntry();
    void placeAreaCorner(WallEntry& entry, QPointF corner);
    void placeLineEnd(WallEntry& entry, const QPointF& end);
    void addVertex(WallEntry& entry, const QPointF& vertex);
    void emitPressedShape(const QObject* series);

    QString dataBaseFile;
    bool threadsStopped = false;
    QThread* reportJob = nullptr; // writing a commissioning report
    bool reportPartiesAsked = false;
    std::function<QString()> deviceText; // the device label's text, in the current language
};
