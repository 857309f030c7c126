#pragma once

#include <QDir>
#include <QString>

// The name of a run database begun now: the local date and time to the microsecond, points
// between the fields, then " data.db" (2024.05.06.07.08.09.123456 data.db).
QString runFileName();
// The path in `directory` of a run database begun now that names no existing file.
QString newRunFilePath(const QDir& directory);
