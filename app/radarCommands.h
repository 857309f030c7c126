#pragma once

#include <QObject>
#include <QString>

class CommandScheduler;
class QWidget;
class RegistryLink;
class SettingModeView;

// What the main window itself asks of the radar commanded on the open link: its basic settings,
// read as the radar is new on the link; a command after stopping its output (a restart, a WiFi
// restore, each asked first); the start of its output again before its link closes. Without a
// link it says "通讯口未打开" where one is needed.
class RadarCommands : public QObject {
    Q_OBJECT
public:
    RadarCommands(const RegistryLink& link, CommandScheduler& scheduler,
                  SettingModeView& settingMode, QWidget* window);

    bool linkIsOpen() const;
    // Shows "通讯口未打开" when no link is open.
    bool requireOpenLink();
    // The radar whose address every frame built carries, -1 without a link.
    int commandedAddress() const;
    // Queues stop output and the frame `build` makes on the open link.
    void queueWithStopOutput(QByteArray (*build)(int address));

public slots:
    // Queues the reads of the radar's basic settings.
    void readBasicSettings();
    // A radar is new on the link (a new link, another radar chosen, a device back on its own):
    // it starts outside setting mode and its basic settings are read, a burst that ends with the
    // start of output.
    void readRadarAfresh();
    // The link closes or the console ends: a radar whose output the console stopped is told to
    // start it again first.
    void releaseRadarOutput();
    // The status bar's "重启雷达" and "恢复WiFi", each asked first.
    void restartRadar();
    void restoreWifi();

private:
    // Asks first; on Yes with an open link queues stop output and the frame `build` makes.
    void queueAfterStopOutput(const QString& title, const QString& question,
                              QByteArray (*build)(int address));

    const RegistryLink& link;
    CommandScheduler& scheduler;
    SettingModeView& settingMode;
    QWidget* const window;
};
