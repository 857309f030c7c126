/*
 * Splits one radar's output: data collects in memory, errors and progress pass straight on.
 */
#include "fleetContext.h"

FleetContext::FleetContext(RadarSession* session, UrlLink* link, const SiteRadar& radar,
                           int timeoutSeconds)
    : CtlContext(session, link, radar.address, timeoutSeconds)
    , name(radar.name) {}

void FleetContext::printData(const QByteArray& line) {
    data.append(line);
}

void FleetContext::printError(const QString& line) {
    // Kept without the name, which the result carries separately; a later error replaces this one.
    error = line;
    CtlContext::printError(name + QStringLiteral(": ") + line);
}

void FleetContext::printProgress(const QString& line) {
    CtlContext::printProgress(name + QStringLiteral(": ") + line);
}
