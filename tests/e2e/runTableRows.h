#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// A run database as the tests read it back, through a read-only connection of their own.
namespace runTableRows {

// Every row of the query, each column as text.
inline QList<QStringList> select(const QString& file, const QString& sql) {
    QList<QStringList> rows;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList row;
                for (int column = 0; column < sqlite3_column_count(statement); ++column)
                    row << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
                rows << row;
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return rows;
}

// The last row of a table (the latest, for RADAR_CONFIG of one radar and LINK_HEALTH); empty
// when there is none.
inline QStringList lastRow(const QString& file, const QString& table) {
    const QList<QStringList> rows =
        select(file, QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1").arg(table));
    return rows.isEmpty() ? QStringList() : rows.first();
}

inline QStringList tableNames(const QString& file) {
    QStringList names;
    for (const QStringList& row :
         select(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                     " ORDER BY rowid")))
        names << row.first();
    return names;
}

} // namespace runTableRows
