#pragma once

#include <QString>

// Bytes available to this process on the volume that holds the directory; -1 when the volume
// cannot be queried.
qint64 bytesAvailableOnVolume(const QString& directory);
