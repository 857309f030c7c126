#pragma once

#include "MessageBoxes.h"
#include "liveView.h"
#include "myMainWindow.h"
#include "statusField.h"
#include "statusWarnings.h"
#include "windowInterfaces.h"

#include <QByteArray>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CommandScheduler;
class CounterLabel;
class LinkHealth;
class NetAssistant;
class QAction;
class QFileDialog;
class QTimer;
class QmyDialogSerial;
class QmyOption;
class processMorvikData;

namespace Ui {
class Dialog;
}

// Moves the test program into a temporary working directory for its lifetime, so that the run
// databases the windows make land there.
class TemporaryWorkingDirectory {
public:
    TemporaryWorkingDirectory();
    ~TemporaryWorkingDirectory();
    QString path() const { return directory.path(); }

private:
    QString previous;
    QTemporaryDir directory;
};

// Takes the place of every message box and save-file chooser while it exists. A test announces
// each box it expects, with the answer to give; a box nobody announced fails the running test and
// is answered No, a chooser nobody announced is cancelled.
class ExpectedBoxes {
public:
    ExpectedBoxes();
    ~ExpectedBoxes();

    void expect(MessageBoxes::Kind kind, const QString& title, const QString& text,
                bool answerYes = false);
    // A save-file chooser with this title, answered with `path` (empty: cancelled).
    void expectSaveChooser(const QString& title, const QString& path);
    // A dialog asking for texts with this title, answered with `texts` (nothing: cancelled); one
    // nobody announced is cancelled.
    void expectTexts(const QString& title, const std::optional<QStringList>& texts);
    bool allShown() const {
        return pending.isEmpty() && pendingChoosers.isEmpty() && pendingTexts.isEmpty();
    }
    QString describePending() const;

private:
    struct Box {
        MessageBoxes::Kind kind;
        QString title;
        QString text;
        bool answerYes;
    };
    struct Chooser {
        QString title;
        QString path;
    };
    bool present(MessageBoxes::Kind kind, const QString& title, const QString& text);
    QString choose(const QString& title);

    QQueue<Box> pending;
    QQueue<Chooser> pendingChoosers;
    QQueue<std::pair<QString, std::optional<QStringList>>> pendingTexts;
};

// The clock of the window's command scheduler, which a test sets and advances like a number.
class SchedulerClock {
public:
    explicit SchedulerClock(CommandScheduler& scheduler)
        : scheduler(scheduler) {}
    SchedulerClock& operator=(qint64 ms);
    SchedulerClock& operator+=(qint64 ms);
    operator qint64() const;

private:
    CommandScheduler& scheduler;
};

// The main window with its protected parts in reach of the tests: the one adapter of the window
// tests and the view benchmark.
class TestWindow : public myMainWindow {
public:
    TestWindow();

    // Dialogs and windows.
    using myMainWindow::_NetDialog;
    using myMainWindow::_optionDialog;
    using myMainWindow::_paramDialog;
    using myMainWindow::_SerialDialog;
    using myMainWindow::_upgradeDialog;
    // Thread owners and links.
    using myMainWindow::anlyMorvikThread;
    using myMainWindow::com_thread;
    using myMainWindow::netThread;
    using myMainWindow::serialLink;
    using myMainWindow::session;
    using myMainWindow::sqlThread;
    // What the window itself asks of the radar.
    using myMainWindow::commands;
    // The session's scheduler: its tick, the delayed start of output and its clock.
    CommandScheduler* const scheduler;
    QTimer* const timer3;
    QTimer* const timer;
    SchedulerClock msCnt;
    // The status bar's fields and the echo.
    StatusField* const deviceLabel;
    const std::array<CounterLabel*, 4>& statusLabel;
    LinkHealth* const linkHealth;
    StatusWarnings* const warnings;
    using myMainWindow::formHex;
    using myMainWindow::showRawdata;
    // The live view: the window's central widget.
    LiveView& view() const;

    // Stop the window's own ticks so that a test can step them one at a time; each display tick
    // adds 5 ms of age to every track.
    void stopSchedulerTick();
    void stopDisplayTick();

    QAction* action(const char* name) const;
    // Triggers the network action, closes the modal dialog it shows and returns its form.
    Ui::Dialog* showNetDialog();
    NetAssistant* netWorker() const;

