#include "morvik_protocol.h"

#include "commandCatalogue.h"
#include "crc16.h"
#include "diagnostic.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr std::array<char, 4> kHeader{char(0xFF), char(0xFF), char(0x5A), char(0xA5)};
constexpr int kCommandOffset = 8; // header, address and length come first
constexpr int kCrcSize = 2;
constexpr int kCommandSize = 2;
constexpr int kMaxFieldU16 = 0xFFFF;
constexpr int kAreaCount = 6;
constexpr int kAnnouncementSize = 3; // "CCC"
constexpr qint64 kPassBytes = 16 * 1024;
constexpr int kHeldFramesMax = 16; // frames received in upgrade mode, for its end

bool inRange(qint64 value, qint64 low, qint64 high) {
    return value >= low && value <= high;
}

// Collects a command code and its payload fields; a field that does not fit spoils the frame.
class FrameWriter {
public:
    explicit FrameWriter(const QByteArray& command)
        : body_(command)
        , valid_(command.size() == kCommandSize) {}
    explicit FrameWriter(CommandKey key)
        : body_(commandCatalogue::frameStart(key))
        , valid_(true) {}

    FrameWriter& u8(int value) {
        if (check(inRange(value, 0, 0xFF)))
            body_.append(char(value));
        return *this;
    }
    FrameWriter& u16(int value) {
        if (check(inRange(value, 0, kMaxFieldU16)))
            appendLittleEndian(quint16(value));
        return *this;
    }
    FrameWriter& i16(int value) {
        if (check(inRange(value, std::numeric_limits<qint16>::min(),
                          std::numeric_limits<qint16>::max())))
            appendLittleEndian(qint16(value));
        return *this;
    }
    // The bit pattern goes out low byte first: 1.0f has the bits 3F800000 and is sent as 00 00 80
    // 3F. There is no range to check, so NaN and infinities are sent like other values.
    FrameWriter& f32(float value) {
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        appendLittleEndian(bits);
        return *this;
    }

    // The whole frame, or an empty one when the address or any field does not fit.
    QByteArray frame(int address) const {
        if (!valid_ || !inRange(address, 0, kMaxFieldU16) || body_.size() > kMaxFieldU16)
            return {};
        QByteArray frame;
        frame.reserve(kCommandOffset + body_.size() + kCrcSize);
        frame.append(kHeader.data(), int(kHeader.size()));
        appendLittleEndian(frame, quint16(address));
        // The length counts command and payload but not the CRC. frame_getVersion(1) gives FF FF
        // 5A A5, 01 00, 02 00, 0B 00 and two CRC bytes, 12 in all.
        appendLittleEndian(frame, quint16(body_.size()));
        frame.append(body_);
        // The CRC covers the body alone; header, address and length lie outside it.
        appendLittleEndian(frame, morvik::crc16Modbus(body_));
        return frame;
    }

private:
    // Once false, valid_ stays false, so a chain of fields needs no test in between: frame() gives
    // the empty result at the end.
    bool check(bool fits) {
        valid_ = valid_ && fits;
        return valid_;
    }
    template <typename T> void appendLittleEndian(T value) { appendLittleEndian(body_, value); }
    // The number of bytes written follows T, so callers cast to the field's type first; a plain
    // int would add four bytes.
    template <typename T> static void appendLittleEndian(QByteArray& out, T value) {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        out.append(bytes, int(sizeof(T)));
    }

    QByteArray body_;
    bool valid_;
};

// Report-period commands: for target reports ("tar") and for statistics ("sta").
QByteArray reportTimeCommand(const QString& type, bool write) {
    if (type == QLatin1String("tar"))
        return commandCatalogue::codeBytes(write ? CommandKey::TargetTimeWrite
                                                 : CommandKey::TargetTimeRead);
    if (type == QLatin1String("sta"))
        return commandCatalogue::codeBytes(write ? CommandKey::StatisticsTimeWrite
                                                 : CommandKey::StatisticsTimeRead);
    return {};
}

bool isYmodemControlByte(char byte) {
    switch (uchar(byte)) {
    case 0x01: // SOH
    case 0x02: // STX
    case 0x04: // EOT
    case 0x06: // ACK
    case 0x15: // NAK
    case 0x18: // CAN
    case 0x43: // "C"
        return true;
    default:
        return false;
    }
}

} // namespace

morvik_Protocol::morvik_Protocol(QObject* parent)
    : QObject(parent) {}

// --- sending half ---------------------------------------------------------------------------

QByteArray morvik_Protocol::frame_StopOutput(int address) {
    return FrameWriter(CommandKey::StopOutput).frame(address);
}

QByteArray morvik_Protocol::frame_startOutput(int address) {
    return FrameWriter(CommandKey::StartOutput).frame(address);
}

