#include "sqlite_handles.h"

#include "diagnostic.h"

void printSqliteFailure(sqlite3* connection, const char* where) {
    // A connection that could not even be allocated has no message of its own.
    morvik::printDiagnostic(where, connection ? sqlite3_errmsg(connection) : "out of memory");
}

SqliteConnection openSqlite(const QString& fileName, int flags) {
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(fileName.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite hands out a connection even when opening fails; it must be closed all the same.
    SqliteConnection connection(raw);
    if (result != SQLITE_OK) {
        printSqliteFailure(connection.get(), "opening the database");
        connection.reset();
    }
    return connection;
}

SqliteStatement prepareSqlite(sqlite3* connection, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    SqliteStatement statement;
    if (sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) ==
        SQLITE_OK) {
        statement.reset(raw);
    } else {
        printSqliteFailure(connection, "preparing a statement");
    }
    return statement;
}

bool execSqlite(sqlite3* connection, const char* sql, const char* what) {
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    printSqliteFailure(connection, what);
    return false;
}

bool stepSqlite(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done)
        printSqliteFailure(sqlite3_db_handle(statement), sqlite3_sql(statement));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}
