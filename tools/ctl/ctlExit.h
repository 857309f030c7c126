#pragma once

// What morvik-ctl's exit code tells a script.
namespace ctlExit {

enum Code {
    Done = 0,
    // The radar refused, the transfer failed, a comparison found differences, or writing a file
    // failed.
    Refused = 1,
    // A usage error or a bad input file.
    Usage = 2,
    // The link could not be opened, or the radar did not answer.
    Unreachable = 3,
};

} // namespace ctlExit
