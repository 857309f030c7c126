/*
 * Converts between fixed-layout time text and milliseconds since 1970 by plain arithmetic, with no
 * time zone lookup. The parser reads digit groups at fixed offsets and checks their ranges; the
 * QString overload hands its bytes to the same parser. Formatting goes back through QDateTime in
 * UTC, so both directions count the same days.
 */
#include "runTime.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace {

constexpr qint64 kMsPerSecond = 1000;
constexpr qint64 kMsPerDay = 86400 * kMsPerSecond;

// The number of `count` digits at `text`, or -1.
int digits(const char* text, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<qint64> runTimeMs(const char* text, int length) {
    // yyyy-MM-dd hh:mm:ss.zzz
    // 0    5  8  11 14 17 20
    constexpr int kLength = 23;
    // The length is tested first, so no later index leaves the text.
    if (length != kLength || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.')
        return std::nullopt;
    const QDate date(digits(text, 4), digits(text + 5, 2), digits(text + 8, 2));
    const int hours = digits(text + 11, 2);
    const int minutes = digits(text + 14, 2);
    const int seconds = digits(text + 17, 2);
    const int ms = digits(text + 20, 3);
    // isValid() refuses a day such as 30 February. Three digits reach at most 999, so ms needs no
    // upper test.
    if (!date.isValid() || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 ||
        seconds > 59 || ms < 0)
        return std::nullopt;
    const qint64 epochDay = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    // 1970-01-02 00:00:01.500 gives 1 * 86400000 + 1 * 1000 + 500 = 86401500.
    return epochDay * kMsPerDay + ((hours * 60 + minutes) * 60 + seconds) * kMsPerSecond + ms;
}

std::optional<qint64> runTimeMs(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return runTimeMs(bytes.constData(), bytes.size());
}

QString runTimeText(qint64 ms, const QString& format) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(format);
}
