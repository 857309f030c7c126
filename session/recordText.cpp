#include "recordText.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace recordText {

void appendInteger(QByteArray& text, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, int(end - digits));
}

Cursor::Cursor(QByteArray& text, int bytes)
    : text(text) {
    const int start = text.size();
    text.resize(start + bytes);
    at = text.data() + start;
}

void Cursor::done() {
    text.resize(int(at - text.constData()));
}

namespace {

// Up to this magnitude a value in millimetres fits an integer exactly; beyond it (a million
// kilometres) lies no position or speed a radar reports.
constexpr double kLargestMillimetreValue = 1e9;

// "12", "-0.5", "3.125": the whole part, then the millimetres without their trailing zeros.
char* putMillimetreDecimal(char* at, std::int64_t millimetres) {
    if (millimetres < 0) {
        *at++ = '-';
        millimetres = -millimetres;
    }
    at = std::to_chars(at, at + Cursor::kIntegerRoom, millimetres / 1000).ptr;
    int fraction = int(millimetres % 1000);
    if (fraction == 0)
        return at;
    int digits = 3;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    *at++ = '.';
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return at + digits;
}

} // namespace

bool Cursor::putMillimetres(float value) {
    if (!std::isfinite(value))
        return false;
    const double scaled = double(value) * 1000;
    if (std::fabs(value) < kLargestMillimetreValue) {
        // Half a millimetre rounds away from zero; a value that rounds to nothing is "0", not "-0".
        at = putMillimetreDecimal(at, std::int64_t(scaled + (scaled < 0 ? -0.5 : 0.5)));
        return true;
    }
    at = std::to_chars(at, at + kFloatRoom, value).ptr;
    return true;
}

void Cursor::putJsonMillimetres(float value) {
    if (!putMillimetres(value))
        put("null");
}

namespace {

void appendJsonEscaped(QByteArray& text, char byte) {
    static constexpr struct {
        char byte;
        const char* escaped;
    } kShortEscapes[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
                         {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"}};
    for (const auto& escape : kShortEscapes) {
        if (escape.byte == byte) {
            text.append(escape.escaped);
            return;
        }
    }
    if (uchar(byte) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(uchar(byte)));
        text.append(escaped);
        return;
    }
    text.append(byte);
}

} // namespace

void appendJsonString(QByteArray& text, QStringView value) {
    text.append('"');
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so escaping byte by byte
    // leaves the sequences whole.
    for (const char byte : value.toUtf8())
        appendJsonEscaped(text, byte);
    text.append('"');
}

void appendCsvField(QByteArray& text, QStringView value) {
    const QByteArray bytes = value.toUtf8();
    const bool needsQuotes =
        bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r');
    if (!needsQuotes) {
        text.append(bytes);
        return;
    }
    text.append('"');
    for (const char byte : bytes) {
        if (byte == '"')
            text.append('"');
        text.append(byte);
    }
    text.append('"');
}

} // namespace recordText

namespace {

constexpr int kMinuteLength = 16;      // yyyy-MM-dd HH:mm
constexpr int kMillisecondLength = 23; // yyyy-MM-dd HH:mm:ss.zzz
constexpr int kMicrosecondLength = 26; // yyyy-MM-dd HH:mm:ss.zzzzzz
constexpr char kConsoleShape[] = "dddd-dd-dd dd:dd:dd.dddddd";

} // namespace

bool IsoTimeText::hasConsoleShape(QLatin1String time) {
    if (time.size() != kMillisecondLength && time.size() != kMicrosecondLength)
        return false;
    for (int i = 0; i < time.size(); ++i) {
        const char c = time[i].toLatin1();
        const bool fits = kConsoleShape[i] == 'd' ? c >= '0' && c <= '9' : c == kConsoleShape[i];
        if (!fits)
            return false;
    }
    return true;
}

bool IsoTimeText::append(QByteArray& text, QStringView time) {
    if (time.size() > kMicrosecondLength)
        return false;
    // A character beyond Latin-1 stands as a NUL byte, which fails the shape.
    char bytes[kMicrosecondLength];
    for (int i = 0; i < time.size(); ++i)
        bytes[i] = char(time[i].unicode() < 0x100 ? time[i].unicode() : 0);
    return append(text, QLatin1String(bytes, int(time.size())));
}

bool IsoTimeText::append(QByteArray& text, QLatin1String time) {
    if (!hasConsoleShape(time))
        return false;
    const QByteArray& offset = offsetOf(time.left(kMinuteLength));
    if (offset.isEmpty())
        return false;
    constexpr int kDateLength = 10;
    const char* bytes = time.data();
    text.append(bytes, kDateLength);
    text.append('T');
    text.append(bytes + kDateLength + 1, kMillisecondLength - kDateLength - 1);
    text.append(offset);
    return true;
}

const QByteArray& IsoTimeText::offsetOf(QLatin1String minute) {
    if (cachedMinute.size() == minute.size() &&
        std::memcmp(cachedMinute.constData(), minute.data(), size_t(minute.size())) == 0)
        return cachedOffset;
    cachedMinute = QByteArray(minute.data(), minute.size());
    cachedOffset.clear();
    // Parsed in the C locale's digits whatever the system locale; a date such as 2024-13-01
    // passes the shape but not this.
    const QDateTime local =
        QDateTime::fromString(QString(minute), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!local.isValid())
        return cachedOffset;
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const int magnitude = std::abs(offsetMinutes);
    char offset[32];
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    cachedOffset = offset;
    return cachedOffset;
}