QByteArray morvik_Protocol::frame_RetoreOrUpGrade(int address) {
    return FrameWriter(CommandKey::EnterUpgrade).frame(address);
}

QByteArray morvik_Protocol::frame_saveFac(int address) {
    return FrameWriter(CommandKey::SaveParameters).frame(address);
}

QByteArray morvik_Protocol::frame_RetoreRadar(int address) {
    return FrameWriter(CommandKey::RestartRadar).frame(address);
}

QByteArray morvik_Protocol::frame_RetoreWifi(int address) {
    return FrameWriter(CommandKey::RestoreWifi).frame(address);
}

QByteArray morvik_Protocol::frame_RetoreInitFac(int address) {
    return FrameWriter(CommandKey::RestoreFactoryValues).frame(address);
}

QByteArray morvik_Protocol::frame_RetoreRf(int address) {
    return FrameWriter(CommandKey::ResetRf).frame(address);
}

QByteArray morvik_Protocol::frame_getTime(int address, const QString& type) {
    return FrameWriter(reportTimeCommand(type, false)).frame(address);
}

// With "tar" and 2005 the body is 81 00 D5 07: the write code, then the time low byte first.
QByteArray morvik_Protocol::frame_setTime(int address, const QString& type, int time) {
    return FrameWriter(reportTimeCommand(type, true)).u16(time).frame(address);
}

QByteArray morvik_Protocol::frame_getSensitivity(int address) {
    return FrameWriter(CommandKey::SensitivityRead).frame(address);
}

QByteArray morvik_Protocol::frame_setSensitivity(int address, int num) {
    return FrameWriter(CommandKey::SensitivityWrite).u16(num).frame(address);
}

QByteArray morvik_Protocol::frame_area(int address, int area_num) {
    return FrameWriter(CommandKey::ShapeRead).u8(area_num).frame(address);
}

QByteArray morvik_Protocol::frame_setArea(int address, int type, int area_num,
                                          const QVector<QPoint>& points) {
    constexpr int kTypeArea = 2;
    constexpr int kWirePoints = 4;
    if (!inRange(type, 0, kTypeArea))
        return {};
    const int expectedPoints = type == kTypeArea ? 4 : 2;
    // A type-0 record carries nothing, so its points may also be left out (sent as zeros).
    const bool pointsFit = points.size() == expectedPoints || (type == 0 && points.isEmpty());
    if (!pointsFit)
        return {};
    FrameWriter writer(CommandKey::ShapeWrite);
    writer.u8(area_num).u8(type);
    for (int i = 0; i < kWirePoints; ++i) {
        const QPoint point = i < points.size() ? points.at(i) : QPoint();
        writer.i16(point.x()).i16(point.y());
    }
    return writer.frame(address);
}

QByteArray morvik_Protocol::frame_SetAreaClear(int address, int num) {
    return FrameWriter(CommandKey::ClearCounts).u8(num).frame(address);
}

QByteArray morvik_Protocol::frame_SetAllClear(int address) {
    return FrameWriter(CommandKey::ClearAllCounts).frame(address);
}

QByteArray morvik_Protocol::frame_getVersion(int address) {
    return FrameWriter(CommandKey::VersionRead).frame(address);
}

QByteArray morvik_Protocol::frame_getLineWidth(int address, int areaNum) {
    return FrameWriter(CommandKey::LineWidthRead).u8(areaNum).frame(address);
}

QByteArray morvik_Protocol::frame_setLineWidth(int address, int areaNum, int width) {
    return FrameWriter(CommandKey::LineWidthWrite).u8(areaNum).u16(width).frame(address);
}

QByteArray morvik_Protocol::frame_ReaedFactor(int address, const QByteArray& command) {
    return FrameWriter(command).frame(address);
}

QByteArray morvik_Protocol::frame_set16BitFactor(int address, const QByteArray& command,
                                                 int value) {
    return FrameWriter(command).u16(value).frame(address);
}

QByteArray morvik_Protocol::frame_setFloatFactor(int address, const QByteArray& command,
                                                 float value) {
    return FrameWriter(command).f32(value).frame(address);
}

QByteArray morvik_Protocol::frame_SetRfFactor(int address, const QByteArray& command,
                                              const QVector<float>& dataLis) {
    // An empty list sends the bare command. The 16-bit length allows at most 16383 values: 2 + 4 *
    // 16383 = 65534 bytes.
    FrameWriter writer(command);
    for (const float value : dataLis)
        writer.f32(value);
    return writer.frame(address);
}

QList<QByteArray> morvik_Protocol::afterStopOutput(int address, const QList<QByteArray>& frames) {
    return QList<QByteArray>{frame_StopOutput(address)} + frames;
}

