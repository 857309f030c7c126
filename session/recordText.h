#pragma once

// The pieces that the record writers put together: numbers in their shortest form, JSON strings
// and the record's time in ISO 8601. They append to a QByteArray that the caller reuses, so that
// a record costs no allocation once the buffer has grown to its size.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace recordText {

void appendInteger(QByteArray& text, qint64 value);

// The shortest decimal text that reads back as the same float (1.25, 3, 1e-07); false, with
// nothing appended, for a value that is not finite, which neither JSON nor a number column holds.
bool appendShortestFloat(QByteArray& text, float value);

// The value as a JSON number, or null when it is not finite.
void appendJsonFloat(QByteArray& text, float value);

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

private:
    static bool hasConsoleShape(QStringView time);
    const QByteArray& offsetOf(QStringView minute);

    // Offsets change at most at a whole minute: the last minute looked up and its offset.
    QString cachedMinute;
    QByteArray cachedOffset;
};
