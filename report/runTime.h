#pragma once

#include <QString>

#include <optional>

// The times of a run database, "yyyy-MM-dd hh:mm:ss.zzz" in the local wall clock of the
// recording, as milliseconds on that clock (read as if it were UTC, so that a change of clock
// moves nothing) and back. Read fast: a long run has a time on every row.
std::optional<qint64> runTimeMs(const char* text, int length);
std::optional<qint64> runTimeMs(const QString& text);
// "yyyy-MM-dd hh:mm:ss" of such a time, or another Qt date format.
QString runTimeText(qint64 ms, const QString& format = QStringLiteral("yyyy-MM-dd hh:mm:ss"));
