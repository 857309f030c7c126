/*
 * Opens a run file read-only, holds one read transaction on it and checks its tables against
 * runTables(). open() takes these steps in that order, since the columns must be read inside the
 * snapshot. The first failure ends in fail(), which closes the connection; on success, present
 * lists the tables that holds() answers for.
 */
#include "runDatabaseReader.h"

#include <QStringList>

#include <cstring>

namespace {

QStringList expectedColumns(const RunTable& table) {
    QStringList names;
    for (const RunColumn& column : table.columns)
        names << QString::fromLatin1(column.name);
    return names;
}

} // namespace

bool RunDatabaseReader::open(const QString& name) {
    fileName = name;
    error.clear();
    present.clear();
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(name.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    database.reset(raw); // SQLite hands out a connection even when opening fails
    if (opened != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(raw)));
    // A recorder committing at this moment holds the file only for an instant.
    sqlite3_busy_timeout(raw, 5000);
    if (!beginSnapshot())
        return false;
    for (const RunTable& table : runTables())
        if (!checkTable(table))
            return false;
    return true;
}

bool RunDatabaseReader::holds(const char* tableName) const {
    for (const RunTable* table : present)
        if (std::strcmp(table->name, tableName) == 0)
            return true;
    return false;
}

// Callers build the reason from sqlite3_errmsg() before the connection is closed here, as the
// message belongs to the connection. The false result lets them return fail(...) directly.
bool RunDatabaseReader::fail(const QString& reason) {
    error = QStringLiteral("%1: %2").arg(fileName, reason);
    present.clear();
    database.reset();
    return false;
}

// The shared lock that keeps the snapshot is taken by the first read inside the transaction.
bool RunDatabaseReader::beginSnapshot() {
    if (sqlite3_exec(database.get(), "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                     nullptr) == SQLITE_OK)
        return true;
    return fail(QString::fromUtf8(sqlite3_errmsg(database.get())));
}

bool RunDatabaseReader::readColumns(const char* tableName, QStringList* columns) {
    SqliteStatement statement =
        prepareSqlite(database.get(), "SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    if (!statement ||
        sqlite3_bind_text(statement.get(), 1, tableName, -1, SQLITE_STATIC) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(database.get())));
    int stepped;
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW)
        *columns << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    // Any result but a row ends the loop, so an error halfway would otherwise pass for a shorter
    // column list.
    if (stepped != SQLITE_DONE)
        return fail(QString::fromUtf8(sqlite3_errmsg(database.get())));
    return true;
}

bool RunDatabaseReader::checkTable(const RunTable& table) {
    QStringList columns;
    if (!readColumns(table.name, &columns))
        return false;
    if (columns.isEmpty()) {
        // Only a table made at opening is required. Another may be absent: the file still passes,
        // and holds() answers false for it.
        if (table.fromOpening)
            return fail(QStringLiteral("not a run database (no table %1)").arg(table.name));
        return true;
    }
    const QStringList expected = expectedColumns(table);
    // Order counts as well as names: X,ID does not match ID,X.
    if (columns != expected)
        return fail(QStringLiteral("not a run database (table %1 has columns %2, not %3)")
                        .arg(QString::fromLatin1(table.name), columns.join(QLatin1Char(',')),
                             expected.join(QLatin1Char(','))));
    // The address is stored, not a copy, so the entries of runTables() must outlive the reader.
    present << &table;
    return true;
}
