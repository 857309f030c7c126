/*
 * Turns one received frame at a time into typed signals and keeps report rows per radar address.
 * data_anly passes the frame to decodeFrame, which picks a decoder by command code; codes without
 * a case of their own are looked up in the command catalogue as answers to reads. The decoders
 * test through FrameFields that a field is present before they read it. Rows enter the hash tables
 * under tableLock, while signals go out after it is released, so a directly connected slot may
 * call the locked accessors.
 */
#include "anlyMorvikData.h"

#include "commandCatalogue.h"
#include "diagnostic.h"
#include "morvik_protocol.h"

#include <QDateTime>
#include <QLocale>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace {

constexpr int kAddressOffset = 4;
constexpr int kCommandOffset = 8;
constexpr int kPayloadOffset = 10;
constexpr int kCrcSize = 2;
constexpr int kMinimumFrameSize = kPayloadOffset + kCrcSize;

// Report layout: stream number, total count, row count, then the rows.
constexpr int kStreamOffset = 10;
constexpr int kRowCountOffset = 13;
constexpr int kRowsOffset = 14;
// One id byte, three bytes left unread, then four floats: 4 + 4 * 4 = 20.
constexpr int kTargetRowSize = 20;
constexpr int kStaticsRowSize = 12;
constexpr int kAreaLinePayloadSize = 2 + 8 * 2;
constexpr int kAreaLinePoints = 4;

} // namespace

// Reads the fields of one frame. Only bytes between the header and the CRC count as present,
// so a field that the frame does not carry is never read, neither from the CRC nor beyond it.
class processMorvikData::FrameFields {
public:
    // Borrows the frame's bytes, so the frame must outlive this object and stay unchanged;
    // decodeFrame holds both for the length of one call.
    explicit FrameFields(const QByteArray& frame)
        : data_(frame.constData())
        , payloadEnd_(frame.size() - kCrcSize) {}

