/*
 * Wires three decoder signals directly to the writer's insert slots; calling it twice for the same
 * pair would store every record twice.
 */
#include "recordingConnections.h"

#include "anlyMorvikData.h"
#include "mySql.h"

void connectRecording(const processMorvikData* decoder, mySqlite* writer) {
    QObject::connect(decoder, &processMorvikData::targetRowsDecoded, writer,
                     &mySqlite::insertTarData);
    QObject::connect(decoder, &processMorvikData::staticsRowsDecoded, writer,
                     &mySqlite::insertStaData);
    QObject::connect(decoder, &processMorvikData::breath, writer, &mySqlite::insertBreath);
}
