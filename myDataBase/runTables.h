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
// last knew of the radar's configuration, as the text of a configuration file), LINK_HEALTH
// (TIME, REPORTS, CRC_FAILURES, RESYNCS, RECONNECTIONS: the run's figures so far, the last row
// holding the latest), COUNT_CLEAR (TIME, ADDRESS, NUMBER), and the two of a site run, written
// once at its opening: SITE (NAME, FILE: the site file, PLAN_IMAGE, METRES_PER_PIXEL, ORIGIN_X,
// ORIGIN_Y: the plan, NULL for a site without one) and SITE_RADAR (RADAR, NAME, LINK, ADDRESS, X,
// Y, HEADING_DEG, MIRROR: one row per radar of the site, in the site file's order).
//
// A site's radars may share an address on different links, so in a site run every ADDRESS
// column of the other tables holds the radar's RADAR number (its index in the site file), and
// SITE_RADAR tells its own address on its link. Each radar is then one address of the run, and
// every reader of a console's run reads a site run's per radar as well.
const QVector<RunTable>& runTables();
const RunTable* findRunTable(const char* name);

// "CREATE TABLE NAME (COLUMN TYPE, ...);"; for a table made with its first row, "CREATE TABLE IF
// NOT EXISTS ...".
QByteArray createRunTableSql(const RunTable& table);
