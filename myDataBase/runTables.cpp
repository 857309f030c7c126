/*
 * Holds the schema of a run database as one constant list and turns its entries into SQL text. The
 * lookup and the list share the same objects, so a table found by name can go straight to the
 * statement builder. Nothing here touches a database; running the SQL is left to the caller.
 */
#include "runTables.h"

#include <cstring>

const QVector<RunTable>& runTables() {
    // Built once, on the first call, and constant afterwards, so references and pointers into it
    // stay valid until the program's static objects are destroyed. Column order here becomes
    // column order in the created table.
    static const QVector<RunTable> tables{
        {"TARGET",
         {{"TIME", "TEXT"},
          {"ADDRESS", "NUMERIC"},
          {"STREAMNUM", "NUMERIC"},
          {"ID", "NUMERIC"},
          {"X", "NUMERIC"},
          {"Y", "NUMERIC"},
          {"VX", "NUMERIC"},
          {"VY", "NUMERIC"}},
         true},
        {"STATISTICS_AREA",
         {{"TIME", "TEXT"},
          {"ADDRESS", "NUMERIC"},
          {"STREAMNUM", "NUMERIC"},
          {"TYPE", "NUMERIC"},
          {"ID", "NUMERIC"},
          {"COUNT", "NUMERIC"}},
         true},
        {"STATISTICS_LINE",
         {{"TIME", "TEXT"},
          {"ADDRESS", "NUMERIC"},
          {"STREAMNUM", "NUMERIC"},
          {"TYPE", "NUMERIC"},
          {"ID", "NUMERIC"},
          {"ANTICLOCKWISE", "NUMERIC"},
          {"CLOCKWISE", "NUMERIC"}},
         true},
        {"BREATH", {{"TIME", "TEXT"}, {"ADDRESS", "NUMERIC"}, {"STREAMNUM", "NUMERIC"}}, true},
        {"WALK_TEST",
         {{"START", "TEXT"},
          {"END", "TEXT"},
          {"ADDRESS", "NUMERIC"},
          {"NUMBER", "NUMERIC"},
          {"KIND", "TEXT"},
          {"MANUAL_IN", "NUMERIC"},
          {"MANUAL_OUT", "NUMERIC"},
          {"RADAR_IN", "NUMERIC"},
          {"RADAR_OUT", "NUMERIC"}},
         false},
        {"RADAR_CONFIG", {{"TIME", "TEXT"}, {"ADDRESS", "NUMERIC"}, {"CONFIG", "TEXT"}}, false},
        {"LINK_HEALTH",
         {{"TIME", "TEXT"},
          {"REPORTS", "NUMERIC"},
          {"CRC_FAILURES", "NUMERIC"},
          {"RESYNCS", "NUMERIC"},
          {"RECONNECTIONS", "NUMERIC"}},
         false},
        {"COUNT_CLEAR", {{"TIME", "TEXT"}, {"ADDRESS", "NUMERIC"}, {"NUMBER", "NUMERIC"}}, false},
        {"SITE",
         {{"NAME", "TEXT"},
          {"FILE", "TEXT"},
          {"PLAN_IMAGE", "TEXT"},
          {"METRES_PER_PIXEL", "NUMERIC"},
          {"ORIGIN_X", "NUMERIC"},
          {"ORIGIN_Y", "NUMERIC"}},
         false},
        {"SITE_RADAR",
         {{"RADAR", "NUMERIC"},
          {"NAME", "TEXT"},
          {"LINK", "TEXT"},
          {"ADDRESS", "NUMERIC"},
          {"X", "NUMERIC"},
          {"Y", "NUMERIC"},
          {"HEADING_DEG", "NUMERIC"},
          {"MIRROR", "NUMERIC"}},
         false},
    };
    return tables;
}

// Compares names exactly, case included: "BREATH" is found, "breath" gives null. The name must not
// be null, since strcmp reads it.
const RunTable* findRunTable(const char* name) {
    for (const RunTable& table : runTables())
        if (std::strcmp(table.name, name) == 0)
            return &table;
    return nullptr;
}

QByteArray createRunTableSql(const RunTable& table) {
    // A plain CREATE TABLE fails if the table already exists, while the other form can be run
    // again harmlessly.
    QByteArray sql = table.fromOpening ? "CREATE TABLE " : "CREATE TABLE IF NOT EXISTS ";
    sql += QByteArray(table.name) + " (";
    for (int i = 0; i < table.columns.size(); ++i) {
        if (i > 0)
            sql += ", ";
        // The QByteArray wrapper matters: adding ' ' to a bare const char* would move the pointer
        // instead of joining text. BREATH yields "CREATE TABLE BREATH (TIME TEXT, ADDRESS NUMERIC,
        // STREAMNUM NUMERIC);".
        sql += QByteArray(table.columns[i].name) + ' ' + table.columns[i].type;
    }
    return sql + ");";
}
