#pragma once

#include <QByteArray>
#include <QString>

// What the console calls each command it sends, in the lines and messages that tell the
// engineer how the radar answered it or that it did not answer at all.
struct CommandName {
    QString text;             // "目标上报时间读取", "重启雷达", ...
    bool logsOutcome = false; // its answer gets a line in the parameter dialog's log
};

// The name of the command that a frame starts with: `codeAndValue` is its command code and its
// first payload byte, if any. The command catalogue tells which command that is; its key picks
// the text here. An unknown command is named by its code.
CommandName commandName(const QByteArray& codeAndValue);
