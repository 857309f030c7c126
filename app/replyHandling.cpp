/*
 * Handles what the scheduler reports back to the window, in two groups. Answers and missing
 * answers to commands become log lines, notices, boxes and signals, with the boxes looked up in a
 * table by the first bytes of the command. Changes of setting mode are carried over to the
 * parameter dialog and the counts model. The dialog is created on demand, so the entry points test
 * for it, while showOutsideSettingMode relies on its callers having done so.
 */
#include "myMainWindow.h"

#include "MessageBoxes.h"
#include "commandCodes.h"
#include "commandNames.h"
#include "commandScheduler.h"
#include "countsModel.h"
#include "radarSession.h"
#include "statusWarnings.h"

#include <optional>

namespace {

// The strings stay in the source language here and are translated in showBox, each time a box is
// shown.
struct OutcomeBox {
    MessageBoxes::Kind kind;
    const char* title;
    const char* text;
};

// The box for each outcome of a command the user must hear about. `frameStart` is a command
// code (two bytes) or a code with its first payload byte (three bytes).
struct CommandOutcome {
    // Compared as a prefix of the answered value. With "1180" the first two bytes decide and a
    // payload byte after them is ignored; with "028801" the payload byte must match too.
    QByteArray frameStart;
    std::optional<OutcomeBox> onSuccess;
    // Left empty, the outcome passes without a box, as for the failure of "1280".
    std::optional<OutcomeBox> onFailure;
};

constexpr auto kInformation = MessageBoxes::Kind::Information;
constexpr auto kCritical = MessageBoxes::Kind::Critical;

const QList<CommandOutcome>& commandOutcomes() {
    // No entry is a prefix of another, so their order does not matter. A bare "0288" placed first
    // would catch all the three-byte entries that start with it. QByteArray::fromHex skips
    // characters that are not hex digits, so a mistyped code gives a different or shorter prefix
    // rather than an error.
    static const QList<CommandOutcome> outcomes{
        {QByteArray::fromHex("1180"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "区域清除成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("myMainWindow", "设置失败"),
                    QT_TRANSLATE_NOOP("myMainWindow", "区域清除失败")}},
        {QByteArray::fromHex("1280"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "所有区域清除成功")},
         std::nullopt},
        {QByteArray::fromHex("028800"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "参数已保存")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("myMainWindow", "失败"),
                    QT_TRANSLATE_NOOP("myMainWindow", "参数保存失败")}},
        {QByteArray::fromHex("028801"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "保存出厂值成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("myMainWindow", "失败"),
                    QT_TRANSLATE_NOOP("myMainWindow", "保存出厂值失败")}},
        {QByteArray::fromHex("0288ee"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "重启雷达成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("myMainWindow", "失败"),
                    QT_TRANSLATE_NOOP("myMainWindow", "重启雷达失败")}},
        {QByteArray::fromHex("0288f0"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "wifi已恢复")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("myMainWindow", "失败"),
                    QT_TRANSLATE_NOOP("myMainWindow", "wifi恢复失败")}},
        {QByteArray::fromHex("0288fc"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "恢复出厂值成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("myMainWindow", "失败"),
                    QT_TRANSLATE_NOOP("myMainWindow", "恢复出厂值失败")}},
        {QByteArray::fromHex("0288fd"),
         OutcomeBox{kInformation, QT_TRANSLATE_NOOP("myMainWindow", "完成"),
                    QT_TRANSLATE_NOOP("myMainWindow", "重置射频成功")},
         OutcomeBox{kCritical, QT_TRANSLATE_NOOP("myMainWindow", "失败"),
                    QT_TRANSLATE_NOOP("myMainWindow", "重置射频失败")}},
    };
    return outcomes;
}

void showBox(QWidget* parent, const OutcomeBox& box) {
    const QString title = myMainWindow::tr(box.title);
    // The class named here must match the context string in the table, or the translation is not
    // found.
    const QString text = myMainWindow::tr(box.text);
    if (box.kind == kCritical)
        MessageBoxes::critical(parent, title, text);
    else
        MessageBoxes::information(parent, title, text);
}

} // namespace

void myMainWindow::showOutcome(const QByteArray& value, bool success) {
    // Logging and signals are done before the box appears and so do not depend on when it is
    // closed.
    logOutcome(value, success);
    showOutcomeBox(value, success);
}

