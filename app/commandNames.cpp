/*
 * Turns the leading bytes of a command frame into the name shown to the engineer, with a flag
 * telling whether its outcome is logged. The catalogue entry found for the bytes gives a key, and
 * a switch maps that key to a source text and the flag. The text is translated at each call, so a
 * name follows the translator installed at that moment. Bytes without a catalogue entry get a name
 * built from their hex code.
 */
#include "commandNames.h"

#include "commandCatalogue.h"

#include <QCoreApplication>

namespace {

// The text is an untranslated string literal, so the pointer stays valid however the struct is
// copied; it is null when the key had no case.
struct NamedCommand {
    const char* text;
    bool logsOutcome;
};

// The parameters' answers are logged, "成功" or "失败" appended; the rest are named as their
// buttons and boxes name them.
NamedCommand namedCommand(CommandKey key) {
    // QT_TRANSLATE_NOOP marks a literal for the translation tools and yields it unchanged, so
    // nothing is translated here. Without a default branch, a compiler can warn when a new
    // CommandKey has no case.
    switch (key) {
    case CommandKey::TargetTimeRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "目标上报时间读取"), true};
    case CommandKey::TargetTimeWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "目标上报时间设置"), true};
    case CommandKey::StatisticsTimeRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "统计上报时间读取"), true};
    case CommandKey::StatisticsTimeWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "统计上报时间设置"), true};
    case CommandKey::HeartbeatTimeRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "心跳上报时间读取"), true};
    case CommandKey::HeartbeatTimeWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "心跳上报时间设置"), true};
    case CommandKey::SensitivityWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "灵敏度设置"), true};
    case CommandKey::SensitivityRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "灵敏度读取"), true};
    case CommandKey::ShapeRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "区域读取"), true};
    case CommandKey::ShapeWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "区域设置"), true};
    case CommandKey::ProfileRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "profileCfg读取"), true};
    case CommandKey::ProfileWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "profileCfg设置"), true};
    case CommandKey::CfarRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "cfarCfg读取"), true};
    case CommandKey::CfarWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "cfarCfg设置"), true};
    case CommandKey::FrameCfgRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "frameCfg读取"), true};
    case CommandKey::FrameCfgWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "frameCfg设置"), true};
    case CommandKey::LineWidthRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "模糊宽度读取"), true};
    case CommandKey::LineWidthWrite:
        return {QT_TRANSLATE_NOOP("CommandNames", "模糊宽度设置"), true};
    case CommandKey::StopOutput:
        return {QT_TRANSLATE_NOOP("CommandNames", "停止输出"), false};
    case CommandKey::StartOutput:
        return {QT_TRANSLATE_NOOP("CommandNames", "开始输出"), false};
    case CommandKey::EnterUpgrade:
        return {QT_TRANSLATE_NOOP("CommandNames", "升级指令"), false};
    case CommandKey::SaveParameters:
        return {QT_TRANSLATE_NOOP("CommandNames", "参数保存"), false};
    case CommandKey::SaveFactoryValues:
        return {QT_TRANSLATE_NOOP("CommandNames", "保存出厂值"), false};
    case CommandKey::RestartRadar:
        return {QT_TRANSLATE_NOOP("CommandNames", "重启雷达"), false};
    case CommandKey::RestoreWifi:
        return {QT_TRANSLATE_NOOP("CommandNames", "wifi恢复"), false};
    case CommandKey::RestoreFactoryValues:
        return {QT_TRANSLATE_NOOP("CommandNames", "恢复出厂值"), false};
    case CommandKey::ResetRf:
        return {QT_TRANSLATE_NOOP("CommandNames", "重置射频"), false};
    case CommandKey::ClearCounts:
        return {QT_TRANSLATE_NOOP("CommandNames", "区域清除"), false};
    case CommandKey::ClearAllCounts:
        return {QT_TRANSLATE_NOOP("CommandNames", "所有区域清除"), false};
    case CommandKey::VersionRead:
        return {QT_TRANSLATE_NOOP("CommandNames", "获取版本"), false};
    }
    // Reached only by a key without a case: translate() makes an empty string of the null text, so
    // the name is empty and the hex fallback is not used.
    return {nullptr, false};
}

} // namespace

CommandName commandName(const QByteArray& codeAndValue) {
    if (const CommandEntry* command = commandCatalogue::entryOf(codeAndValue)) {
        const NamedCommand named = namedCommand(command->key);
        // The context must equal the one in the QT_TRANSLATE_NOOP lines; otherwise the lookup
        // misses and returns the Chinese source text.
        return {QCoreApplication::translate("CommandNames", named.text), named.logsOutcome};
    }
    // Bytes 01 2a 05 give "指令012A" in Chinese: the third byte is left out. Shorter input gives
    // fewer digits, empty input the word alone.
    return {QCoreApplication::translate("CommandNames", "指令") +
                QString::fromLatin1(codeAndValue.left(2).toHex()).toUpper(),
            false};
}
