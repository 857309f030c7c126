/*
 * Builds small run databases from SQL text and reads them back. The schema strings come first,
 * then a block of INSERT statements, joined by the caller into one script that runSql executes in
 * a single call. Configuration texts are pasted into those INSERT statements as quoted literals,
 * so they are JSON inside SQL. queryColumn then reads a finished database, one made here or one
 * recorded elsewhere.
 */
#include "runFixtures.h"

#include <sqlite3.h>

// The tables of a run database, as a run file holds them.
const char* const kRunSchema = R"(
CREATE TABLE TARGET (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, ID NUMERIC, X NUMERIC,
                     Y NUMERIC, VX NUMERIC, VY NUMERIC);
CREATE TABLE STATISTICS_AREA (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, TYPE NUMERIC,
                              ID NUMERIC, COUNT NUMERIC);
CREATE TABLE STATISTICS_LINE (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC, TYPE NUMERIC,
                              ID NUMERIC, ANTICLOCKWISE NUMERIC, CLOCKWISE NUMERIC);
CREATE TABLE BREATH (TIME TEXT, ADDRESS NUMERIC, STREAMNUM NUMERIC);
)";

// Optional for a reader of run files: the long run and the refused inputs are built with
// kRunSchema alone. exactRows and partialConfigRows insert into these tables, so both need them
// created first.
const char* const kLaterTables = R"(
CREATE TABLE WALK_TEST (START TEXT, END TEXT, ADDRESS NUMERIC, NUMBER NUMERIC, KIND TEXT,
                        MANUAL_IN NUMERIC, MANUAL_OUT NUMERIC, RADAR_IN NUMERIC,
                        RADAR_OUT NUMERIC);
CREATE TABLE RADAR_CONFIG (TIME TEXT, ADDRESS NUMERIC, CONFIG TEXT);
CREATE TABLE LINK_HEALTH (TIME TEXT, REPORTS NUMERIC, CRC_FAILURES NUMERIC, RESYNCS NUMERIC,
                          RECONNECTIONS NUMERIC);
)";

// The firmware and targets are pasted in as they are: the firmware must already be escaped for a
// JSON string, and neither may hold a single quote when the text goes into an SQL literal. The
// sensitivity is not checked, so a test can ask for a value the report refuses.
QByteArray configText(const QByteArray& firmware, const QByteArray& targets, int sensitivity) {
    return R"({
  "format": "morvik-radar-config",
  "version": 1,
  "radar": {"address": 1, "firmware": ")" +
           firmware + R"("},
  "report_times": {
    "targets": )" +
           targets + R"(,
    "statistics": {"value": 1, "unit": "s"},
    "heartbeat": {"value": 5, "unit": "s"}
  },
  "sensitivity": )" +
           QByteArray::number(sensitivity) + R"(,
  "shapes": [
    {"number": 0, "kind": "area", "points": [[-1.5, 2.0], [1.5, 2.0], [1.5, 4.0], [-1.5, 4.0]], "width_dm": 5},
    {"number": 1, "kind": "line", "points": [[-2.0, 3.0], [2.0, 3.0]], "width_dm": 7},
    {"number": 2, "kind": "none"},
    {"number": 3, "kind": "none"},
    {"number": 4, "kind": "none"},
    {"number": 5, "kind": "none"}
  ]
}
)";
}

