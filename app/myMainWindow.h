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
//   app/displayTick.cpp         the 5 ms display tick: raw echo, counters, the live view's step;
//                               the refresh time as the parameter dialog sets it
//   (view/liveView.*            the live view: the chart with its tracks, areas and lines, the
//                               target table and the count labels, the form's central widget;
//                               fed from feedLiveView, cleared when a link closes behind the
//                               reports still on their way, behindPendingReports in
//                               linkSwitching.cpp)

#include "registryLink.h"
#include "windowInterfaces.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>

#include <functional>

struct LinkUrl;
struct RadarConfig;
class NetThread;
class RadarSession;
class RunFactsRecording;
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
class LiveView;
class RadarCommands;
class QTimer;
class QmyDialogSerial;
class QmyDialogUpgrade;
class QmyNetPortDialog;
class RunExporter;
class SerialLink;
class morvik_Protocol;
class mySqlThread;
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

public slots:
    // Rewires the decoder and readySend to the link that has just been published.
    void do_portTypeChange();

    // Takes the refresh time from the target report period shown in the parameter dialog.
    void getRealTime();
    // The extra delay of the refresh time one step up or down, told in the parameter dialog.
    void do_upgradeDeltaTime(bool up);
    // The 5 ms display tick.
    void do_timer2_out();

signals:
    // The session's scheduler sends through this.
    void readySend(const QByteArray& frame);
    // The radar has answered an area or line write: accepted it, or refused it (also by giving no
    // answer at all).
    void RadarWallSet(bool accepted);
    void closeSql();
    // The radar has accepted a new target report period set in the parameter dialog.
    void targetReportTimeConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A new language: the form's texts and those set in code.
    void changeEvent(QEvent* event) override;

    // Echoes the last valid frame into the parameter dialog's log.
    void showRawdata();

    Ui::MainWindow* ui;
    ConsoleStatusBar* statusFields = nullptr; // the link's two ends, counters, health, warnings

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

    LiveView* liveView = nullptr; // the form's central widget
    qint64 total = 0;             // the three packet counters added up, as last shown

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
    // The decoder's records into the live view, and what it reads of the plot options window and
    // the area editor.
    void feedLiveView();

    // The status bar's button; not a slot, because it is made after the form connected its
    // handlers by name.
    void on_BtnClear_clicked();

    void createUpgradeDialog();

    // Once the reports of a closed link still on their way have come through, empties the
    // table, the count labels and the packet counters.
    void clearLiveViewBehindPendingReports();
    // Runs `then` on this thread once the reports decoded so far have come through.
    void behindPendingReports(const std::function<void()>& then);
    void clearLiveView();
    // Shows the decoder's packet counters and returns its target counter.
    qint64 showPacketCounters();
    // The radar to command, chosen in the status bar's list while the link stays open.
    void chooseRadar(int address);
    // The counts panel shows the radar that the count labels show.
    void followShownRadars();

    QString dataBaseFile;
    bool threadsStopped = false;
};
