/*
 * Keeps the parameter dialog and the counts model in step with the setting mode the scheduler
 * reports. Signals drive entering and leaving, while startOutsideSettingMode is called directly
 * for a new link or radar and resets the scheduler first. The dialog pointer is read afresh each
 * time, because it can be null.
 */
#include "settingModeView.h"

#include "commandScheduler.h"
#include "countsModel.h"
#include "windowInterfaces.h"

SettingModeView::SettingModeView(CommandScheduler& scheduler,
                                 ParameterWindow* const& parameterWindow, CountsModel& counts,
                                 QObject* parent)
    : QObject(parent)
    , scheduler(scheduler)
    , parameterWindow(parameterWindow)
    , counts(counts) {
    connect(&scheduler, &CommandScheduler::settingModeEntered, this, &SettingModeView::showEntered);
    connect(&scheduler, &CommandScheduler::settingModeLeft, this, &SettingModeView::showLeft);
    connect(&scheduler, &CommandScheduler::settingModeNotEntered, this, [this] {
        // Written with this-> because the plain name would mean the constructor's parameter, which
        // the lambda does not capture.
        if (this->parameterWindow)
            this->parameterWindow->dropSettingModeRequest();
    });
}

bool SettingModeView::startOutsideSettingMode() {
    scheduler.startNewLink();
    // False also covers a missing dialog: no settings were read, so the caller must read them.
    if (!parameterWindow)
        return false;
    parameterWindow->dropSettingModeRequest();
    return showOutside();
}

void SettingModeView::showEntered() {
    // The radar reports no more until setting mode ends: no line is drawn across that gap.
    counts.breakLines();
    if (!parameterWindow)
        return;
    parameterWindow->showSettingMode(true);
    parameterWindow->setAllTab(true);
    parameterWindow->readCurrentPage();
}

void SettingModeView::showLeft() {
    if (parameterWindow)
        showOutside();
}

// Callers must have tested parameterWindow for null.
bool SettingModeView::showOutside() {
    parameterWindow->showSettingMode(false);
    const bool plotting = parameterWindow->isPlotMode();
    if (plotting)
        parameterWindow->leavePlotMode();
    parameterWindow->setAllTab(false);
    return plotting;
}
