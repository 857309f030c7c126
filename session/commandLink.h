#pragma once

class morvik_Protocol;

// What the command scheduler asks of the link its commands go to. The console answers from the
// link its dialogs opened; the command-line tool from the link it opened from a URL.
class CommandLink {
public:
    virtual ~CommandLink() = default;
    // The open link's protocol object, whose queue holds the frames to send; none while closed.
    virtual morvik_Protocol* protocol() const = 0;
    // A link is open and commands can be sent.
    virtual bool isOpen() const = 0;
    // The radar address of the frames the scheduler builds itself (the start of output).
    virtual int address() const = 0;
    // The engineer has asked for setting mode: the radar's output stays off after a burst.
    virtual bool keepsOutputStopped() const = 0;
};
