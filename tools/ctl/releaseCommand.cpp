/*
 * Passes the base class the frame builder and the words naming it.
 */
#include "releaseCommand.h"

#include "morvik_protocol.h"

ReleaseCommand::ReleaseCommand()
    : FixedRequestCommand(QStringLiteral("the start of its output"),
                          &morvik_Protocol::frame_startOutput) {}
