#include "ctlCommands.h"

// One line per command, in the order --help lists them.
const std::vector<CtlCommandEntry>& ctlCommands() {
    static const std::vector<CtlCommandEntry> table{};
    return table;
}

const CtlCommandEntry* findCtlCommand(const QString& name) {
    for (const CtlCommandEntry& entry : ctlCommands()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
