/*
 * Saves an image under a reduced file name and reports the path or the error.
 */
#include "firmware_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace sim {

StoreResult storeFirmwareImage(const QString& directory, const QString& sentName,
                               const QByteArray& image) {
    QString name = QFileInfo(sentName).fileName();
    // A sent name such as "fw/" has an empty base name and gets the fallback.
    if (name.isEmpty() || name == QLatin1String(".."))
        name = QStringLiteral("firmware.bin");
    if (!QDir().mkpath(directory))
        return {false, QStringLiteral("cannot create %1").arg(directory)};

    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier image
    // intact.
    QSaveFile file(QDir(directory).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        return {false, file.errorString()};
    return {true, file.fileName()};
}

} // namespace sim
