#pragma once

#include "sqliteQuery.h"

// What a run database holds of the target reports of several radars on one link, read with the
// sqlite3 tool. A report is the rows of one address under one stream number.

// How many reports have more than 32 rows or a target id twice, as a report joined with another
// radar's or an earlier one's would.
inline int joinedReports(const QString& file) {
    return queryDatabase(file, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM TARGET "
                                              "GROUP BY ADDRESS, STREAMNUM HAVING COUNT(*) > 32 "
                                              "OR COUNT(DISTINCT ID) < COUNT(*))"))
        .toInt();
}

// How many stream numbers came from each of `radars` addresses.
inline int numbersOfEveryRadar(const QString& file, int radars) {
    return queryDatabase(file, QStringLiteral("SELECT COUNT(*) FROM (SELECT STREAMNUM FROM TARGET "
                                              "GROUP BY STREAMNUM HAVING COUNT(DISTINCT ADDRESS) "
                                              "= %1)")
                                   .arg(radars))
        .toInt();
}
