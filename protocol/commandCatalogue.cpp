/*
 * Holds the table of commands the host sends and answers lookups from it: by key, by the bytes a
 * frame starts with, or by the code of a read. Keys index the table directly, while lookups by
 * code search it from the front. Control commands share codes, so a payload byte tells them apart.
 * Which write belongs to which read is not stored but worked out from the two codes and their
 * roles. The table is constant, so the pointers and references handed out stay valid while the
 * program runs.
 */
#include "commandCatalogue.h"

#include <array>

namespace {

using K = CommandKey;
using L = PayloadLayout;
using R = CommandRole;
namespace c = commandCode;
namespace v = controlValue;

constexpr int kProfileFloats = 14;
constexpr int kCfarFloats = 12;
constexpr int kFrameCfgFloats = 7;

// VersionRead must stay the last key. The array fills rows that are left out with zeros instead of
// failing to compile, so a new key needs its row at the same position.
constexpr size_t kCommandCount = size_t(CommandKey::VersionRead) + 1;

// In the order of CommandKey, so that a key indexes its entry.
const std::array<CommandEntry, kCommandCount> kCatalogue{{
    {K::StopOutput, c::output, v::stopOutput, R::Action, L::None, 0},
    {K::StartOutput, c::output, v::startOutput, R::Action, L::None, 0},
    {K::EnterUpgrade, c::output, v::enterUpgrade, R::Action, L::None, 0},
    {K::SaveParameters, c::radarControl, v::saveParameters, R::Action, L::None, 0},
    {K::SaveFactoryValues, c::radarControl, v::saveFactoryValues, R::Action, L::None, 0},
    {K::RestartRadar, c::radarControl, v::restartRadar, R::Action, L::None, 0},
    {K::RestoreWifi, c::radarControl, v::restoreWifi, R::Action, L::None, 0},
    {K::RestoreFactoryValues, c::radarControl, v::restoreFactoryValues, R::Action, L::None, 0},
    {K::ResetRf, c::radarControl, v::resetRf, R::Action, L::None, 0},
    {K::TargetTimeRead, c::targetTimeRead, std::nullopt, R::Read, L::Value16, 0},
    {K::TargetTimeWrite, c::targetTimeWrite, std::nullopt, R::Write, L::None, 0},
    {K::StatisticsTimeRead, c::statisticsTimeRead, std::nullopt, R::Read, L::Value16, 0},
    {K::StatisticsTimeWrite, c::statisticsTimeWrite, std::nullopt, R::Write, L::None, 0},
    {K::HeartbeatTimeRead, c::heartbeatTimeRead, std::nullopt, R::Read, L::Value16, 0},
    {K::HeartbeatTimeWrite, c::heartbeatTimeWrite, std::nullopt, R::Write, L::None, 0},
    {K::SensitivityRead, c::sensitivityRead, std::nullopt, R::Read, L::Value16, 0},
    {K::SensitivityWrite, c::sensitivityWrite, std::nullopt, R::Write, L::None, 0},
    {K::LineWidthRead, c::lineWidthRead, std::nullopt, R::Read, L::NumberAndValue16, 0},
    {K::LineWidthWrite, c::lineWidthWrite, std::nullopt, R::Write, L::None, 0},
    {K::ShapeRead, c::shapeRead, std::nullopt, R::Read, L::Shape, 0},
    {K::ShapeWrite, c::shapeWrite, std::nullopt, R::Write, L::None, 0},
    {K::ProfileRead, c::profileRead, std::nullopt, R::Read, L::Floats, kProfileFloats},
    {K::ProfileWrite, c::profileWrite, std::nullopt, R::Write, L::None, 0},
    {K::CfarRead, c::cfarRead, std::nullopt, R::Read, L::Floats, kCfarFloats},
    {K::CfarWrite, c::cfarWrite, std::nullopt, R::Write, L::None, 0},
    {K::FrameCfgRead, c::frameCfgRead, std::nullopt, R::Read, L::Floats, kFrameCfgFloats},
    {K::FrameCfgWrite, c::frameCfgWrite, std::nullopt, R::Write, L::None, 0},
    {K::ClearCounts, c::clearCounts, std::nullopt, R::Action, L::None, 0},
    {K::ClearAllCounts, c::clearAllCounts, std::nullopt, R::Action, L::None, 0},
    {K::VersionRead, c::versionRead, std::nullopt, R::Action, L::None, 0},
}};

quint16 littleEndianNumber(quint16 code) {
    return quint16(code >> 8 | (code & 0xFF) << 8);
}

// The one place of the pairing rule: the write code is the read code plus one, the two bytes
// taken as a little-endian number (8000 to 8100, 1402 to 1502, 0004 to 0104).
quint16 writeCodeOfRead(quint16 readCode) {
    // For 0x1402: swapped 0x0214, plus one 0x0215, swapped back 0x1502. The addition thus works on
    // the first wire byte and carries into the second.
    return littleEndianNumber(quint16(littleEndianNumber(readCode) + 1));
}

// Whether the rule makes `write` the write of `read`.
bool pairs(const CommandEntry& read, const CommandEntry& write) {
    // The roles must be tested too: by the numbers alone 0188 would pair with 0288, and 1180 with
    // 1280, though these are actions.
    return read.role == CommandRole::Read && write.role == CommandRole::Write &&
           writeCodeOfRead(read.code) == write.code;
}

} // namespace

