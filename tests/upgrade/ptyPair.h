#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

constexpr int kPtyTimeoutMs = 30000;

// A pair of connected pseudo-terminals made by socat: the serial link of the tool or the console
// opens one end, the radar's side the other. The radar's end is held open throughout, since socat
// ends when the last holder of a pseudo-terminal lets go of it; the holder also takes what reaches
// the radar's end before a receiver runs.
class PtyPair {
public:
    explicit PtyPair(const QTemporaryDir& directory)
        : toolEnd(directory.filePath(QStringLiteral("tool")))
        , radarEnd(directory.filePath(QStringLiteral("radar"))) {
        socat.start(QStringLiteral("socat"),
                    {QStringLiteral("PTY,link=%1,raw,echo=0").arg(toolEnd),
                     QStringLiteral("PTY,link=%1,raw,echo=0").arg(radarEnd)});
    }
    ~PtyPair() {
        if (holder >= 0)
            ::close(holder);
        socat.terminate();
        socat.waitForFinished(kPtyTimeoutMs);
    }
    bool open() {
        if (!QTest::qWaitFor([this] { return QFile::exists(toolEnd) && QFile::exists(radarEnd); },
                             kPtyTimeoutMs))
            return false;
        holder = ::open(QFile::encodeName(radarEnd).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return holder >= 0;
    }
    // Drops what has reached the radar's end so far (frames no receiver is there to answer).
    void drain() {
        char buffer[4096];
        while (::read(holder, buffer, sizeof buffer) > 0) {
        }
    }
    QString url() const { return QStringLiteral("serial:") + toolEnd; }

    const QString toolEnd;
    const QString radarEnd;

private:
    QProcess socat;
    int holder = -1;
};
