/*
 * Connects the window to its radar session: scheduler signals are passed on as window signals or
 * handled by window methods, and received frames are searched for a version answer. The remaining
 * methods hand their calls straight to the scheduler. None of them tests the session, so it must
 * exist before any of them runs.
 */
#include "myMainWindow.h"

#include "commandScheduler.h"
#include "configAssembly.h"
#include "radarSession.h"

void myMainWindow::connectSession() {
    CommandScheduler* scheduler = session->scheduler();
    // Link switching connects the window's readySend to the open link's send function.
    connect(scheduler, &CommandScheduler::readySend, this, &myMainWindow::readySend);
    connect(scheduler, &CommandScheduler::bufEmpty, this, &myMainWindow::bufEmpty);
    connect(scheduler, &CommandScheduler::commandAnswered, this, &myMainWindow::showOutcome);
    connect(scheduler, &CommandScheduler::commandGivenUp, this, &myMainWindow::reportGiveUp);
    connect(scheduler, &CommandScheduler::settingModeEntered, this,
            &myMainWindow::showSettingModeEntered);
    connect(scheduler, &CommandScheduler::settingModeLeft, this,
            &myMainWindow::showSettingModeLeft);
    // The lambda tests the dialog when the signal arrives, not when it is connected, so a dialog
    // opened later is still served.
    connect(scheduler, &CommandScheduler::settingModeNotEntered, this, [this] {
        if (_paramDialog)
            _paramDialog->dropSettingModeRequest();
    });
    // Beside its button, where the echo of the reports that follow cannot scroll it away.
    connect(session, &RadarSession::frameReceived, this, [this](const QByteArray& frame) {
        if (!_paramDialog)
            return;
        // Frames that hold no version answer give an empty optional and are passed over.
        if (const std::optional<QString> version = versionAnswerText(frame))
            _paramDialog->showVersion(*version);
    });
}

qint64 myMainWindow::msCount() const {
    return session->scheduler()->msCount();
}

void myMainWindow::do_timer3_out() {
    session->scheduler()->do_timer3_out();
}

void myMainWindow::do_setReplyToF(bool success) {
    session->scheduler()->do_setReplyToF(success);
}

void myMainWindow::do_bufEmpty() {
    session->scheduler()->do_bufEmpty();
}

void myMainWindow::do_timer_out() {
    session->scheduler()->do_timer_out();
}
