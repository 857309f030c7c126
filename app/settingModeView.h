#pragma once

#include <QObject>

class CommandScheduler;
class CountsModel;
class ParameterWindow;

// What the console shows of the radar's setting mode as the scheduler reports it: the parameter
// dialog's button, tabs and plot mode, and a break in the counts panel's lines across the
// silence of setting mode. The parameter dialog is read through the window's slot for it, which
// stays empty until the dialog is first opened.
class SettingModeView : public QObject {
    Q_OBJECT
public:
    SettingModeView(CommandScheduler& scheduler, ParameterWindow* const& parameterWindow,
                    CountsModel& counts, QObject* parent);

    // A new link or radar is current: neither the radar nor the dialog is in setting mode; true
    // when that left plot mode, which reads the radar's settings again.
    bool startOutsideSettingMode();

private:
    void showEntered();
    void showLeft();
    // The dialog shows the radar outside setting mode; true as above.
    bool showOutside();

    CommandScheduler& scheduler;
    ParameterWindow* const& parameterWindow;
    CountsModel& counts;
};
