#include "consoleStatusBar.h"

#include "language.h"
#include "linkHealth.h"
#include "radarChooser.h"
#include "shortcutHints.h"
#include "statusField.h"
#include "statusWarnings.h"

#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

namespace {

// The radar field and the link health field share what the other widgets of the status bar
// leave, the radar field first; in a window as narrow as it goes they show little more than "…".
constexpr int kStatusFieldMinimumWidth = 8;
// A button's widest width with its Chinese text, and the room its frame takes beside a text.
const char* const kChineseWidth = "chineseMaximumWidth";
constexpr int kButtonTextMargin = 12;

} // namespace

ConsoleStatusBar::ConsoleStatusBar(QStatusBar& bar, QWidget* window)
    : QObject(window) {
    // Narrower than its text in a narrow window, it ends the text with "…" rather than cutting
    // the local port short unmarked.
    device = new StatusField(QStringLiteral("deviceLabel"), 80, window);
    // The console's own end matters less than the radar, the radars' list and the link's health:
    // it yields its room to them first, down to a few characters, its whole text in its tool tip.
    device->yieldRoom();
    bar.addWidget(device, 1);
    deviceText = [] {
        return tr("设备：");
    };

    const QStringList counterTexts{tr("目标包："), tr("统计包："), tr("心跳包："), tr("总包：")};
    for (std::size_t i = 0; i < counters.size(); ++i) {
        counters[i] = new CounterLabel(counterTexts[int(i)], 100, window);
        bar.addWidget(counters[i]);
    }
    radar = new StatusField(QStringLiteral("radarLabel"), kStatusFieldMinimumWidth, window);
    bar.addWidget(radar);
    chooser = new RadarChooser(window);
    bar.addWidget(chooser);
    health = new LinkHealth(kStatusFieldMinimumWidth, window);
    // The link's health takes twice the device's share of what is left.
    bar.addWidget(health, 2);
    warningField = new StatusWarnings(kStatusFieldMinimumWidth, window);
    bar.addWidget(warningField);

    clear = addButton(bar, QStringLiteral("BtnClear"), 50);
    restoreWifi = addButton(bar, QStringLiteral("reStoreWIFi"), 70);
    restartRadar = addButton(bar, QStringLiteral("reStoreRadar"), 70);
    setTexts();
}

QPushButton* ConsoleStatusBar::addButton(QStatusBar& bar, const QString& name,
                                         int chineseMaximumWidth) {
    auto* button = new QPushButton(bar.parentWidget());
    button->setObjectName(name);
    button->setProperty(kChineseWidth, chineseMaximumWidth);
    bar.addWidget(button);
    return button;
}

void ConsoleStatusBar::showDevice(std::function<QString()> text) {
    deviceText = std::move(text);
    showDeviceText();
}

void ConsoleStatusBar::showRadar(int address, const QString& endpoint) {
    radarAddress = address;
    radarEndpoint = endpoint;
    showRadarText();
}

void ConsoleStatusBar::clearRadar() {
    showRadar(-1, QString());
}

bool ConsoleStatusBar::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setTexts();
    return QObject::event(event);
}

void ConsoleStatusBar::setTexts() {
    showDeviceText();
    radar->setToolTip(
        tr("正在通讯的雷达：雷达地址 @ 雷达一端的地址（TCP客户端为雷达的IP与端口，TCP服务器为所选"
           "客户端，UDP为所选对端，串口为串口名）。\n左侧“设备”栏显示的是本机一端。"));
    showRadarText();
    const QList<QPair<QPushButton*, QString>> buttons{
        {clear, tr("清空")}, {restoreWifi, tr("恢复WiFi")}, {restartRadar, tr("重启雷达")}};
    for (const auto& [button, text] : buttons) {
        button->setText(text);
        // The Chinese texts keep the bar as it has always been; the English ones are longer.
        const int chineseWidth = button->property(kChineseWidth).toInt();
        const int textWidth = button->fontMetrics().horizontalAdvance(text) + kButtonTextMargin;
        button->setMaximumWidth(currentLanguage() == Language::Chinese
                                    ? chineseWidth
                                    : std::max(chineseWidth, textWidth));
    }
    setShortcutShown(clear, QKeySequence(Qt::CTRL | Qt::Key_L));
}

void ConsoleStatusBar::showDeviceText() {
    device->showText(deviceText());
    device->setToolTip(device->text());
}

void ConsoleStatusBar::showRadarText() {
    if (radarAddress < 0)
        radar->clear();
    else
        radar->setText(tr("雷达%1 @ %2").arg(radarAddress).arg(radarEndpoint));
}
