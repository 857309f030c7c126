#pragma once

#include "fixedRequestCommand.h"

// release: starts the radar's report output (0188 01) and nothing else, for a radar left silent
// (a second Ctrl-C that ended morvik-ctl before it could start the output again, a console that
// died in setting mode).
class ReleaseCommand : public FixedRequestCommand {
    Q_OBJECT
public:
    ReleaseCommand();

protected:
    // Stopping the output first would be undone by the request itself.
    bool stopsOutputFirst() const override { return false; }
};
