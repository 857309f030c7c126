/*
 * Small helpers around a session's decoder and scheduler.
 */
#include "ctlSession.h"

#include "anlyMorvikData.h"
#include "commandScheduler.h"
#include "radarSession.h"
#include "urlLink.h"

#include <QTimer>

namespace ctlSession {

void dropStatisticsRows(RadarSession& session) {
    // The session is the connection's context, so the connection ends with it.
    QObject::connect(session.decoder(), &processMorvikData::staticsRcvAll, &session,
                     [decoder = session.decoder()](const StaticsRecord& record) {
                         decoder->takeStatics(record.address);
                     });
}

bool hasSentEverything(const RadarSession& session, const UrlLink& link) {
    const CommandScheduler* scheduler = session.scheduler();
    // A closed link counts as sent even with commands still queued, so a caller's wait ends at
    // once.
    return !link.isOpen() ||
           (!scheduler->commandsPending() && !scheduler->outputRestartTimer()->isActive());
}

} // namespace ctlSession
