#pragma once

#include "ctlCommand.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One line of morvik-ctl's table of commands.
struct CtlCommandEntry {
    QString name;
    // The synopsis after the command's name, a colon and what it does, for --help.
    QString usage;
    std::function<std::unique_ptr<CtlCommand>()> create;
};

const std::vector<CtlCommandEntry>& ctlCommands();
// The entry of that name, or null.
const CtlCommandEntry* findCtlCommand(const QString& name);
