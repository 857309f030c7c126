#pragma once

#include "ctlCommand.h"

// info [--json]: reads the radar's version, its three report times, its sensitivity and every
// area and line with its width, with the radar's output stopped meanwhile as the console does,
// and prints them as lines of text or as one JSON object.
class InfoCommand : public CtlCommand {
    Q_OBJECT
public:
    QString parse(const QStringList& arguments) override;
    void start(CtlContext& context) override;

private:
    bool json = false;
};