void myMainWindow::logOutcome(const QByteArray& value, bool success) {
    if (!_paramDialog)
        return;
    const CommandName command = commandName(value);
    // Returning here, or above without a dialog, also leaves out the signals at the end of this
    // method.
    if (!command.logsOutcome)
        return;
    // The hint "after a command's name" keeps this text separate for translators from the box
    // title "失败".
    _paramDialog->appendLog(command.text +
                            (success ? tr("成功\n") : tr("失败", "after a command's name")));
    // Only the two code bytes are compared, so a payload byte in the value makes no difference.
    const QByteArray code = value.left(2);
    if (code == commandCodes::setArea)
        emit RadarWallSet(success);
    else if (code == commandCodes::setTargetTime && success)
        emit targetReportTimeConfirmed();
}

void myMainWindow::reportGiveUp(const QByteArray& value) {
    // Uses commandNameOf rather than the plain command name, so that a failed change of setting
    // mode is named as its button is.
    const QString line = commandNameOf(value) + tr("无应答");
    if (_paramDialog)
        _paramDialog->appendLog(line);
    // Outside the dialog test, so the notice appears even if the dialog was never opened.
    warnings->showNotice(line);
    // The radar holds what it held before the write.
    if (value.left(2) == commandCodes::setArea)
        emit RadarWallSet(false);
}

QString myMainWindow::commandNameOf(const QByteArray& value) const {
    // Stopping and starting the output is what entering and leaving setting mode asks of the
    // radar; while the dialog waits for that, the engineer knows the command by its button.
    const bool confirmed = session->scheduler()->settingModeConfirmed();
    // Here the whole value must equal the code, unlike the left(2) tests above. The dialog has
    // asked for setting mode but the scheduler has not confirmed it, so this stop belongs to the
    // button.
    if (_paramDialog && value == commandCodes::stopOutput && _paramDialog->isSettingMode() &&
        !confirmed)
        return tr("进入设置模式");
    // The reverse: the dialog no longer shows setting mode, but the scheduler still holds it as
    // confirmed.
    if (_paramDialog && value == commandCodes::startOutput && !_paramDialog->isSettingMode() &&
        confirmed)
        return tr("退出设置模式");
    return commandName(value).text;
}

void myMainWindow::showOutcomeBox(const QByteArray& value, bool success) {
    for (const CommandOutcome& outcome : commandOutcomes()) {
        // left() returns the whole value when it is shorter than asked, so a two-byte value cannot
        // match a three-byte entry.
        const QByteArray sent = value.left(outcome.frameStart.size());
        if (sent == outcome.frameStart) {
            if (const auto& box = success ? outcome.onSuccess : outcome.onFailure)
                showBox(this, *box);
            // Stops at the matching entry whether or not a box was shown.
            return;
        }
    }
}

void myMainWindow::showSettingModeEntered() {
    // The radar reports no more until setting mode ends: no line is drawn across that gap.
    countsModel->breakLines();
    // The break in the lines above is made in any case; only the dialog's part is skipped.
    if (!_paramDialog)
        return;
    _paramDialog->showSettingMode(true);
    _paramDialog->setAllTab(true);
    _paramDialog->readCurrentPage();
}

void myMainWindow::showSettingModeLeft() {
    if (_paramDialog)
        showOutsideSettingMode();
}

// Requires an existing dialog. The result tells the caller whether plot mode was left.
bool myMainWindow::showOutsideSettingMode() {
    _paramDialog->showSettingMode(false);
    // Read before leavePlotMode, since the result must tell what the mode was on entry.
    const bool plotting = _paramDialog->isPlotMode();
    if (plotting)
        _paramDialog->leavePlotMode();
    _paramDialog->setAllTab(false);
    return plotting;
}

bool myMainWindow::startOutsideSettingMode() {
    // Comes before the dialog test, so the scheduler starts afresh even when no dialog exists.
    session->scheduler()->startNewLink();
    if (!_paramDialog)
        return false;
    // Drops a request still pending from the previous link before the dialog is shown outside
    // setting mode.
    _paramDialog->dropSettingModeRequest();
    return showOutsideSettingMode();
}

void myMainWindow::releaseRadarOutput() {
    session->scheduler()->restartOutputNow();
}