void morvik_Protocol::queue(const QList<QByteArray>& frames) {
    for (const QByteArray& frame : frames)
        frame_buf.put(frame);
}

void morvik_Protocol::getAreaOrLine(int address) {
    // The numbers 0 to 5 fit their field, so only a bad address empties a frame, and then the
    // first one already is: either all six reads are queued or none.
    for (int number = 0; number < kAreaCount; ++number) {
        QByteArray frame = frame_area(address, number);
        if (frame.isEmpty())
            return;
        frame_buf.put(std::move(frame));
    }
}

// Each unit has its own block of codes: 5 min is 2000 + 5 = 2005. Zero becomes code 0 in each
// known unit, because 1000 + 0 for zero seconds would read back as 1000 ms. An unknown unit gives
// no code, even for zero.
std::optional<quint16> morvik_Protocol::reportTimeCode(int value, const QString& unit) {
    static const std::array<std::pair<QLatin1String, quint16>, 5> kUnitBases{{
        {QLatin1String("ms"), 0},
        {QLatin1String("s"), 1000},
        {QLatin1String("min"), 2000},
        {QLatin1String("hour"), 3000},
        {QLatin1String("day"), 4000},
    }};
    if (!inRange(value, 0, 1000))
        return std::nullopt;
    for (const auto& [name, base] : kUnitBases) {
        if (unit == name)
            return value == 0 ? quint16(0) : quint16(base + value);
    }
    return std::nullopt;
}

std::optional<qint64> morvik_Protocol::reportTimePeriodMs(quint16 code) {
    static constexpr std::array<qint64, 5> kUnitMs{1, 1000, 60 * 1000, 60 * 60 * 1000,
                                                   24 * 60 * 60 * 1000};
    constexpr int kCodesPerUnit = 1000;
    if (code == 0)
        return 0;
    // Subtracting one keeps a full thousand in its own unit: code 2000 gives 1999 / 1000 = 1, so
    // 2000 - 1000 = 1000 seconds. Plain division would choose minutes with a count of zero.
    const int unit = (code - 1) / kCodesPerUnit;
    if (unit >= int(kUnitMs.size()))
        return std::nullopt;
    // The largest result, 1000 days, is 86400000000 ms and needs more than 32 bits.
    return qint64(code - unit * kCodesPerUnit) * kUnitMs[size_t(unit)];
}

