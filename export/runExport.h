#pragma once

#include "tableRows.h"

#include <QString>
#include <QStringList>

class RunDatabaseReader;

// What an export of a run did: the files it wrote, or why it wrote none (or, when a file could
// not be put in place at the very end, fewer than all).
struct RunExport {
    enum class Failure {
        None,
        // The file cannot be read or is not a run database.
        BadDatabase,
        // The directory cannot be made or written into.
        UnusableDirectory,
        // A file of the export is in the directory already: nothing is written over it.
        FileExists,
        // Writing a file failed (a full disk, a file grown beyond its limit).
        WriteFailed,
    };
    Failure failure = Failure::None;
    // The paths written, in the order of the run's tables.
    QStringList files;
    // What the failure names: the database, the directory or the file.
    QString subject;
    // Why, in the reader's or the system's words.
    QString reason;

    bool succeeded() const { return failure == Failure::None; }
    // One line in English naming the subject and the reason.
    QString errorText() const;
};

// "TARGET.csv", "WALK_TEST.jsonl": a table's file, named after the table.
QString exportFileName(const char* tableName, ExportFormat format);

// Writes one file per table that the reader's snapshot holds into `directory` (made when
// missing), named by exportFileName. Nothing is written when any of those files exists already.
// Each file is written under a temporary name and given its own only once every table has been
// written in full, so a failed export leaves no file, whole or half, under a final name.
RunExport exportRun(const RunDatabaseReader& reader, const QString& directory, ExportFormat format);
// The same for the run database in `databaseFile`, opened for the export alone.
RunExport exportRunFile(const QString& databaseFile, const QString& directory, ExportFormat format);
