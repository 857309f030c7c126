/*
 * Writes one table to one file: write() opens the file and prepares the query, writeRows() steps
 * through the rows and gathers their text, and flush() hands it on in large pieces. commit() comes
 * last, after a successful write(). Errors pass through fail(), which keeps the kind and reason
 * for the caller.
 */
#include "tableFile.h"

#include "sqlite_handles.h"

namespace {

// The rows collect in a buffer of about this size before it goes to the file in one write.
constexpr int kBufferBytes = 1 << 20;

} // namespace

TableFile::TableFile(const QString& path)
    : filePath(path)
    , file(path) {}

bool TableFile::write(sqlite3* connection, const RunTable& table, ExportFormat format) {
    if (!file.open(QIODevice::WriteOnly))
        return fail(RunExport::Failure::UnusableDirectory, file.errorString());
    // A table name cannot be a bound parameter in SQL, so it is joined into the text.
    const QByteArray sql = QByteArray("SELECT * FROM ") + table.name + " ORDER BY rowid";
    const SqliteStatement rows = prepareSqlite(connection, sql.constData());
    if (!rows)
        return fail(RunExport::Failure::BadDatabase, QString::fromUtf8(sqlite3_errmsg(connection)));
    TableRows lines(format, table);
    return writeRows(rows.get(), lines);
}

bool TableFile::writeRows(sqlite3_stmt* rows, TableRows& lines) {
    QByteArray text = lines.header();
    // The spare quarter takes the row that crosses the limit: text of 1,048,575 bytes can still
    // grow by about 256 KiB without a new allocation.
    text.reserve(kBufferBytes + kBufferBytes / 4);
    int stepped;
    while ((stepped = sqlite3_step(rows)) == SQLITE_ROW) {
        lines.appendRow(text, rows);
        if (text.size() >= kBufferBytes && !flush(text))
            return false;
    }
    // The loop also ends on an error; without this check a table cut short would pass as complete.
    if (stepped != SQLITE_DONE)
        return fail(RunExport::Failure::BadDatabase,
                    QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(rows))));
    return flush(text);
}

bool TableFile::flush(QByteArray& text) {
    if (file.write(text) != text.size())
        return fail(RunExport::Failure::WriteFailed, file.errorString());
    // resize keeps the allocation that clear would give back.
    text.resize(0);
    return true;
}

bool TableFile::commit() {
    return file.commit() || fail(RunExport::Failure::WriteFailed, file.errorString());
}

bool TableFile::fail(RunExport::Failure kind, const QString& reason) {
    failureKind = kind;
    failureReason = reason;
    // Once writing is cancelled, a later commit() cannot put the partial file in place.
    file.cancelWriting();
    return false;
}
