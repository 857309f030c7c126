#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Run databases for the report's tests, built with SQLite row by row.

// The four tables of every run file, and the three a run makes with their first row.
extern const char* const kRunSchema;
extern const char* const kLaterTables;

// A configuration file's text for radar 1: area 0 (-1.5, 2.0) to (1.5, 4.0) width 5, line 1
// (-2.0, 3.0) to (2.0, 3.0) width 7; statistics every 1 s, heartbeat every 5 s; `targets` is the
// JSON of the target report period.
QByteArray configText(const QByteArray& firmware, const QByteArray& targets, int sensitivity);

// The rows of a short run of radar 1, with every figure the report shows known in advance: the
// last RADAR_CONFIG row names the firmware "<script>alert(1)</script> & Co", an earlier one "1.0
// old"; area 0 counts 0, 0, 1, 1, 3 and line 1 ends at 5 and 4; walk tests 30/20 by hand against
// 29/20 on line 1 and 0/0 against 2/1 in area 0; the last LINK_HEALTH row 12345 reports, 7 CRC
// failures, 3 resyncs, 2 reconnections; the run spans 14:07:00.000 to 14:07:05.500.
QByteArray exactRows();

// A run of radar 1 whose one RADAR_CONFIG row is partial, as recorded after the link opens: its
// firmware, statistics period and sensitivity are unknown (placeholders "", 0 ms, 0), number 2
// is unknown, area 0 is known but its width is not; the target period (100 ms), the heartbeat
// (5 s) and line 1 (width 7) are known. Number 2's placeholder is a line (0.0, 1.0) (1.0, 1.0)
// width 3, not the usual none: only the list tells that it is unknown.
QByteArray partialConfigRows();

bool runSql(const QString& file, const QByteArray& sql);
// The first column of every row of a query.
QStringList queryColumn(const QString& file, const char* sql);
