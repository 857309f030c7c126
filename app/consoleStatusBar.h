#pragma once

#include "counterLabel.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class LinkHealth;
class QPushButton;
class QStatusBar;
class RadarChooser;
class StatusField;
class StatusWarnings;

// The main window's status bar, left to right: the device field (the console's end of the link),
// the four packet counters, the radar field (the radar commanded and its end of the link), the
// list of the radars that share the link, the link's health, the red warnings and the buttons
// "清空", "恢复WiFi" and "重启雷达". Its texts follow the language.
class ConsoleStatusBar : public QObject {
    Q_OBJECT
public:
    ConsoleStatusBar(QStatusBar& bar, QWidget* window);

    StatusField& deviceField() const { return *device; }
    const std::array<CounterLabel*, 4>& packetCounters() const { return counters; }
    RadarChooser& radarChooser() const { return *chooser; }
    LinkHealth& linkHealth() const { return *health; }
    StatusWarnings& warnings() const { return *warningField; }
    QPushButton& clearButton() const { return *clear; }
    QPushButton& restoreWifiButton() const { return *restoreWifi; }
    QPushButton& restartRadarButton() const { return *restartRadar; }

    // Shows what the device field names: `text` gives it in the current language, again after
    // a change of language.
    void showDevice(std::function<QString()> text);
    // The same again, after what it names changed.
    void showDeviceAgain() { showDeviceText(); }
    // The radar commanded and its end of the link; nothing when no radar is reached.
    void showRadar(int address, const QString& endpoint);
    void clearRadar();

protected:
    // A new language reaches the window's children too.
    bool event(QEvent* event) override;

private:
    QPushButton* addButton(QStatusBar& bar, const QString& name, int chineseMaximumWidth);
    void setTexts();
    void showDeviceText();
    void showRadarText();

    StatusField* device;
    std::array<CounterLabel*, 4> counters{};
    StatusField* radar;
    RadarChooser* chooser;
    LinkHealth* health;
    StatusWarnings* warningField;
    QPushButton* clear;
    QPushButton* restoreWifi;
    QPushButton* restartRadar;
    std::function<QString()> deviceText;
    int radarAddress = -1; // -1: no radar reached
    QString radarEndpoint;
};
