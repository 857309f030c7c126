#include "runFileName.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <chrono>

QString runFileName() {
    using namespace std::chrono;
    const qint64 sinceEpoch =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    constexpr qint64 kMicrosecondsPerSecond = 1000000;
    const QDateTime local = QDateTime::fromSecsSinceEpoch(sinceEpoch / kMicrosecondsPerSecond);
    return QLocale::c().toString(local, QStringLiteral("yyyy.MM.dd.HH.mm.ss")) +
           QStringLiteral(".%1 data.db")
               .arg(sinceEpoch % kMicrosecondsPerSecond, 6, 10, QLatin1Char('0'));
}

QString newRunFilePath(const QDir& directory) {
    // Two files begun within one microsecond would share a name: the later one waits for the
    // next.
    QString path;
    do {
        path = directory.absoluteFilePath(runFileName());
    } while (QFileInfo::exists(path));
    return path;
}
