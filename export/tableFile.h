#pragma once

#include "runExport.h"

#include <QSaveFile>
#include <QString>

// One table's file of an export: written in full under a temporary name beside its own, then
// put in place by commit(). Dropped without a commit, it leaves nothing behind.
class TableFile {
public:
    explicit TableFile(const QString& path);

    // Every row of the table as the connection's open read transaction sees it, in rowid order.
    bool write(sqlite3* connection, const RunTable& table, ExportFormat format);
    bool commit();

    const QString& path() const { return filePath; }
    // Why write() or commit() failed.
    RunExport::Failure failure() const { return failureKind; }
    const QString& reason() const { return failureReason; }

private:
    bool writeRows(sqlite3_stmt* rows, TableRows& lines);
    // Hands the buffered text to the file.
    bool flush(QByteArray& text);
    bool fail(RunExport::Failure kind, const QString& reason);

    QString filePath;
    QSaveFile file;
    RunExport::Failure failureKind = RunExport::Failure::None;
    QString failureReason;
};
