#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The radar's commands, in one place: each code, the read or write it pairs with, what its
// payload holds, and the key by which the console names it.
//
// A command code is two opaque bytes. Here it is written as a 16-bit number whose high byte goes
// first on the wire: 0x8000 is the byte 80 followed by the byte 00.
namespace commandCode {

// Host to radar. 0188 and 0288 select what they do by their first payload byte.
constexpr quint16 output = 0x0188;
constexpr quint16 radarControl = 0x0288;
constexpr quint16 targetTimeRead = 0x8000;
constexpr quint16 targetTimeWrite = 0x8100;
constexpr quint16 statisticsTimeRead = 0x8200;
constexpr quint16 statisticsTimeWrite = 0x8300;
constexpr quint16 heartbeatTimeRead = 0x8400;
constexpr quint16 heartbeatTimeWrite = 0x8500;
constexpr quint16 sensitivityRead = 0x1402;
constexpr quint16 sensitivityWrite = 0x1502;
constexpr quint16 lineWidthRead = 0x1602;
constexpr quint16 lineWidthWrite = 0x1702;
constexpr quint16 shapeRead = 0x3001;
constexpr quint16 shapeWrite = 0x3101;
constexpr quint16 profileRead = 0x0004;
constexpr quint16 profileWrite = 0x0104;
constexpr quint16 cfarRead = 0x0204;
constexpr quint16 cfarWrite = 0x0304;
constexpr quint16 frameCfgRead = 0x0404;
constexpr quint16 frameCfgWrite = 0x0504;
constexpr quint16 clearCounts = 0x1180;
constexpr quint16 clearAllCounts = 0x1280;
constexpr quint16 versionRead = 0x0B00;

// Radar to host.
constexpr quint16 targetReport = 0x9200;
constexpr quint16 statisticsReport = 0x9300;
constexpr quint16 heartbeat = 0x1080;
constexpr quint16 success = 0x0000;
constexpr quint16 failure = 0x0200;
// Installation parameters: accepted with a 16-bit value, never asked for.
constexpr quint16 installation1 = 0x1001;
constexpr quint16 installation2 = 0x1201;
constexpr quint16 installation3 = 0x1401;
constexpr quint16 installation4 = 0x1601;

} // namespace commandCode

// The first payload byte of 0188 and 0288: what the command does.
namespace controlValue {

constexpr quint8 stopOutput = 0x00;
constexpr quint8 startOutput = 0x01;
constexpr quint8 enterUpgrade = 0xEE;
constexpr quint8 saveParameters = 0x00;
constexpr quint8 saveFactoryValues = 0x01;
constexpr quint8 restartRadar = 0xEE;
constexpr quint8 restoreWifi = 0xF0;
constexpr quint8 restoreFactoryValues = 0xFC;
constexpr quint8 resetRf = 0xFD;

} // namespace controlValue

// Every command the host sends, by what it does; also the key of its name in the console.
enum class CommandKey {
    StopOutput,
    StartOutput,
    EnterUpgrade,
    SaveParameters,
    SaveFactoryValues,
    RestartRadar,
    RestoreWifi,
    RestoreFactoryValues,
    ResetRf,
    TargetTimeRead,
    TargetTimeWrite,
    StatisticsTimeRead,
    StatisticsTimeWrite,
    HeartbeatTimeRead,
    HeartbeatTimeWrite,
    SensitivityRead,
    SensitivityWrite,
    LineWidthRead,
    LineWidthWrite,
    ShapeRead,
    ShapeWrite,
    ProfileRead,
    ProfileWrite,
    CfarRead,
    CfarWrite,
    FrameCfgRead,
    FrameCfgWrite,
    ClearCounts,
    ClearAllCounts,
    VersionRead, // the last: the catalogue counts its commands by it
};

// What the answer to a read holds.
enum class PayloadLayout {
    None,
    Value16,          // unsigned 16-bit
    NumberAndValue16, // an area or line number (8-bit), then an unsigned 16-bit value
    Shape,            // number, type and four points (signed 16-bit decimetres)
    Floats,           // `floatCount` float32
};

enum class CommandRole { Action, Read, Write };

struct CommandEntry {
    CommandKey key;
    quint16 code;
    std::optional<quint8> value; // the first payload byte that selects a control command
    CommandRole role;
    PayloadLayout answer; // what a read's answer carries
    int floatCount;       // of a Floats answer
};

namespace commandCatalogue {

const CommandEntry& entryFor(CommandKey key);
// The command a frame's code (and first payload byte) names: `frameStart` holds the code and
// maybe more of the payload. None for a code the host never sends, such as a report.
const CommandEntry* entryOf(const QByteArray& frameStart);
// Whether `frameStart` (a code, maybe with payload bytes behind it) is this command.
bool isCommand(const QByteArray& frameStart, CommandKey key);

// The code's two bytes in wire order, and the code a frame starts with (its first two bytes).
QByteArray bytes(quint16 code);
quint16 codeOf(const QByteArray& bytes);
// The code with its first payload byte for 0188 and 0288; the code alone for the others.
QByteArray frameStart(CommandKey key);
QByteArray codeBytes(CommandKey key);
// Four lower-case hex digits in wire order, "8000", as the decoder's parameter records carry it.
QString hexText(quint16 code);
// The code that hexText wrote; 0 for a text that is not four hex digits.
quint16 codeOfHexText(const QString& text);

// The write that sets what a read asks for, and back: the write code is the read code plus one
// with the two bytes taken as a little-endian number. None for an action.
std::optional<CommandKey> partner(CommandKey key);
// The write code of a read code; empty for a code that is no read.
QByteArray writeCodeOf(const QByteArray& readCode);
// The read whose code this is: the radar answers a read with the read's code. None for others.
const CommandEntry* readWithCode(quint16 code);

} // namespace commandCatalogue
