/*
 * Ties one link's protocol object to a decoder on its own thread and to the scheduler that sends
 * commands. Frames reach the decoder through the connections made in switchLink(), and the
 * decoder's replies go on to the scheduler. start() and stop() bracket the work, and the
 * destructor calls stop() in any case.
 */
#include "radarSession.h"

#include "anlyMorvikData.h"
#include "commandLink.h"
#include "commandScheduler.h"
#include "morvik_protocol.h"
#include "morvik_records.h"

#include <QTimer>

RadarSession::RadarSession(CommandLink& link, QObject* parent)
    : QObject(parent)
    , link(link)
    , decoderThread_(new thread_Morvik(this))
    , scheduler_(new CommandScheduler(link, this)) {
    registerMorvikMetaTypes();
    connect(decoder(), &processMorvikData::replyTorF, scheduler_,
            &CommandScheduler::do_setReplyToF);
}

RadarSession::~RadarSession() {
    stop();
}

void RadarSession::start() {
    decoderThread_->start();
    scheduler_->start();
}

void RadarSession::stop() {
    // The destructor calls stop() again after a client's own call; the flag makes the second call
    // do nothing.
    if (stopped)
        return;
    stopped = true;
    scheduler_->stop();
    // quit() only asks the thread's event loop to end; wait() blocks until it has, so no decoding
    // runs once stop() returns.
    decoderThread_->quit();
    decoderThread_->wait();
}

processMorvikData* RadarSession::decoder() const {
    return decoderThread_->worker();
}

void RadarSession::switchLink(morvik_Protocol* previous, morvik_Protocol* current) {
    // Either pointer may be null: no `previous` for the first link, no `current` when a link
    // closes without a successor.
    if (previous) {
        previous->dropQueued();
        disconnect(previous, &morvik_Protocol::frame_get, decoder(), &processMorvikData::data_anly);
        disconnect(previous, &morvik_Protocol::frame_get, this, &RadarSession::frameReceived);
    }
    if (current) {
        // With a unique connection, switching to the same object twice still delivers each frame
        // once.
        connect(current, &morvik_Protocol::frame_get, decoder(), &processMorvikData::data_anly,
                Qt::UniqueConnection);
        connect(current, &morvik_Protocol::frame_get, this, &RadarSession::frameReceived,
                Qt::UniqueConnection);
    }
    emit linkSwitched(current);
}

bool RadarSession::queue(const QByteArray& frame) {
    morvik_Protocol* protocol = link.protocol();
    if (!protocol || !link.isOpen())
        return false;
    protocol->queue(frame);
    return true;
}

void RadarSession::dropQueued() {
    if (morvik_Protocol* protocol = link.protocol())
        protocol->dropQueued();
}

bool RadarSession::hasSentEverything() const {
    // A closed link counts as finished, since a caller waiting for the queue to empty would
    // otherwise wait forever.
    return !link.isOpen() ||
           (!scheduler_->commandsPending() && !scheduler_->outputRestartTimer()->isActive());
}

void RadarSession::dropUntakenStatistics() {
    connect(decoder(), &processMorvikData::staticsRcvAll, this,
            [decoder = decoder()](const StaticsRecord& record) {
                // Taking the rows and ignoring the result is what empties the decoder's store for
                // that address.
                decoder->takeStatics(record.address);
            });
}
