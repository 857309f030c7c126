/*
 * Exports a run in three passes over its tables: settle every path, write every file in full, then
 * commit them one by one. Because no commit happens before the last write has succeeded, an error
 * in the first two passes leaves nothing under a final name. A failure travels as a value:
 * TableFile keeps its kind and reason, failed() joins them with the subject, and errorText makes
 * the line to show.
 */
#include "runExport.h"

#include "runDatabaseReader.h"
#include "tableFile.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

QString RunExport::errorText() const {
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::BadDatabase:
        return reason; // the reader's line names the file
    case Failure::UnusableDirectory:
        return QStringLiteral("cannot write into %1: %2").arg(subject, reason);
    case Failure::FileExists:
        return QStringLiteral("%1 exists: export writes no file over another").arg(subject);
    case Failure::WriteFailed:
        return QStringLiteral("cannot write %1: %2").arg(subject, reason);
    }
    return QString();
}

QString exportFileName(const char* tableName, ExportFormat format) {
    return QString::fromLatin1(tableName) +
           (format == ExportFormat::Csv ? QStringLiteral(".csv") : QStringLiteral(".jsonl"));
}

namespace {

RunExport failed(RunExport::Failure failure, const QString& subject, const QString& reason) {
    RunExport outcome;
    outcome.failure = failure;
    outcome.subject = subject;
    outcome.reason = reason;
    return outcome;
}

} // namespace

RunExport exportRun(const RunDatabaseReader& reader, const QString& directory,
                    ExportFormat format) {
    // mkpath also succeeds when the directory is there already, so exporting into an existing one
    // is fine.
    if (!QDir().mkpath(directory))
        return failed(RunExport::Failure::UnusableDirectory, directory,
                      QStringLiteral("no such directory, and it cannot be made"));
    const QDir target(directory);
    std::vector<std::unique_ptr<TableFile>> files;
    for (const RunTable* table : reader.tables()) {
        const QString path = target.filePath(exportFileName(table->name, format));
        // Checked for every table before the first file is opened, so one name already taken stops
        // the export before any row is read.
        if (QFileInfo::exists(path))
            return failed(RunExport::Failure::FileExists, path, QString());
        files.push_back(std::make_unique<TableFile>(path));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        TableFile& file = *files[i];
        // files[i] belongs to tables()[i] only because the loop above adds one file per table in
        // the same order; skipping a table there would pair rows with the wrong file.
        if (!file.write(reader.connection(), *reader.tables()[int(i)], format))
            return failed(file.failure(), file.path(), file.reason());
    }
    QStringList written;
    for (const std::unique_ptr<TableFile>& file : files) {
        if (!file->commit()) {
            RunExport outcome = failed(file->failure(), file->path(), file->reason());
            // Files committed earlier stay in place and are reported: if the second of three
            // commits fails, files holds the first path and the third is not attempted.
            outcome.files = written;
            return outcome;
        }
        written << file->path();
    }
    RunExport outcome;
    outcome.files = written;
    return outcome;
}

RunExport exportRunFile(const QString& databaseFile, const QString& directory,
                        ExportFormat format) {
    RunDatabaseReader reader;
    if (!reader.open(databaseFile))
        return failed(RunExport::Failure::BadDatabase, databaseFile, reader.errorText());
    return exportRun(reader, directory, format);
}
