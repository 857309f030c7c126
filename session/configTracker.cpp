/*
 * Sorts a session's raw frames and decoded records by radar address into one ConfigAssembly each.
 * The three slots all pass through take(), which creates an assembly when needed and emits the
 * whole configuration, not just the difference, when the assembly reports a change. Repeated
 * answers with the same values therefore emit nothing.
 */
#include "configTracker.h"

#include "anlyMorvikData.h"
#include "morvik_records.h"
#include "radarSession.h"

namespace {

constexpr int kAddressOffset = 4;
constexpr int kMinimumFrameSize = 12;

} // namespace

ConfigTracker::ConfigTracker(QObject* parent)
    : QObject(parent) {
    registerMorvikMetaTypes();
    registerRunFactTypes();
}

void ConfigTracker::follow(const RadarSession& session) {
    connect(&session, &RadarSession::frameReceived, this, &ConfigTracker::takeFrame);
    const processMorvikData* decoder = session.decoder();
    connect(decoder, &processMorvikData::factorRcv, this, &ConfigTracker::takeFactor);
    connect(decoder, &processMorvikData::areaOrLineRcv, this, &ConfigTracker::takeShape);
}

std::optional<RadarConfig> ConfigTracker::config(quint16 address) const {
    const auto found = assemblies.constFind(address);
    if (found == assemblies.constEnd())
        return std::nullopt;
    return found->withUnknownFields();
}

void ConfigTracker::takeFrame(const QByteArray& frame) {
    if (frame.size() < kMinimumFrameSize)
        return;
    // The address is little-endian: bytes 34 12 give 0x1234. The size check above covers both
    // bytes.
    const quint16 address =
        quint8(frame.at(kAddressOffset)) | quint16(quint8(frame.at(kAddressOffset + 1)) << 8);
    take(address, [&frame](ConfigAssembly& assembly) { return assembly.takeFrame(frame); });
}

void ConfigTracker::takeFactor(const FactorRecord& record) {
    take(record.address,
         [&record](ConfigAssembly& assembly) { return assembly.takeFactor(record); });
}

void ConfigTracker::takeShape(const AreaLineRecord& record) {
    take(record.address,
         [&record](ConfigAssembly& assembly) { return assembly.takeShape(record); });
}

template <typename Take> void ConfigTracker::take(quint16 address, Take taking) {
    // Noted before the insertion, since afterwards a new entry looks like an old one and could not
    // be taken back. New assemblies are made without RF tables, so RF answers alone start no
    // radar.
    const bool tracked = assemblies.contains(address);
    auto assembly =
        tracked ? assemblies.find(address) : assemblies.insert(address, ConfigAssembly(address));
    if (!taking(*assembly)) {
        // Reports and answers that tell nothing of a configuration start no radar.
        if (!tracked)
            assemblies.erase(assembly);
        return;
    }
    // The assembly is already updated here, so a directly connected slot that calls config() sees
    // the same state as the row.
    emit changed({runTableTime(QDateTime::currentDateTime()), address,
                  configJson(assembly->withUnknownFields())});
}
