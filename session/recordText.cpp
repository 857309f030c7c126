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

// Positions and speeds in metres: std::to_chars writes them in fixed notation, which is no longer
// than the scientific one within these bounds.
constexpr double kFastSmallest = 1e-3;
constexpr double kFastLargest = 1e4;
constexpr int kMostDecimals = 12;
constexpr double kPowersOfTen[kMostDecimals + 1] = {1,   1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                                    1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
// Products of a double with a power of ten are off by a few units in the last place: an integer
// closer than this to an end of the interval is left to std::to_chars.
constexpr double kScaledError = 1e-15;

constexpr double kNoInteger = -1;
constexpr double kTooClose = -2;

// The integer closest to `scaled` strictly inside (low, high); kNoInteger when there is none, and
// kTooClose when one is too close to an end to tell.
double integerWithin(double scaled, double low, double high) {
    const double margin = high * kScaledError;
    // The operands are positive and below 2^53: truncating conversions round them, and cost
    // far less than the library's rounding functions.
    std::int64_t nearest = std::int64_t(scaled + 0.5);
    if (double(nearest) - scaled == 0.5 && nearest % 2 != 0)
        --nearest; // a tie goes to the even neighbour, as std::to_chars breaks it
    double candidate = double(nearest);
    if (candidate <= low || candidate >= high)
        candidate = double(std::int64_t(low)) + 1;
    if (candidate < low - margin || candidate > high + margin)
        return kNoInteger;
    if (candidate <= low + margin || candidate >= high - margin)
        return kTooClose;
    return candidate;
}

// The decimal text of digits / 10^decimals, with the point where it belongs, written from its
// last digit back, in place.
char* putDecimal(char* at, std::uint64_t digits, int decimals) {
    int count = 1;
    for (std::uint64_t power = 10; power <= digits; power *= 10)
        ++count;
    const int whole = count - decimals; // digits before the point; "0." and zeros when none
    const int zeros = std::max(0, -whole);
    char* const end = at + (whole > 0 ? count + (decimals > 0 ? 1 : 0) : 2 + zeros + count);
    char* digit = end;
    for (int i = 0; i < count; ++i) {
        *--digit = char('0' + digits % 10);
        digits /= 10;
        if (i + 1 == decimals && whole > 0)
            *--digit = '.';
    }
    if (whole <= 0) {
        digit -= zeros;
        std::memset(digit, '0', size_t(zeros));
        *--digit = '.';
        *--digit = '0';
    }
    return end;
}

double neighbour(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The decimals from which the interval of a positive float with these bits surely holds an
// integer: the interval is at least three quarters of the float's unit in the last place, 2^(E -
// 150) for the biased exponent E, wide (at a power of two the float below is nearer), so
// floor((150 - E) log10 2 - log10 0.75) + 1 decimals; 1233 / 4096 is log10 2 to four places. One
// too many costs a step down, one too few a fall back to std::to_chars: neither changes the text.
int surelyFittingDecimals(std::uint32_t bits) {
    constexpr int kMantissaBits = 23;
    constexpr int kUnitExponent = 150;
    const int exponent = int(bits >> kMantissaBits);
    const int fitting = (((kUnitExponent - exponent) * 1233 + 512) >> 12) + 1;
    return std::clamp(fitting, 0, kMostDecimals);
}

// What std::to_chars writes, found the quick way for the usual magnitudes: the fewest decimals
// for which a number lies strictly between the midpoints to the neighbouring floats, every such
// number reading back as this float. Fewer decimals than that never fit when one more did not,
// so the search goes down from the number of decimals that surely fits. Null when the value is
// outside those magnitudes or a decision is too close to call.
char* putShortestQuickly(char* at, float value) {
    const float magnitude = std::fabs(value);
    if (!(magnitude >= kFastSmallest && magnitude < kFastLargest))
        return nullptr;
    std::uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const double exact = magnitude;
    // Sums of two floats and their halves are exact in a double.
    const double low = (exact + neighbour(bits - 1)) / 2;
    const double high = (exact + neighbour(bits + 1)) / 2;
    int decimals = surelyFittingDecimals(bits);
    const double scale = kPowersOfTen[decimals];
    double digits = integerWithin(exact * scale, low * scale, high * scale);
    if (digits < 0)
        return nullptr;
    while (decimals > 0) {
        const double fewerScale = kPowersOfTen[decimals - 1];
        const double fewer = integerWithin(exact * fewerScale, low * fewerScale, high * fewerScale);
        if (fewer == kTooClose)
            return nullptr;
        if (fewer == kNoInteger)
            break;
        digits = fewer;
        --decimals;
    }
    if (value < 0)
        *at++ = '-';
    return putDecimal(at, std::uint64_t(digits), decimals);
}

} // namespace

bool Cursor::putShortestFloat(float value) {
    if (!std::isfinite(value))
        return false;
    if (char* end = putShortestQuickly(at, value)) {
        at = end;
        return true;
    }
    // The shortest round-trip form is at most 15 characters for a float (-1.1754944e-38).
    at = std::to_chars(at, at + kFloatRoom, value).ptr;
    return true;
}

void Cursor::putJsonFloat(float value) {
    if (!putShortestFloat(value))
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

bool IsoTimeText::hasConsoleShape(QStringView time) {
    if (time.size() != kMillisecondLength && time.size() != kMicrosecondLength)
        return false;
    for (int i = 0; i < time.size(); ++i) {
        const QChar c = time[i];
        const bool fits = kConsoleShape[i] == 'd' ? c >= QLatin1Char('0') && c <= QLatin1Char('9')
                                                  : c == QLatin1Char(kConsoleShape[i]);
        if (!fits)
            return false;
    }
    return true;
}

bool IsoTimeText::append(QByteArray& text, QStringView time) {
    if (!hasConsoleShape(time))
        return false;
    const QByteArray& offset = offsetOf(time.left(kMinuteLength));
    if (offset.isEmpty())
        return false;
    constexpr int kDateLength = 10;
    for (int i = 0; i < kMillisecondLength; ++i)
        text.append(i == kDateLength ? 'T' : char(time[i].unicode()));
    text.append(offset);
    return true;
}

const QByteArray& IsoTimeText::offsetOf(QStringView minute) {
    if (minute == cachedMinute)
        return cachedOffset;
    cachedMinute = minute.toString();
    cachedOffset.clear();
    // Parsed in the C locale's digits whatever the system locale; a date such as 2024-13-01
    // passes the shape but not this.
    const QDateTime local = QDateTime::fromString(cachedMinute, QStringLiteral("yyyy-MM-dd HH:mm"));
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