namespace commandCatalogue {

const CommandEntry& entryFor(CommandKey key) {
    return kCatalogue.at(size_t(key));
}

const CommandEntry* entryOf(const QByteArray& frameStart) {
    // 01 88 EE finds EnterUpgrade and 02 88 EE finds RestartRadar; 01 88 alone finds nothing, as
    // the selecting byte is missing.
    for (const CommandEntry& entry : kCatalogue) {
        if (isCommand(frameStart, entry.key))
            return &entry;
    }
    return nullptr;
}

bool isCommand(const QByteArray& frameStart, CommandKey key) {
    const CommandEntry& entry = entryFor(key);
    if (frameStart.size() < 2 || codeOf(frameStart) != entry.code)
        return false;
    return !entry.value || (frameStart.size() > 2 && quint8(frameStart.at(2)) == *entry.value);
}

QByteArray bytes(quint16 code) {
    const char wire[] = {char(code >> 8), char(code & 0xFF)};
    // The length is given because a 00 byte, as in 80 00, would otherwise end the text.
    return QByteArray(wire, int(sizeof wire));
}

quint16 codeOf(const QByteArray& bytes) {
    if (bytes.size() < 2)
        return 0;
    // Without quint8 a byte such as 88 could be sign-extended and overwrite the high byte.
    return quint16(quint8(bytes.at(0)) << 8 | quint8(bytes.at(1)));
}

QByteArray frameStart(CommandKey key) {
    const CommandEntry& entry = entryFor(key);
    QByteArray start = bytes(entry.code);
    if (entry.value)
        start.append(char(*entry.value));
    return start;
}

QByteArray codeBytes(CommandKey key) {
    return bytes(entryFor(key).code);
}

QString hexText(quint16 code) {
    return QString::fromLatin1(bytes(code).toHex());
}

quint16 codeOfHexText(const QString& text) {
    constexpr int kDigits = 4;
    bool ok = false;
    // Without the length test "80" would pass as 0x0080; with it `ok` stays false and the result
    // is 0.
    const quint16 code = text.size() == kDigits ? text.toUShort(&ok, 16) : 0;
    return ok ? code : 0;
}

std::optional<CommandKey> partner(CommandKey key) {
    const CommandEntry& entry = entryFor(key);
    for (const CommandEntry& other : kCatalogue) {
        // Tried both ways round, as `key` may be the read or the write; an action fits neither.
        if (pairs(entry, other) || pairs(other, entry))
            return other.key;
    }
    return std::nullopt;
}

QByteArray writeCodeOf(const QByteArray& readCode) {
    // 14 02 gives 15 02; the code of a write or an action finds no read here and ends as an empty
    // array.
    const CommandEntry* read = readWithCode(codeOf(readCode));
    const std::optional<CommandKey> write = read ? partner(read->key) : std::nullopt;
    return write ? codeBytes(*write) : QByteArray();
}

const CommandEntry* readWithCode(quint16 code) {
    for (const CommandEntry& entry : kCatalogue) {
        // The role matters: VersionRead is listed as an action, so 0x0B00 gives null and the
        // decoder makes no parameter record of such a frame.
        if (entry.code == code && entry.role == CommandRole::Read)
            return &entry;
    }
    return nullptr;
}

} // namespace commandCatalogue
