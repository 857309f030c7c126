#pragma once

#include <QProcess>
#include <QString>

// What the sqlite3 tool answers to a query on a run database, waiting up to 5 s for a writer's
// lock; empty when it gives nothing.
inline QString queryDatabase(const QString& file, const QString& sql) {
    constexpr int kToolTimeoutMs = 30000;
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), file, sql});
    sqlite.waitForFinished(kToolTimeoutMs);
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}
