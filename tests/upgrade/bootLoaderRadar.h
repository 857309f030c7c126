#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

// A radar on the radar's end of a pseudo-terminal pair that hands its line to a boot loader the
// moment it is told to wait for an image: it acknowledges every frame (code 0000), and right
// behind its answer to 0188 EE writes "CCC" and gives the line to rb from lrzsz, unmodified, which
// asks for the image at once and then only every ten seconds. rb talks through socat: on a
// terminal of its own it would flush the terminal as it exits and so drop its last ACK. Once rb
// is done, the radar announces its new firmware with a 0000 frame, at once, as a radar that
// restarts quickly does.
class BootLoaderRadar {
public:
    // rb writes what it receives into `receiveDirectory`.
    BootLoaderRadar(const QString& radarEnd, const QString& receiveDirectory)
        : radarEnd(radarEnd)
        , script(receiveDirectory + QStringLiteral("/boot-loader.sh")) {
        rb.setWorkingDirectory(receiveDirectory);
    }
    ~BootLoaderRadar() {
        closeLine();
        rb.kill();
        rb.waitForFinished(10000);
    }

    bool open() {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("rb\necho rb exit code $? >&2\nprintf '" + octalEscaped(acknowledgement()) +
                   "'\n");
        file.close();
        fd = ::open(QFile::encodeName(radarEnd).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { readFrames(); });
        return true;
    }

    // The frames received before the hand-over, as command code and first payload byte in hex.
    QStringList commands;
    QProcess rb;

    // The 0000 frame of address 1.
    static QByteArray acknowledgement() {
        return QByteArray::fromHex("ffff5aa5010002000000"
                                   "01b0");
    }

private:
    void readFrames() {
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            pending.append(buffer, int(got));
        static const QByteArray header = QByteArray::fromHex("ffff5aa5");
        for (int start = pending.indexOf(header); start >= 0 && pending.size() - start >= 8;
             start = pending.indexOf(header)) {
            const int length = uchar(pending.at(start + 6)) | uchar(pending.at(start + 7)) << 8;
            if (pending.size() < start + 10 + length)
                return;
            const QByteArray command = pending.mid(start + 8, qMin(length, 3));
            pending.remove(0, start + 10 + length);
            commands << QString::fromLatin1(command.toHex());
            if (command == QByteArray::fromHex("0188ee")) {
                handOver();
                return;
            }
            write(acknowledgement());
        }
    }

    void handOver() {
        write(acknowledgement() + "CCC");
        closeLine();
        rb.start(QStringLiteral("socat"), {QStringLiteral("FILE:%1,raw,echo=0").arg(radarEnd),
                                           QStringLiteral("SYSTEM:sh %1").arg(script)});
    }

    void write(const QByteArray& bytes) {
        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            qWarning("the boot loader radar could not write its answer");
    }

    void closeLine() {
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    static QByteArray octalEscaped(const QByteArray& bytes) {
        QByteArray text;
        for (const char byte : bytes)
            text += '\\' + QByteArray::number(uchar(byte), 8);
        return text;
    }

    const QString radarEnd;
    const QString script;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray pending;
};