QByteArray exactRows() {
    // The file's text holds <\/script>, where \/ is JSON's escape for a slash; once parsed, the
    // firmware reads </script>.
    const QByteArray recorded =
        configText("<script>alert(1)<\\/script> & Co", R"({"value": 100, "unit": "ms"})", 2);
    const QByteArray older = configText("1.0 old", R"({"value": 3, "unit": "s"})", 0);
    return "BEGIN;"
           "INSERT INTO TARGET VALUES ('2026-03-05 14:07:00.000',1,1,4,0.5,2.5,0,0);"
           "INSERT INTO STATISTICS_AREA VALUES ('2026-03-05 14:07:00.100',1,1,2,0,0),"
           "('2026-03-05 14:07:01.100',1,2,2,0,0),('2026-03-05 14:07:02.100',1,3,2,0,1),"
           "('2026-03-05 14:07:03.100',1,4,2,0,1),('2026-03-05 14:07:04.100',1,5,2,0,3);"
           "INSERT INTO STATISTICS_LINE VALUES ('2026-03-05 14:07:00.100',1,1,1,1,0,0),"
           "('2026-03-05 14:07:02.100',1,3,1,1,2,1),('2026-03-05 14:07:04.100',1,5,1,1,5,4);"
           "INSERT INTO BREATH VALUES ('2026-03-05 14:07:05.500',1,9);"
           "INSERT INTO WALK_TEST VALUES ('2026-03-05 14:07:01.000','2026-03-05 14:07:04.000',"
           "1,1,'line',30,20,29,20),('2026-03-05 14:07:01.500','2026-03-05 14:07:03.500',1,0,"
           "'area',0,0,2,1);"
           "INSERT INTO RADAR_CONFIG VALUES ('2026-03-05 14:07:00.050',1,'" +
           older + "'),('2026-03-05 14:07:00.060',1,'" + recorded +
           "');"
           "INSERT INTO LINK_HEALTH VALUES ('2026-03-05 14:07:03.000',100,1,1,0),"
           "('2026-03-05 14:07:05.000',12345,7,3,2);"
           "COMMIT;";
}

QByteArray partialConfigRows() {
    const QByteArray partial = R"({
  "format": "morvik-radar-config",
  "version": 1,
  "radar": {"address": 1, "firmware": "", "unknown": ["firmware", "report_times.statistics", "sensitivity", "shapes[0].width_dm", "shapes[2]"]},
  "report_times": {
    "targets": {"value": 100, "unit": "ms"},
    "statistics": {"value": 0, "unit": "ms"},
    "heartbeat": {"value": 5, "unit": "s"}
  },
  "sensitivity": 0,
  "shapes": [
    {"number": 0, "kind": "area", "points": [[-1.5, 2.0], [1.5, 2.0], [1.5, 4.0], [-1.5, 4.0]]},
    {"number": 1, "kind": "line", "points": [[-2.0, 3.0], [2.0, 3.0]], "width_dm": 7},
    {"number": 2, "kind": "line", "points": [[0.0, 1.0], [1.0, 1.0]], "width_dm": 3},
    {"number": 3, "kind": "none"},
    {"number": 4, "kind": "none"},
    {"number": 5, "kind": "none"}
  ]
}
)";
    // The two INSERT statements bring no BEGIN or COMMIT, unlike exactRows; SQLite commits each
    // one by itself.
    return "INSERT INTO TARGET VALUES ('2026-03-05 14:07:00.000',1,1,4,0.5,2.5,0,0);"
           "INSERT INTO RADAR_CONFIG VALUES ('2026-03-05 14:07:00.050',1,'" +
           partial + "');";
}

bool runSql(const QString& file, const QByteArray& sql) {
    sqlite3* database = nullptr;
    // Creates the file if it does not exist. The statements run in order and stop at the first
    // that fails; a transaction still open at that point is rolled back when the database is
    // closed.
    bool done = sqlite3_open(file.toUtf8().constData(), &database) == SQLITE_OK &&
                sqlite3_exec(database, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message belongs to the connection, so it has to be read before the close.
    if (!done)
        qWarning("%s", sqlite3_errmsg(database));
    sqlite3_close(database);
    return done;
}

// A database that cannot be opened or a query that does not compile gives an empty list, the same
// as a query without rows, so callers that need rows must check for them. Opening read-only keeps
// a wrong path from creating an empty file. An SQL NULL becomes an empty string and still counts
// as a row.
QStringList queryColumn(const QString& file, const char* sql) {
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    QStringList values;
    if (sqlite3_open_v2(file.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    // Finalized before the close, because sqlite3_close refuses a connection that still has
    // statements. Both calls accept null, which covers a failed open or prepare.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return values;
}
