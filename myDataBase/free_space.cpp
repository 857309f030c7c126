#include "free_space.h"

#include <QFile>

#include <sys/statvfs.h>

// statvfs answers directly; QStorageInfo would first look the volume up in the mount table,
// which costs more than the inserts the guard protects.
qint64 bytesAvailableOnVolume(const QString& directory) {
    struct statvfs volume {};
    if (statvfs(QFile::encodeName(directory).constData(), &volume) != 0)
        return -1;
    return qint64(volume.f_bavail) * qint64(volume.f_frsize);
}
