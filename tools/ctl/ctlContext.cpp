/*
 * Hands a command its session, link, address and timeout, and passes its printing on to ctlOutput.
 */
#include "ctlCommand.h"

#include "ctlOutput.h"
#include "urlLink.h"

CtlContext::CtlContext(RadarSession* session, UrlLink* link, int address, int timeoutSeconds)
    : session(session)
    , address(address)
    , timeoutSeconds(timeoutSeconds)
    , link(link) {}

// Null for a command that runs without a link, so only a command that needs one may dereference
// the result.
morvik_Protocol* CtlContext::protocol() const {
    return link ? link->protocol() : nullptr;
}

void CtlContext::printData(const QByteArray& line) {
    ctlOutput::printData(line);
}

void CtlContext::printError(const QString& line) {
    ctlOutput::printError(line);
}

void CtlContext::printProgress(const QString& line) {
    ctlOutput::printProgress(line);
}

bool CtlContext::stderrIsTerminal() const {
    return ctlOutput::stderrIsTerminal();
}
