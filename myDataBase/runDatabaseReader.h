#pragma once

#include "runTables.h"
#include "sqlite_handles.h"

#include <QString>
#include <QVector>

// A run database opened for reading: read-only, checked to be a run database (the four report
// tables with their columns in order, and any later table of the run with its own), and read as
// one snapshot: a read transaction is held while the reader lives, so a file that a console is
// still recording into reads as it was at opening. The recorder's commits wait meanwhile (its
// rows stay in its open transaction and are committed at a later tick).
class RunDatabaseReader {
public:
    // False, with errorText(), when the file cannot be read or is not a run database.
    bool open(const QString& fileName);
    // One line naming the file and what is wrong with it.
    const QString& errorText() const { return error; }

    // The run tables the file holds, in the order of runTables(); the report tables always.
    const QVector<const RunTable*>& tables() const { return present; }
    bool holds(const char* tableName) const;
    sqlite3* connection() const { return database.get(); }

private:
    bool fail(const QString& reason);
    bool beginSnapshot();
    // Column names of a table in order; empty when the file has no such table.
    bool readColumns(const char* tableName, QStringList* columns);
    bool checkTable(const RunTable& table);

    SqliteConnection database;
    QString fileName;
    QString error;
    QVector<const RunTable*> present;
};
