#pragma once

#include "commandLink.h"

// Radars that share one link take turns on its one session: what the session's scheduler is told
// of the link is that of the link itself, but the address of the radar whose turn it is, so that
// the frames the scheduler builds on its own (the start of output after a burst) go to that radar.
class TurnLink : public CommandLink {
public:
    explicit TurnLink(const CommandLink& link)
        : link(link) {}

    morvik_Protocol* protocol() const override { return link.protocol(); }
    bool isOpen() const override { return link.isOpen(); }
    int address() const override { return turnAddress; }
    bool keepsOutputStopped() const override { return false; }

    void setAddress(int address) { turnAddress = address; }

private:
    const CommandLink& link;
    int turnAddress = 1;
};
