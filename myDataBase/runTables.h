#pragma once

#include <QByteArray>
#include <QVector>

// The tables of a run database. Every run file holds the four report tables from its opening;
// the others are made by the run when it first has a row for them, so a run that never uses
// them leaves a file of the four tables alone.
struct RunColumn {
    const char* name;
    const char* type; // declared type
};

struct RunTable {
    const char* name;
    QVector<RunColumn> columns;
    bool fromOpening; // made when the file is opened, not with its first row
};

// In the order the tables are made: TARGET, STATISTICS_AREA, STATISTICS_LINE, BREATH, then
// WALK_TEST (one row per walk test: START and END times; ADDRESS; NUMBER of the line or area;
// KIND "line" or "area"; MANUAL_IN, MANUAL_OUT, RADAR_IN, RADAR_OUT, where IN is 逆时针 on a line
// and 进入 in an area, OUT 顺时针 and 离开), RADAR_CONFIG (TIME, ADDRESS, CONFIG: what the run
// last knew of the radar's configuration, as the text of a configuration file) and LINK_HEALTH
// (TIME, REPORTS, CRC_FAILURES, RESYNCS, RECONNECTIONS: the run's figures so far, the last row
// holding the latest).
const QVector<RunTable>& runTables();
const RunTable* findRunTable(const char* name);

// "CREATE TABLE NAME (COLUMN TYPE, ...);"; for a table made with its first row, "CREATE TABLE IF
// NOT EXISTS ...".
QByteArray createRunTableSql(const RunTable& table);