int morvik_Protocol::metresToDecimetres(double metres) {
    // Rounding to micrometres first keeps a coordinate computed as 1.9999999999999998 m at
    // 20 dm; the quotient of two exact integers is exact whenever it is a whole number.
    const double decimetres = std::trunc(std::round(metres * 1e6) / 1e5);
    // Must precede the conversion below: clamp hands a NaN on, and casting it to int is undefined.
    // Infinities do reach the clamp and end at the limits of int.
    if (std::isnan(decimetres))
        return 0;
    return int(std::clamp(decimetres, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// --- receiving half -------------------------------------------------------------------------

void morvik_Protocol::on_ready() {
    // A pass already waiting takes these bytes too, in their turn.
    if (!passScheduled)
        receivePass();
}

// A flood is parsed a bounded piece at a time, one piece each time the event loop comes round:
// the window stays responsive, and the link hands over no more than the parser has taken.
void morvik_Protocol::receivePass() {
    morvik::runReportingFailures("morvik_Protocol::on_ready", [this] {
        if (!com || com->bytesAvailable() <= 0)
            return;
        // Appended rather than assigned, since the upgrade filter may have left unread bytes from
        // an earlier pass.
        rawdata.append(com->read(kPassBytes));
        if (upgradeOrNot)
            filterUpgradeBytes();
        else
            parseFrames();
        // The link is tested again because a receiver of frame_get may have run within parseFrames
        // and changed it through setLink.
        if (com && com->bytesAvailable() > 0)
            scheduleNextPass();
    });
}

void morvik_Protocol::scheduleNextPass() {
    passScheduled = true;
    // With this object as context, the queued call is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the pass runs, because that pass may set it again for its successor.
            // Clearing it afterwards would let on_ready start passes beside the queued one.
            passScheduled = false;
            receivePass();
        },
        Qt::QueuedConnection);
}

void morvik_Protocol::setUpgradeFlag(bool on) {
    const bool switching = on != upgradeOrNot;
    upgradeOrNot = on;
    upgradeAnswerAwaited = false;
    if (on) {
        if (switching)
            enterUpgradeMode();
        return;
    }
    upgradeExpected = false;
    reset_all();
    const QList<QByteArray> frames = std::exchange(framesDuringUpgrade, {});
    // An upgrade wound up as failed has cleared startUpgrade: what its radar said is past.
    if (!switching || !startUpgrade)
        return;
    // Not before reset_all: a receiver of a frame may reset the parser.
    for (const QByteArray& frame : frames)
        emitFrame(frame);
}

void morvik_Protocol::enterUpgradeMode() {
    // Only what the radar sends from now on counts.
    rcvBuf.clear();
    cccMatched = 0;
    upgradeScanner.clear();
    framesDuringUpgrade.clear();
}

void morvik_Protocol::reset_all() {
    scanner.clear();
    cccMatched = 0;
}

std::optional<bool> morvik_Protocol::answerOutcome(quint16 code) {
    switch (code) {
    case commandCode::failure:
        return false;
    case commandCode::targetReport: // reports answer no command
    case commandCode::statisticsReport:
    case commandCode::heartbeat:
        return std::nullopt;
    default:
        return true;
    }
}

void morvik_Protocol::parseFrames() {
    if (upgradeAnswerAwaited && parseUpToUpgradeAnswer()) {
        filterUpgradeBytes();
        return;
    }
    const QList<QByteArray> frames =
        scanner.scan(rawdata.constData() + rawPos, rawdata.size() - rawPos);
    rawdata.clear();
    rawPos = 0;
    // The scanner's state is complete before any frame leaves, so a receiver may reset it.
    for (const QByteArray& frame : frames)
        emitFrame(frame);
}

// A byte at a time, so that nothing behind the answer is taken for frame bytes. Only the few
// bytes between the upgrade command and its answer go this way.
bool morvik_Protocol::parseUpToUpgradeAnswer() {
    while (rawPos < rawdata.size()) {
        const QList<QByteArray> frames = scanner.scan(rawdata.constData() + rawPos++, 1);
        for (const QByteArray& frame : frames) {
            const quint16 code = commandCatalogue::codeOf(frame.mid(kCommandOffset, kCommandSize));
            const std::optional<bool> success = answerOutcome(code);
            if (!success)
                continue;
            upgradeAnswerAwaited = false;
            if (*success)
                setUpgradeFlag(true);
        }
        for (const QByteArray& frame : frames)
            emitFrame(frame);
        if (upgradeOrNot)
            return true;
        if (!upgradeAnswerAwaited)
            break;
    }
    return false;
}

void morvik_Protocol::emitFrame(const QByteArray& frame) {
    rawDataForShow = frame;
    emit frame_get(frame);
}

void morvik_Protocol::filterUpgradeBytes() {
    // Once the ending of an announced upgrade has been reported, a new upgrade announces itself.
    if (cccMatched >= kAnnouncementSize && !startUpgrade)
        cccMatched = 0;
    // What follows the announcement in the same notification is forwarded at once: a receiver
    // that asks for the image right behind its "CCC" may not ask again for ten seconds.
    if (cccMatched < kAnnouncementSize)
        awaitAnnouncement();
    if (cccMatched >= kAnnouncementSize)
        forwardControlBytes();

    if (rawPos >= rawdata.size())
        rawdata.clear();
    else
        rawdata.remove(0, rawPos);
    rawPos = 0;
}

void morvik_Protocol::awaitAnnouncement() {
    while (rawPos < rawdata.size()) {
        const char byte = rawdata.at(rawPos++);
        // Whatever the radar sends before its announcement (a late answer, a banner) is dropped
        // whole: were the rest kept for the next notification, each notification would drop one
        // byte, and the few prompts of a receiver would not reach the sender for many seconds.
        if (byte != 'C') {
            reset_all();
            continue;
        }
        if (++cccMatched == kAnnouncementSize) {
            startUpgrade = true;
            endFlag = true;
            upgradeScanner.clear();
            return;
        }
    }
}

void morvik_Protocol::forwardControlBytes() {
    const int from = rawPos;
    for (; rawPos < rawdata.size(); ++rawPos) {
        // Other bytes are dropped without emptying rcvBuf: the radar's last ACK, with the frame
        // by which it announces its new firmware right behind it, must reach the sender.
        const char byte = rawdata.at(rawPos);
        if (isYmodemControlByte(byte))
            rcvBuf.put(byte);
    }
    // A radar that is done with the image restarts and announces itself by a frame, perhaps
    // before the sender has seen the transfer end: the frame waits for the end of upgrade mode.
    framesDuringUpgrade += upgradeScanner.scan(rawdata.constData() + from, rawPos - from);
    // A radar that reports all through an upgrade keeps only its latest frames here.
    if (framesDuringUpgrade.size() > kHeldFramesMax)
        framesDuringUpgrade.erase(framesDuringUpgrade.begin(),
                                  framesDuringUpgrade.end() - kHeldFramesMax);
}
