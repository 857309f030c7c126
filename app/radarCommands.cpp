/*
 * Builds frames for the radar on the open link and puts them in the protocol's frame_buf, taking
 * address and protocol from the link at the moment of each call. Commands started by the user pass
 * through a question and a link check before they are queued. Reading a new radar goes through the
 * setting mode view first, which decides whether the reads still have to be queued here.
 */
#include "radarCommands.h"

#include "MessageBoxes.h"
#include "commandScheduler.h"
#include "morvik_protocol.h"
#include "registryLink.h"
#include "settingModeView.h"

#include <QWidget>

RadarCommands::RadarCommands(const RegistryLink& link, CommandScheduler& scheduler,
                             SettingModeView& settingMode, QWidget* window)
    : QObject(window)
    , link(link)
    , scheduler(scheduler)
    , settingMode(settingMode)
    , window(window) {}

bool RadarCommands::linkIsOpen() const {
    return link.isOpen();
}

bool RadarCommands::requireOpenLink() {
    if (linkIsOpen())
        return true;
    MessageBoxes::critical(window, tr("操作错误"), tr("通讯口未打开"));
    return false;
}

int RadarCommands::commandedAddress() const {
    return linkIsOpen() ? link.address() : -1;
}

void RadarCommands::readBasicSettings() {
    if (!requireOpenLink())
        return;
    const int address = link.address();
    morvik_Protocol* protocol = link.protocol();
    protocol->frame_buf.put(morvik_Protocol::frame_StopOutput(address));
    protocol->frame_buf.put(morvik_Protocol::frame_getTime(address, QStringLiteral("tar")));
    protocol->getAreaOrLine(address);
}

// A true result means the reads are already under way, so calling readBasicSettings as well would
// queue them twice.
void RadarCommands::readRadarAfresh() {
    // Leaving plot mode reads the radar's settings itself.
    if (!settingMode.startOutsideSettingMode())
        readBasicSettings();
}

void RadarCommands::releaseRadarOutput() {
    scheduler.restartOutputNow();
}

void RadarCommands::restartRadar() {
    queueAfterStopOutput(tr("重启雷达"), tr("是否重启雷达"), &morvik_Protocol::frame_RetoreRadar);
}

void RadarCommands::restoreWifi() {
    queueAfterStopOutput(tr("恢复WiFi"), tr("是否恢复WiFi"), &morvik_Protocol::frame_RetoreWifi);
}

void RadarCommands::queueAfterStopOutput(const QString& title, const QString& question,
                                         QByteArray (*build)(int address)) {
    // The link is checked after the answer, since it may close while the question is open; a No
    // ends here without the link error.
    if (MessageBoxes::question(window, title, question) && requireOpenLink())
        queueWithStopOutput(build);
}

// Does not check the link itself: the caller must have made sure it is open, as
// queueAfterStopOutput does.
void RadarCommands::queueWithStopOutput(QByteArray (*build)(int address)) {
    const int address = link.address();
    morvik_Protocol* protocol = link.protocol();
    protocol->frame_buf.put(morvik_Protocol::frame_StopOutput(address));
    protocol->frame_buf.put(build(address));
}
