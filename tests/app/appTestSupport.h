#pragma once

#include "MessageBoxes.h"
#include "myMainWindow.h"
#include "windowInterfaces.h"

#include <QByteArray>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

class QAction;
class QmyDialogSerial;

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

// Takes the place of every message box while it exists. A test announces each box it expects,
// with the answer to give; a box nobody announced fails the running test and is answered No.
class ExpectedBoxes {
public:
    ExpectedBoxes();
    ~ExpectedBoxes();

    void expect(MessageBoxes::Kind kind, const QString& title, const QString& text,
                bool answerYes = false);
    bool allShown() const { return pending.isEmpty(); }
    QString describePending() const;

private:
    struct Box {
        MessageBoxes::Kind kind;
        QString title;
        QString text;
        bool answerYes;
    };
    bool present(MessageBoxes::Kind kind, const QString& title, const QString& text);

    QQueue<Box> pending;
};

// The main window with its protected parts in reach of the tests.
class TestWindow : public myMainWindow {
public:
    using myMainWindow::_optionDialog;
    using myMainWindow::_paramDialog;
    using myMainWindow::_SerialDialog;
    using myMainWindow::_upgradeDialog;
    using myMainWindow::anlyMorvikThread;
    using myMainWindow::com_thread;
    using myMainWindow::serialLink;
    using myMainWindow::sqlThread;
    using myMainWindow::timer;
    using myMainWindow::timer3;

    // Stops the window's own scheduler tick so that a test can step it one tick at a time.
    void stopSchedulerTick();
};

// A parameter dialog stand-in that records what the main window does with it.
class FakeParameterWindow : public ParameterWindow {
public:
    QWidget* widget() override { return &window; }
    void setLink(morvik_Protocol* p, QSpinBox* a) override;
    bool isSettingMode() const override { return settingMode; }
    bool isPlotMode() const override { return plotMode; }
    void appendLog(const QString& line) override { log << line; }
    void setEnterButtonText(const QString& text) override { enterButtonText = text; }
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

    QWidget window;
    morvik_Protocol* protocol = nullptr;
    QSpinBox* addressUi = nullptr;
};

// An upgrade dialog stand-in: a real upgrade-mode signal and a text log.
class FakeUpgradeWindow : public QObject, public UpgradeWindow {
    Q_OBJECT
public:
    QWidget* widget() override { return &window; }
    void setProtocol(morvik_Protocol* p) override { protocol = p; }
    QMetaObject::Connection connectUpgradeMode(morvik_Protocol* p) override;
    void appendText(const QString& line) override { text << line; }
    void enableFileButton() override { ++fileButtonEnables; }
    void showModally() override { ++modalShows; }
    void stopTransfer() override {}
    bool isAborting() const override { return false; }

    QWidget window;
    morvik_Protocol* protocol = nullptr;
    QStringList text;
    int fileButtonEnables = 0;
    int modalShows = 0;

signals:
    void upgradeMode(bool on);
};

// Triggers `action`, which shows the modal serial dialog, lets `operate` work in the dialog and
// closes it again, also when `operate` fails.
void useSerialDialog(QAction* action, const std::function<void(QmyDialogSerial*)>& operate);

// A whole frame around a command code and payload, with its CRC: what a radar would send.
QByteArray radarFrame(quint16 address, const QByteArray& codeAndPayload);
// A target report frame with one target row.
QByteArray targetReport(quint16 address, quint16 streamNum, quint8 id, float x, float y);
