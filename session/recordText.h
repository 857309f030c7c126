#pragma once

// The pieces that the record writers put together: whole numbers, metres to the millimetre, JSON
// strings and the record's time in ISO 8601. They append to a QByteArray that the caller reuses, so
// that a record costs no allocation once the buffer has grown to its size.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <charconv>
#include <cstring>

namespace recordText {

// Writes into room made beforehand at the end of a QByteArray, without the size and capacity
// checks of an append each: a 32-row record is some 200 numbers and 200 keys.
class Cursor {
public:
    // Room for `bytes` more bytes at the end of `text`; done() gives the unused room back.
    Cursor(QByteArray& text, int bytes);
    void done();

    template <int N> void put(const char (&literal)[N]) {
        std::memcpy(at, literal, N - 1);
        at += N - 1;
    }
    void put(char c) { *at++ = c; }
    void putInteger(qint64 value) { at = std::to_chars(at, at + kIntegerRoom, value).ptr; }
    // A value in metres (or metres per second) rounded to the millimetre, without trailing zeros
    // (1.25, -0.035, 3, 0), which is finer than the radar measures and than the console shows;
    // a value beyond a million kilometres in its shortest form (3e+38). False, with nothing
    // written, for a value that is not finite, which neither JSON nor a number column holds.
    bool putMillimetres(float value);
    // The value as a JSON number, or null when it is not finite.
    void putJsonMillimetres(float value);

    // What put, putInteger and putMillimetres take at most.
    static constexpr int kIntegerRoom = 20;
    static constexpr int kFloatRoom = 16;

private:
    QByteArray& text;
    char* at;
};

void appendInteger(QByteArray& text, qint64 value);

// The text between double quotes, with the characters JSON requires escaped and the rest as UTF-8.
void appendJsonString(QByteArray& text, QStringView value);

// The text as one CSV field in UTF-8: between double quotes, with its own doubled, when it holds
// a comma, a double quote or a line break.
void appendCsvField(QByteArray& text, QStringView value);

} // namespace recordText

// Turns the decoder's local time text, "yyyy-MM-dd HH:mm:ss.zzzzzz" (or the run database's
// "yyyy-MM-dd HH:mm:ss.zzz"), into ISO 8601 with milliseconds and the local offset from UTC that
// held at that time: "2024-03-05T14:07:09.123+01:00". In the hour that the end of summer time
// repeats, the offset is the one the time zone data gives first.
class IsoTimeText {
public:
    // Appends the time, which holds nothing that JSON or CSV would escape; false, with nothing
    // appended, for a text of another shape, which the caller then writes as it is.
    bool append(QByteArray& text, QStringView time);
    // The same for the time's bytes as a run database hands them out, without making a QString
    // of each.
    bool append(QByteArray& text, QLatin1String time);

private:
    static bool hasConsoleShape(QLatin1String time);
    const QByteArray& offsetOf(QLatin1String minute);

    // Offsets change at most at a whole minute: the last minute looked up and its offset.
    QByteArray cachedMinute;
    QByteArray cachedOffset;
};
