#pragma once

// Owning handles for SQLite connections and prepared statements, and the one way this library
// runs a prepared statement: bind every parameter, step once, reset for the next use.

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <memory>
#include <type_traits>

struct SqliteConnectionCloser {
    // close_v2 defers the close until the last statement is finalised, so destruction order
    // between a connection and its statements cannot leak either.
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteConnectionCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// Both print a diagnostic and return an empty handle on failure.
SqliteConnection openSqlite(const QString& fileName,
                            int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
SqliteStatement prepareSqlite(sqlite3* connection, const char* sql);

// Runs SQL without parameters or results; prints a diagnostic naming what failed.
bool execSqlite(sqlite3* connection, const char* sql, const char* what);

// Prints the connection's last error as a diagnostic line.
void printSqliteFailure(sqlite3* connection, const char* where);

// Integers are bound as integers, floating-point values as doubles, UTF-8 text as text.
template <typename Value> int bindSqlite(sqlite3_stmt* statement, int index, const Value& value) {
    if constexpr (std::is_integral_v<Value>) {
        return sqlite3_bind_int64(statement, index, value);
    } else if constexpr (std::is_floating_point_v<Value>) {
        return sqlite3_bind_double(statement, index, value);
    } else {
        static_assert(std::is_same_v<Value, QByteArray>, "text is bound as UTF-8 bytes");
        // Not copied: stepSqlite clears the bindings before the caller's bytes go away.
        return sqlite3_bind_text(statement, index, value.constData(), value.size(), SQLITE_STATIC);
    }
}

// Steps once, resets and clears the bindings; prints a diagnostic on failure.
bool stepSqlite(sqlite3_stmt* statement);

// Binds the values to parameters 1, 2, ... in order and runs the statement once.
template <typename... Values> bool runSqlite(sqlite3_stmt* statement, const Values&... values) {
    int index = 0;
    const bool bound = ((bindSqlite(statement, ++index, values) == SQLITE_OK) && ...);
    if (!bound) {
        printSqliteFailure(sqlite3_db_handle(statement), "binding a parameter");
        return false;
    }
    return stepSqlite(statement);
}
