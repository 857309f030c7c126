#pragma once

#include <QObject>
#include <QString>

class ConsoleStatusBar;
class NetAssistant;
class QSpinBox;
class RadarCommands;
class RunHealth;
class SerialLink;

namespace Ui {
class MainWindow;
}

// What the main window shows of the links as they open and close: the tool-bar actions that need
// a link, the device field (the console's end) and the radar field (the radar commanded and its
// end) of the status bar, the watch on the link's health, and the serial device going away and
// coming back. The links report; the window decides what else follows.
class LinkStateView : public QObject {
    Q_OBJECT
public:
    LinkStateView(const Ui::MainWindow& form, ConsoleStatusBar& statusFields,
                  const SerialLink& serialLink, const NetAssistant& net, RunHealth& runHealth,
                  const RadarCommands& commands, QObject* parent);

public slots:
    // `addressBox` is the serial dialog's: the radar chosen on a shared link changes it.
    void showSerialLinkOpened(const QSpinBox* addressBox);
    void showSerialLinkClosed();
    void showNetLinkOpened(const QString& description);
    void showNetLinkClosed();
    void showNetLinkDescription(const QString& description);
    void setLinkActionsEnabled(bool enabled);
    // Names the radar that the current link talks to, or nothing without one.
    void showRadarEndpoint();

signals:
    // The open link has closed: what the window shows of its radar ends.
    void linkClosed();
    // The serial device of the open link has gone away, or come back.
    void serialDeviceLost();
    void serialDeviceBack();
    // The radar commanded now, -1 without a link.
    void radarCommanded(int address);

private:
    void connectSerialDeviceLoss();
    void showLinkClosed();

    const Ui::MainWindow& form;
    ConsoleStatusBar& statusFields;
    const SerialLink& serialLink;
    const NetAssistant& net;
    RunHealth& runHealth;
    const RadarCommands& commands;
};
