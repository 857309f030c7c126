#pragma once

#include <QString>

struct CtlCommandEntry;

// The page of morvik-ctl COMMAND --help: the synopsis, what the command does, its own options,
// the global options it takes and an example.
QString ctlCommandHelp(const CtlCommandEntry& entry, bool needsLink);