    processMorvikData* decoder() const;
    // Hands a frame to the decoder on its own thread, as a link does.
    void decode(const QByteArray& frame) const;
    // The plot options window, opened through its action as the user does.
    QmyOption* openOptions();
    // The text of a cell of the target table.
    QString cell(int row, int column) const;
    QStringList rowNames() const;
};

// The fixture of the window suites, which derive from it: a temporary working directory for
// the run databases, and for every test the message-box seam and a fresh window. A suite that
// needs more in its init or cleanup calls these first (init) or last (cleanup).
class WindowTest : public QObject {
    Q_OBJECT
protected slots:
    void initTestCase();
    void init();
    // Fails the test if a box it announced was not shown.
    void cleanup();

protected:
    std::unique_ptr<TemporaryWorkingDirectory> workingDirectory;
    std::unique_ptr<ExpectedBoxes> boxes;
    std::unique_ptr<TestWindow> window;
};

// A parameter dialog stand-in that records what the main window does with it.
class FakeParameterWindow : public ParameterWindow {
public:
    QWidget* widget() override { return &window; }
    void setLink(morvik_Protocol* p, QSpinBox* a) override;
    bool isSettingMode() const override { return settingMode; }
    bool isPlotMode() const override { return plotMode; }
    void appendLog(const QString& line) override { log << line; }
    void appendEcho(const QString& line) override { log << line; }
    void showVersion(const QString& text) override { version = text; }
    void showSettingMode(bool entered) override {
        enterButtonText = entered ? QStringLiteral("退出设置模式") : QStringLiteral("进入设置模式");
    }
    void dropSettingModeRequest() override { settingMode = false; }
    void setAllTab(bool enabled) override { tabStates << enabled; }
    void readCurrentPage() override { ++pageReads; }
    void leavePlotMode() override;
    AreaLineKey areaOrLine_info() const override { return drawnShape; }
    bool isPlotArea() const override { return plotArea; }
    bool isHexEcho() const override { return hexEcho; }
    int targetTimeValue() const override { return targetTime; }
    QString targetTimeUnit() const override { return targetTimeUnitText; }

    QWidget window;
    bool settingMode = false;
    bool plotMode = false;
    AreaLineKey drawnShape;
    bool plotArea = true;
    bool hexEcho = true;
    int targetTime = 0;
    QString targetTimeUnitText = QStringLiteral("ms");
    QString version;
    morvik_Protocol* protocol = nullptr;
    QSpinBox* addressUi = nullptr;
    QStringList log;
    QString enterButtonText;
    QList<bool> tabStates;
    int pageReads = 0;
    int plotModeExits = 0;
};

// A plot options window stand-in.
class FakePlotOptionsWindow : public PlotOptionsWindow {
public:
    QWidget* widget() override { return &window; }
    void setLink(morvik_Protocol* p, QSpinBox* a) override;
    bool showsMoreInfo() const override { return false; }
    bool isXMirrored() const override { return false; }
    bool isYMirrored() const override { return false; }
    PlotOptions options() const override { return applied; }
    void apply(const PlotOptions& options) override { applied = options; }

    QWidget window;
    PlotOptions applied;
    morvik_Protocol* protocol = nullptr;
    QSpinBox* addressUi = nullptr;
};

// Triggers `action`, which shows the modal serial dialog, lets `operate` work in the dialog and
// closes it again, also when `operate` fails.
void useSerialDialog(QAction* action, const std::function<void(QmyDialogSerial*)>& operate);

// Runs SQL on a database file with the sqlite3 tool, waiting up to 5 s for a writer to let go of
// it; what the tool prints, trimmed.
QString queryDatabase(const QString& file, const QString& sql);
// Answers the file chooser that comes up next as a modal window: `path` typed into its name box
// and accepted. `answerer` looks for it every 50 ms until then; `inspect`, when given, sees the
// chooser first.
void answerFileChooser(QTimer& answerer, const QString& path,
                       const std::function<void(QFileDialog*)>& inspect = {});

// A whole frame around a command code and payload, with its CRC: what a radar would send.
QByteArray radarFrame(quint16 address, const QByteArray& codeAndPayload);
// A target report frame with one target row.
QByteArray targetReport(quint16 address, quint16 streamNum, quint8 id, float x, float y);
