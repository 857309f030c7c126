/*
 * Keeps running totals for a run that may use several links in turn. Parser counts are read into
 * lastSeen, and what matters is their growth since atWatch, which unwatch() moves into
 * ofClosedLinks. A repeating timer compares figures() with the last announced row and emits
 * changed() on a difference, while finish() emits regardless once a link has been watched.
 */
#include "runHealth.h"

#include "anlyMorvikData.h"
#include "morvik_protocol.h"

#include <QDateTime>
#include <QTimer>

namespace {

constexpr int kSampleMs = 1000;

} // namespace

RunHealth::RunHealth(QObject* parent)
    : QObject(parent)
    , sampler(new QTimer(this)) {
    registerRunFactTypes();
    connect(sampler, &QTimer::timeout, this, &RunHealth::sample);
}

void RunHealth::countReportsOf(const processMorvikData* decoder) {
    connect(decoder, &processMorvikData::targetRcvAll, this, &RunHealth::countReport);
    connect(decoder, &processMorvikData::staticsRcvAll, this, &RunHealth::countReport);
    connect(decoder, &processMorvikData::breath, this, &RunHealth::countReport);
}

void RunHealth::watch(morvik_Protocol* watched) {
    unwatch();
    if (!watched)
        return;
    protocol = watched;
    atWatch = lastSeen = watched->streamHealth();
    hadLink = true;
    sampler->start(kSampleMs);
}

void RunHealth::unwatch() {
    takeParserCounts();
    // A parser that stood at 5 failures when watched and at 8 when last read adds 3.
    ofClosedLinks.crcFailures += lastSeen.crcFailures - atWatch.crcFailures;
    ofClosedLinks.resyncs += lastSeen.resyncs - atWatch.resyncs;
    // With both equal the growth is zero, so figures() does not count the closed link twice and a
    // second unwatch() adds nothing.
    atWatch = lastSeen = StreamHealth();
    protocol = nullptr;
}

LinkHealthRow RunHealth::figures() const {
    LinkHealthRow row;
    row.time = runTableTime(QDateTime::currentDateTime());
    row.reports = reports;
    row.crcFailures = ofClosedLinks.crcFailures + lastSeen.crcFailures - atWatch.crcFailures;
    row.resyncs = ofClosedLinks.resyncs + lastSeen.resyncs - atWatch.resyncs;
    row.reconnections = reconnections;
    return row;
}

void RunHealth::finish() {
    sampler->stop();
    if (!hadLink)
        return;
    takeParserCounts();
    announced = figures();
    emit changed(announced);
}

void RunHealth::countReconnection() {
    ++reconnections;
}

void RunHealth::countReport() {
    ++reports;
}

void RunHealth::sample() {
    takeParserCounts();
    const LinkHealthRow now = figures();
    if (now.sameFigures(announced))
        return;
    announced = now;
    emit changed(announced);
}

void RunHealth::takeParserCounts() {
    // The QPointer turns null when the parser is destroyed; lastSeen then keeps the counts last
    // read.
    if (protocol)
        lastSeen = protocol->streamHealth();
}
