/*
 * Turns the leading bytes of a sent command into the text the engineer reads about it. A fixed
 * table is searched from the top, and the first row whose bytes begin the input supplies both the
 * text and the logging flag. The text is translated at each call, so it follows the translator
 * installed at that moment. Input that matches no row is named by its code in hex and is not
 * logged.
 */
#include "commandNames.h"

#include <QCoreApplication>
#include <QList>

namespace {

// The text is the untranslated source string, a literal that lives as long as the program, so a
// bare pointer is enough.
struct NamedCommand {
    QByteArray frameStart; // a command code, or a code with its first payload byte
    const char* text;
    bool logsOutcome;
};

// The list is built on the first call and then shared by reference. No row's bytes are the
// beginning of another row's, so the order of rows does not matter now. A two-byte row 0188 placed
// above 018800 would catch that command first and hide its name.
const QList<NamedCommand>& namedCommands() {
    static const QList<NamedCommand> commands{
        // The parameters: their answers are logged, "成功" or "失败" appended.
        {QByteArray::fromHex("8000"), QT_TRANSLATE_NOOP("CommandNames", "目标上报时间读取"), true},
        {QByteArray::fromHex("8100"), QT_TRANSLATE_NOOP("CommandNames", "目标上报时间设置"), true},
        {QByteArray::fromHex("8200"), QT_TRANSLATE_NOOP("CommandNames", "统计上报时间读取"), true},
        {QByteArray::fromHex("8300"), QT_TRANSLATE_NOOP("CommandNames", "统计上报时间设置"), true},
        {QByteArray::fromHex("8400"), QT_TRANSLATE_NOOP("CommandNames", "心跳上报时间读取"), true},
        {QByteArray::fromHex("8500"), QT_TRANSLATE_NOOP("CommandNames", "心跳上报时间设置"), true},
        {QByteArray::fromHex("1502"), QT_TRANSLATE_NOOP("CommandNames", "灵敏度设置"), true},
        {QByteArray::fromHex("1402"), QT_TRANSLATE_NOOP("CommandNames", "灵敏度读取"), true},
        {QByteArray::fromHex("3001"), QT_TRANSLATE_NOOP("CommandNames", "区域读取"), true},
        {QByteArray::fromHex("3101"), QT_TRANSLATE_NOOP("CommandNames", "区域设置"), true},
        {QByteArray::fromHex("0004"), QT_TRANSLATE_NOOP("CommandNames", "profileCfg读取"), true},
        {QByteArray::fromHex("0104"), QT_TRANSLATE_NOOP("CommandNames", "profileCfg设置"), true},
        {QByteArray::fromHex("0204"), QT_TRANSLATE_NOOP("CommandNames", "cfarCfg读取"), true},
        {QByteArray::fromHex("0304"), QT_TRANSLATE_NOOP("CommandNames", "cfarCfg设置"), true},
        {QByteArray::fromHex("0404"), QT_TRANSLATE_NOOP("CommandNames", "frameCfg读取"), true},
        {QByteArray::fromHex("0504"), QT_TRANSLATE_NOOP("CommandNames", "frameCfg设置"), true},
        {QByteArray::fromHex("1602"), QT_TRANSLATE_NOOP("CommandNames", "模糊宽度读取"), true},
        {QByteArray::fromHex("1702"), QT_TRANSLATE_NOOP("CommandNames", "模糊宽度设置"), true},
        // The rest, named as their buttons and boxes name them.
        {QByteArray::fromHex("018800"), QT_TRANSLATE_NOOP("CommandNames", "停止输出"), false},
        {QByteArray::fromHex("018801"), QT_TRANSLATE_NOOP("CommandNames", "开始输出"), false},
        {QByteArray::fromHex("0188ee"), QT_TRANSLATE_NOOP("CommandNames", "升级指令"), false},
        {QByteArray::fromHex("028800"), QT_TRANSLATE_NOOP("CommandNames", "参数保存"), false},
        {QByteArray::fromHex("028801"), QT_TRANSLATE_NOOP("CommandNames", "保存出厂值"), false},
        {QByteArray::fromHex("0288ee"), QT_TRANSLATE_NOOP("CommandNames", "重启雷达"), false},
        {QByteArray::fromHex("0288f0"), QT_TRANSLATE_NOOP("CommandNames", "wifi恢复"), false},
        {QByteArray::fromHex("0288fc"), QT_TRANSLATE_NOOP("CommandNames", "恢复出厂值"), false},
        {QByteArray::fromHex("0288fd"), QT_TRANSLATE_NOOP("CommandNames", "重置射频"), false},
        {QByteArray::fromHex("1180"), QT_TRANSLATE_NOOP("CommandNames", "区域清除"), false},
        {QByteArray::fromHex("1280"), QT_TRANSLATE_NOOP("CommandNames", "所有区域清除"), false},
        {QByteArray::fromHex("0b00"), QT_TRANSLATE_NOOP("CommandNames", "获取版本"), false},
    };
    return commands;
}

} // namespace

CommandName commandName(const QByteArray& codeAndValue) {
    for (const NamedCommand& command : namedCommands()) {
        // The bytes 02 88 ee match the three-byte row 0288ee and give "重启雷达". The bytes 02 88
        // alone match nothing, because the input is shorter than each row that begins with them,
        // and end in the fallback below.
        if (codeAndValue.startsWith(command.frameStart))
            return {QCoreApplication::translate("CommandNames", command.text), command.logsOutcome};
    }
    // The payload byte is cut off before the code is written out, so 0a 0b 01 becomes "指令0A0B".
    // Empty input gives the bare word without digits.
    return {QCoreApplication::translate("CommandNames", "指令") +
                QString::fromLatin1(codeAndValue.left(2).toHex()).toUpper(),
            false};
}
