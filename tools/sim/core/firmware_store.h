#pragma once

#include <QByteArray>
#include <QString>

namespace sim {

// Writes a received firmware image into `directory` (created if needed) under the file's base
// name as the sender gave it, so that a name with a path cannot escape the directory.
// Returns the path written, or an error text.
struct StoreResult {
    bool ok = false;
    QString pathOrError;
};

StoreResult storeFirmwareImage(const QString& directory, const QString& sentName,
                               const QByteArray& image);

} // namespace sim
