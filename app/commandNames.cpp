#include "commandNames.h"

#include <QList>

namespace {

struct NamedCommand {
    QByteArray frameStart; // a command code, or a code with its first payload byte
    const char* text;
    bool logsOutcome;
};

const QList<NamedCommand>& namedCommands() {
    static const QList<NamedCommand> commands{
        // The parameters: their answers are logged, "成功" or "失败" appended.
        {QByteArray::fromHex("8000"), "目标上报时间读取", true},
        {QByteArray::fromHex("8100"), "目标上报时间设置", true},
        {QByteArray::fromHex("8200"), "统计上报时间读取", true},
        {QByteArray::fromHex("8300"), "统计上报时间设置", true},
        {QByteArray::fromHex("8400"), "心跳上报时间读取", true},
        {QByteArray::fromHex("8500"), "心跳上报时间设置", true},
        {QByteArray::fromHex("1502"), "灵敏度设置", true},
        {QByteArray::fromHex("1402"), "灵敏度读取", true},
        {QByteArray::fromHex("3001"), "区域读取", true},
        {QByteArray::fromHex("3101"), "区域设置", true},
        {QByteArray::fromHex("0004"), "profileCfg读取", true},
        {QByteArray::fromHex("0104"), "profileCfg设置", true},
        {QByteArray::fromHex("0204"), "cfarCfg读取", true},
        {QByteArray::fromHex("0304"), "cfarCfg设置", true},
        {QByteArray::fromHex("0404"), "frameCfg读取", true},
        {QByteArray::fromHex("0504"), "frameCfg设置", true},
        {QByteArray::fromHex("1602"), "模糊宽度读取", true},
        {QByteArray::fromHex("1702"), "模糊宽度设置", true},
        // The rest, named as their buttons and boxes name them.
        {QByteArray::fromHex("018800"), "停止输出", false},
        {QByteArray::fromHex("018801"), "开始输出", false},
        {QByteArray::fromHex("0188ee"), "升级指令", false},
        {QByteArray::fromHex("028800"), "参数保存", false},
        {QByteArray::fromHex("028801"), "保存出厂值", false},
        {QByteArray::fromHex("0288ee"), "重启雷达", false},
        {QByteArray::fromHex("0288f0"), "wifi恢复", false},
        {QByteArray::fromHex("0288fc"), "恢复出厂值", false},
        {QByteArray::fromHex("0288fd"), "重置射频", false},
        {QByteArray::fromHex("1180"), "区域清除", false},
        {QByteArray::fromHex("1280"), "所有区域清除", false},
        {QByteArray::fromHex("0b00"), "获取版本", false},
    };
    return commands;
}

} // namespace

CommandName commandName(const QByteArray& codeAndValue) {
    for (const NamedCommand& command : namedCommands()) {
        if (codeAndValue.startsWith(command.frameStart))
            return {QString::fromUtf8(command.text), command.logsOutcome};
    }
    return {QStringLiteral("指令") + QString::fromLatin1(codeAndValue.left(2).toHex()).toUpper(),
            false};
}
