#include "myMainWindow.h"

#include "MessageBoxes.h"
#include "commandCodes.h"
#include "globalVarManeger.h"
#include "morvik_protocol.h"

#include <QHash>

#include <optional>

namespace {

// Lines for the parameter dialog's log, by command text. A failure replaces the closing
// "成功" and line break by "失败".
const QHash<QString, QString>& commandInf() {
    static const QHash<QString, QString> texts{
        {QStringLiteral("8000"), QStringLiteral("目标上报时间读取成功\n")},
        {QStringLiteral("8100"), QStringLiteral("目标上报时间设置成功\n")},
        {QStringLiteral("8200"), QStringLiteral("统计上报时间读取成功\n")},
        {QStringLiteral("8300"), QStringLiteral("统计上报时间设置成功\n")},
        {QStringLiteral("8400"), QStringLiteral("心跳上报时间读取成功\n")},
        {QStringLiteral("8500"), QStringLiteral("心跳上报时间设置成功\n")},
        {QStringLiteral("1502"), QStringLiteral("灵敏度设置成功\n")},
        {QStringLiteral("1402"), QStringLiteral("灵敏度读取成功\n")},
        {QStringLiteral("3001"), QStringLiteral("区域读取成功\n")},
        {QStringLiteral("3101"), QStringLiteral("区域设置成功\n")},
        {QStringLiteral("0004"), QStringLiteral("profileCfg读取成功\n")},
        {QStringLiteral("0104"), QStringLiteral("profileCfg设置成功\n")},
        {QStringLiteral("0204"), QStringLiteral("cfarCfg读取成功\n")},
        {QStringLiteral("0304"), QStringLiteral("cfarCfg设置成功\n")},
        {QStringLiteral("0404"), QStringLiteral("frameCfg读取成功\n")},
        {QStringLiteral("0504"), QStringLiteral("frameCfg设置成功\n")},
        {QStringLiteral("1602"), QStringLiteral("模糊宽度读取成功\n")},
        {QStringLiteral("1702"), QStringLiteral("模糊宽度设置成功\n")},
    };
    return texts;
}

struct OutcomeBox {
    MessageBoxes::Kind kind;
    const char* title;
    const char* text;
};

// The box for each outcome of a command the user must hear about. `frameStart` is a command
// code (two bytes) or a code with its first payload byte (three bytes).
struct CommandOutcome {
    QByteArray frameStart;
    std::optional<OutcomeBox> onSuccess;
    std::optional<OutcomeBox> onFailure;
};

constexpr auto kInformation = MessageBoxes::Kind::Information;
constexpr auto kCritical = MessageBoxes::Kind::Critical;

const QList<CommandOutcome>& commandOutcomes() {
    static const QList<CommandOutcome> outcomes{
        {QByteArray::fromHex("1180"), OutcomeBox{kInformation, "完成", "区域清除成功"},
         OutcomeBox{kCritical, "设置失败", "区域清除失败"}},
        {QByteArray::fromHex("1280"), OutcomeBox{kInformation, "完成", "所有区域清除成功"},
         std::nullopt},
        // Its success is told by the upgrade rule.
        {commandCodes::enterUpgrade, std::nullopt,
         OutcomeBox{kCritical, "失败", "升级指令发送失败"}},
        {QByteArray::fromHex("028800"), OutcomeBox{kInformation, "完成", "参数已保存"},
         OutcomeBox{kCritical, "失败", "参数保存失败"}},
        {QByteArray::fromHex("028801"), OutcomeBox{kInformation, "完成", "保存出厂值成功"},
         OutcomeBox{kCritical, "失败", "保存出厂值失败"}},
        {QByteArray::fromHex("0288ee"), OutcomeBox{kInformation, "完成", "重启雷达成功"},
         OutcomeBox{kCritical, "失败", "重启雷达失败"}},
        {QByteArray::fromHex("0288f0"), OutcomeBox{kInformation, "完成", "wifi已恢复"},
         OutcomeBox{kCritical, "失败", "wifi恢复失败"}},
        {QByteArray::fromHex("0288fc"), OutcomeBox{kInformation, "完成", "恢复出厂值成功"},
         OutcomeBox{kCritical, "失败", "恢复出厂值失败"}},
        {QByteArray::fromHex("0288fd"), OutcomeBox{kInformation, "完成", "重置射频成功"},
         OutcomeBox{kCritical, "失败", "重置射频失败"}},
    };
    return outcomes;
}

void showBox(QWidget* parent, const OutcomeBox& box) {
    const QString title = QString::fromUtf8(box.title);
    const QString text = QString::fromUtf8(box.text);
    if (box.kind == kCritical)
        MessageBoxes::critical(parent, title, text);
    else
        MessageBoxes::information(parent, title, text);
}

} // namespace

void myMainWindow::do_setReplyToF(bool success) {
    // Any answer ends the wait; lastCommand and lastValue keep naming the frame answered.
    replyToF = true;
    logOutcome(success);
    showOutcomeBox(success);
    if (success)
        completeSettingModeSwitch();
}

void myMainWindow::logOutcome(bool success) {
    if (!_paramDialog)
        return;
    const auto text = commandInf().constFind(QString::fromLatin1(lastCommand.toHex()));
    if (text == commandInf().constEnd())
        return;
    _paramDialog->appendLog(success ? *text : text->chopped(3) + QStringLiteral("失败"));
    if (lastCommand == commandCodes::setArea)
        emit RadarWallSet(true);
    else if (lastCommand == commandCodes::setTargetTime && success)
        emit targetReportTimeConfirmed();
}

void myMainWindow::showOutcomeBox(bool success) {
    if (success && lastValue == commandCodes::enterUpgrade) {
        applyUpgradeRule();
        return;
    }
    for (const CommandOutcome& outcome : commandOutcomes()) {
        const QByteArray& sent = outcome.frameStart.size() == 2 ? lastCommand : lastValue;
        if (sent == outcome.frameStart) {
            if (const auto& box = success ? outcome.onSuccess : outcome.onFailure)
                showBox(this, *box);
            return;
        }
    }
}

void myMainWindow::applyUpgradeRule() {
    if (!_upgradeDialog)
        return;
    morvik_Protocol* protocol = globalVarManeger::instance().curProtocol;
    if (protocol && protocol->endFlag) {
        _upgradeDialog->appendText(QStringLiteral("！！！升级结束！！！"));
        protocol->endFlag = false;
        protocol->startUpgrade = false;
        return;
    }
    MessageBoxes::information(this, QStringLiteral("成功"), QStringLiteral("升级指令已发送"));
}

void myMainWindow::completeSettingModeSwitch() {
    if (!_paramDialog)
        return;
    if (lastValue == commandCodes::stopOutput && _paramDialog->isSettingMode() &&
        !InOptionSettingMode) {
        InOptionSettingMode = true;
        _paramDialog->setEnterButtonText(QStringLiteral("退出设置模式"));
        _paramDialog->setAllTab(true);
        _paramDialog->readCurrentPage();
    } else if (lastValue == commandCodes::startOutput && !_paramDialog->isSettingMode() &&
               InOptionSettingMode) {
        InOptionSettingMode = false;
        _paramDialog->setEnterButtonText(QStringLiteral("进入设置模式"));
        if (_paramDialog->isPlotMode())
            _paramDialog->leavePlotMode();
        _paramDialog->setAllTab(false);
    }
}