    // For a 56-byte frame payloadEnd_ is 54: a 20-byte row at 34 fits exactly, one at 35 does not.
    bool has(int offset, int size) const { return offset >= 0 && offset + size <= payloadEnd_; }
    quint8 u8(int offset) const { return quint8(at(offset, 1)[0]); }
    quint16 u16(int offset) const { return qFromLittleEndian<quint16>(at(offset, 2)); }
    qint16 i16(int offset) const { return qFromLittleEndian<qint16>(at(offset, 2)); }
    quint32 u32(int offset) const { return qFromLittleEndian<quint32>(at(offset, 4)); }
    float f32(int offset) const {
        const quint32 bits = u32(offset);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // High byte first, unlike the little-endian fields around it, to match how commandCode writes
    // its codes: bytes 80 00 give 0x8000.
    quint16 command() const { return quint16(u8(kCommandOffset) << 8 | u8(kCommandOffset + 1)); }
    quint16 address() const { return u16(kAddressOffset); }

private:
    // The assertion vanishes in release builds, so callers test has() first; command() and
    // address() need no test because decodeFrame admits only frames of at least 12 bytes.
    const char* at(int offset, int size) const {
        Q_ASSERT(has(offset, size));
        Q_UNUSED(size);
        return data_ + offset;
    }

    const char* data_;
    int payloadEnd_;
};

processMorvikData::processMorvikData(QObject* parent)
    : QObject(parent) {}

QVector<TargetRow> processMorvikData::targets(quint16 address) const {
    QMutexLocker locker(&tableLock);
    return Target.value(address);
}

QVector<quint8> processMorvikData::targetIds(quint16 address) const {
    QMutexLocker locker(&tableLock);
    return curTarId.value(address);
}

QVector<StaticsRow> processMorvikData::takeStatics(quint16 address) {
    QMutexLocker locker(&tableLock);
    const auto entry = Statics.find(address);
    // Moves the rows out and leaves an empty list under the same lock, so a row decoded meanwhile
    // lands either in this batch or in the next.
    return entry == Statics.end() ? QVector<StaticsRow>() : std::exchange(*entry, {});
}

void processMorvikData::resetCounters() {
    tarCnt.storeRelaxed(0);
    staCnt.storeRelaxed(0);
    endCnt.storeRelaxed(0);
}

QString processMorvikData::timeText() {
    using namespace std::chrono;
    const qint64 sinceEpoch =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    constexpr qint64 kMicrosecondsPerSecond = 1000000;
    const qint64 second = sinceEpoch / kMicrosecondsPerSecond;
    // The local-time conversion reads the time-zone data each time, so every thread formats a
    // second only once: reports come many times a second.
    thread_local qint64 formattedSecond = -1;
    thread_local QString secondText;
    if (second != formattedSecond) {
        secondText = QLocale::c().toString(QDateTime::fromSecsSinceEpoch(second),
                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        formattedSecond = second;
    }
    // Padded to six digits: 42 microseconds past the second give ".000042".
    return secondText +
           QStringLiteral(".%1").arg(sinceEpoch % kMicrosecondsPerSecond, 6, 10, QLatin1Char('0'));
}

void processMorvikData::data_anly(QByteArray frame) {
    morvik::runReportingFailures("processMorvikData::data_anly",
                                 [this, &frame] { decodeFrame(frame); });
}

void processMorvikData::decodeFrame(const QByteArray& frame) {
    if (frame.size() < kMinimumFrameSize)
        return;
    const FrameFields in(frame);
    const quint16 code = in.command();
    switch (code) {
    case commandCode::targetReport:
        decodeTargets(in);
        break;
    case commandCode::statisticsReport:
        decodeStatics(in);
        break;
    case commandCode::heartbeat:
        decodeHeartbeat(in);
        break;
    // These codes are not in the catalogue, so the default branch would drop them.
    case commandCode::installation1:
    case commandCode::installation2:
    case commandCode::installation3:
    case commandCode::installation4:
        decodeValue16(in, code);
        break;
    default:
        decodeReadAnswer(in, code);
        break;
    }
    // Runs for each admitted frame, even when its decoder skipped it. The success and failure
    // codes match no case and no read, so this call alone can act on them.
    emitReplyOutcome(code);
}

// The radar answers a read with the read's code and the payload the catalogue gives it.
void processMorvikData::decodeReadAnswer(const FrameFields& in, quint16 code) {
    const CommandEntry* read = commandCatalogue::readWithCode(code);
    if (!read)
        return;
    switch (read->answer) {
    case PayloadLayout::Value16:
        decodeValue16(in, code);
        break;
    case PayloadLayout::NumberAndValue16:
        decodeLineWidth(in, code);
        break;
    case PayloadLayout::Floats:
        decodeRfTable(in, code, read->floatCount);
        break;
    case PayloadLayout::Shape:
        decodeAreaLine(in);
        break;
    case PayloadLayout::None:
        break;
    }
}

void processMorvikData::decodeValue16(const FrameFields& in, quint16 code) {
    if (!in.has(kPayloadOffset, 2))
        return;
    const quint16 value = in.u16(kPayloadOffset);
    emit factorRcv(
        {commandCatalogue::hexText(code), QVariant::fromValue(uint(value)), in.address()});
    if (code == commandCode::targetTimeRead)
        emit timeGet({in.address(), QStringLiteral("tar"), value});
}

void processMorvikData::decodeLineWidth(const FrameFields& in, quint16 code) {
    constexpr int kLineWidthSize = 3; // number, then the width as unsigned 16-bit
    if (!in.has(kPayloadOffset, kLineWidthSize))
        return;
    QByteArray raw;
    // The three bytes are passed on in wire order, without converting the width, so the receiver
    // has to split them.
    for (int i = 0; i < kLineWidthSize; ++i)
        raw.append(char(in.u8(kPayloadOffset + i)));
    emit factorRcv({commandCatalogue::hexText(code), QVariant::fromValue(raw), in.address()});
}

void processMorvikData::decodeRfTable(const FrameFields& in, quint16 code, int valueCount) {
    constexpr int kFloatSize = 4;
    if (!in.has(kPayloadOffset, valueCount * kFloatSize))
        return;
    QVector<float> values;
    values.reserve(valueCount);
    for (int i = 0; i < valueCount; ++i)
        values.append(in.f32(kPayloadOffset + i * kFloatSize));
    emit factorRcv({commandCatalogue::hexText(code), QVariant::fromValue(values), in.address()});
}

// A report may span several frames: those with the address's last stream number add to its rows,
// another number starts afresh. `report` collects the whole current report, `decoded` just this
// frame's rows. For example, two frames of stream 7 with 3 and 2 rows announce 3 and then 5 rows
// in targetRcvAll, but 3 and then 2 in targetRowsDecoded.
void processMorvikData::decodeTargets(const FrameFields& in) {
    if (!in.has(kStreamOffset, kRowsOffset - kStreamOffset))
        return;
    const quint16 address = in.address();
    const quint16 streamNum = in.u16(kStreamOffset);
    const int announcedRows = in.u8(kRowCountOffset);
    TargetRecord report{address, {}, {}};
    TargetRecord decoded{address, {}, {}};
    bool complete = true;
    {
        QMutexLocker locker(&tableLock);
        QVector<TargetRow>& rows = Target[address];
        QVector<quint8>& ids = curTarId[address];
        // Radars on one bus may send the same number back to back: each has its own report.
        const auto lastStream = tarStreamNum.constFind(address);
        if (lastStream == tarStreamNum.cend() || *lastStream != streamNum) {
            rows.clear();
            ids.clear();
            tarStreamNum.insert(address, streamNum);
        }
        // An announced count of 0 leaves `complete` true, so a new report without rows is still
        // announced, with an empty list.
        for (int i = 0; i < announcedRows; ++i) {
            const int offset = kRowsOffset + i * kTargetRowSize;
            complete = in.has(offset, kTargetRowSize);
            if (!complete)
                break;
            const TargetRow row{streamNum,          in.u8(offset),       in.f32(offset + 4),
                                in.f32(offset + 8), in.f32(offset + 12), in.f32(offset + 16)};
            rows.append(row);
            decoded.rows.append(row);
            // Inserting behind equal ids keeps the list ascending, as targetIds() needs it, and
            // keeps duplicates: 5 into 2, 5, 9 gives 2, 5, 5, 9.
            ids.insert(std::upper_bound(ids.begin(), ids.end(), row.id), row.id);
            tarCnt.fetchAndAddRelaxed(1);
        }
        // Copied here for the signal, which goes out once the lock is gone: QMutex is not
        // recursive by default, so a direct slot calling targets() under it would deadlock.
        report.rows = rows;
    }
    const QString time = timeText();
    // A report cut short keeps its complete rows but is not announced; its rows are still new.
    if (complete) {
        report.time = time;
        emit targetRcvAll(report);
    }
    if (!decoded.rows.isEmpty()) {
        decoded.time = time;
        emit targetRowsDecoded(decoded);
    }
}

void processMorvikData::decodeStatics(const FrameFields& in) {
    if (!in.has(kStreamOffset, kRowsOffset - kStreamOffset))
        return;
    const quint16 address = in.address();
    const quint16 streamNum = in.u16(kStreamOffset);
    const int announcedRows = in.u8(kRowCountOffset);
    StaticsRecord notShown{address, {}, {}};
    StaticsRecord decoded{address, {}, {}};
    bool complete = true;
    {
        QMutexLocker locker(&tableLock);
        // No stream number is compared here, unlike for targets: rows pile up over frames and
        // reports until takeStatics() empties the list.
        QVector<StaticsRow>& rows = Statics[address];
        for (int i = 0; i < announcedRows; ++i) {
            const int offset = kRowsOffset + i * kStaticsRowSize;
            complete = in.has(offset, kStaticsRowSize);
            if (!complete)
                break;
            const StaticsRow row{streamNum, in.u8(offset), in.u8(offset + 1), in.u32(offset + 4),
                                 in.u32(offset + 8)};
            rows.append(row);
            decoded.rows.append(row);
            staCnt.fetchAndAddRelaxed(1);
        }
        notShown.rows = rows;
    }
    const QString time = timeText();
    // When a frame is cut short, the rows already read stay in the table for takeStatics() or the
    // next complete frame's signal.
    if (complete) {
        notShown.time = time;
        emit staticsRcvAll(notShown);
    }
    if (!decoded.rows.isEmpty()) {
        decoded.time = time;
        emit staticsRowsDecoded(decoded);
    }
}

void processMorvikData::decodeAreaLine(const FrameFields& in) {
    if (!in.has(kPayloadOffset, kAreaLinePayloadSize))
        return;
    AreaLineRecord record;
    record.address = in.address();
    record.number = in.u8(kPayloadOffset);
    record.type = in.u8(kPayloadOffset + 1);
    // Type 0 is skipped, number and points included, so no record leaves for it.
    if (record.type == 0)
        return;
    constexpr double kDecimetresPerMetre = 10.0;
    // Each point takes four bytes, x then y, at offsets 12, 16, 20 and 24; a raw -25 becomes -2.5
    // metres.
    for (int i = 0; i < kAreaLinePoints; ++i) {
        const int offset = kPayloadOffset + 2 + i * 4;
        record.points[size_t(i)] =
            QPointF(in.i16(offset) / kDecimetresPerMetre, in.i16(offset + 2) / kDecimetresPerMetre);
    }
    emit areaOrLineRcv(record);
}

void processMorvikData::decodeHeartbeat(const FrameFields& in) {
    if (!in.has(kPayloadOffset, 4))
        return;
    endCnt.fetchAndAddRelaxed(1);
    emit breath({timeText(), in.address(), in.u32(kPayloadOffset)});
}

void processMorvikData::emitReplyOutcome(quint16 code) {
    // An empty optional means the code is no verdict. The test is on the optional, not on its
    // value, so a `false` outcome is still emitted.
    if (const std::optional<bool> success = morvik_Protocol::answerOutcome(code))
        emit replyTorF(*success);
}

// The decoder is created without a parent, because Qt refuses to move an object that has one to
// another thread.
thread_Morvik::thread_Morvik(QObject* parent)
    : ThreadOwner(new processMorvikData, QStringLiteral("decoder"), parent) {}
