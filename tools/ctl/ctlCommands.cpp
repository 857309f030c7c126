#include "ctlCommands.h"

#include "upgradeCommand.h"

// One line per command, in the order --help lists them.
const std::vector<CtlCommandEntry>& ctlCommands() {
    static const std::vector<CtlCommandEntry> table{
        {QStringLiteral("upgrade"),
         QStringLiteral("upgrade FILE: send the firmware image FILE to the radar by YMODEM"),
         [] {
             return std::make_unique<UpgradeCommand>();
         }},
    };
    return table;
}

const CtlCommandEntry* findCtlCommand(const QString& name) {
    for (const CtlCommandEntry& entry : ctlCommands()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
