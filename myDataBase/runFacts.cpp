/*
 * Compares, registers and time-stamps the rows of run facts.
 */
#include "runFacts.h"

bool LinkHealthRow::sameFigures(const LinkHealthRow& other) const {
    return reports == other.reports && crcFailures == other.crcFailures &&
           resyncs == other.resyncs && reconnections == other.reconnections;
}

void registerRunFactTypes() {
    // The static's initialiser runs once, so later calls register nothing again.
    static const bool registered = [] {
        qRegisterMetaType<RadarConfigRow>();
        qRegisterMetaType<LinkHealthRow>();
        qRegisterMetaType<CountClearRow>();
        qRegisterMetaType<SiteRunRows>();
        return true;
    }();
    Q_UNUSED(registered)
}

QString runTableTime(const QDateTime& at) {
    // No conversion happens here: the caller must pass local time for the text to be local.
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}
