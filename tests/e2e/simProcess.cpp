/*
 * Runs the simulator as a child process and turns its two output pipes into one announcement line
 * and a list of log lines. Both fill only while Qt handles the process, in a wait function or an
 * event loop, so the queries tell what has been read so far. An object serves one run, as nothing
 * clears the announcement or the log.
 */
#include "simProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

#include <sys/prctl.h>

#include <algorithm>
#include <csignal>

namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kStopTimeoutMs = 10000;

// Runs in the child between fork and exec.
void stopWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

} // namespace

SimProcess::ChildProcess::ChildProcess() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    setChildProcessModifier(stopWithParent);
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
void SimProcess::ChildProcess::setupChildProcess() {
    stopWithParent();
}
#endif

SimProcess::~SimProcess() {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kStopTimeoutMs)) {
        process.kill();
        process.waitForFinished(kStopTimeoutMs);
    }
}

bool SimProcess::start(const QStringList& options) {
    const int pty = options.indexOf(QStringLiteral("--pty"));
    // Without the check, an index of -1 would make value(0) take the first option for the path.
    ptyLink = pty >= 0 ? options.value(pty + 1) : QString();
    connect(&process, &QProcess::readyReadStandardOutput, this, &SimProcess::readAnnouncement);
    connect(&process, &QProcess::readyReadStandardError, this, &SimProcess::readLog);
    process.start(QStringLiteral(MORVIK_SIM_EXECUTABLE),
                  options + QStringList{QStringLiteral("--seed"), QStringLiteral("1")});
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // The wait itself emits the signal that runs readAnnouncement(). It may return on part of a
    // line, so it is repeated with what is left of the 30 s; it also ends when the process does.
    while (announcement.isEmpty() && process.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return !announcement.isEmpty();
}

bool SimProcess::stop() {
    process.terminate();
    if (!process.waitForFinished(kStopTimeoutMs))
        return false;
    readLog();
    return true;
}

bool SimProcess::kill() {
    process.kill();
    const bool ended = process.waitForFinished(kStopTimeoutMs);
    // A pulled adapter takes its device node with it. The link would otherwise point at a
    // pseudo-terminal number that the system soon gives to another program, such as another
    // test's simulator, which a console waiting for its device would then open.
    if (!ptyLink.isEmpty())
        QFile::remove(ptyLink);
    return ended;
}

void SimProcess::readAnnouncement() {
    pendingOutput += process.readAllStandardOutput();
    const int end = pendingOutput.indexOf('\n');
    // Only the first whole line counts; later output leaves the announcement as it is.
    if (announcement.isEmpty() && end >= 0)
        announcement = QString::fromUtf8(pendingOutput.left(end));
}

void SimProcess::readLog() {
    pendingLog += process.readAllStandardError();
    // A read may end inside a line: "a\nb" adds "a" and keeps "b" until its newline comes.
    for (int end = pendingLog.indexOf('\n'); end >= 0; end = pendingLog.indexOf('\n')) {
        errorLines << QString::fromUtf8(pendingLog.left(end));
        pendingLog.remove(0, end + 1);
    }
}

quint16 SimProcess::port() const {
    static const QRegularExpression where(QStringLiteral(R"(127\.0\.0\.1:(\d+))"));
    // 0 when the announcement has no such address, as the empty capture converts to 0.
    return quint16(where.match(announcement).captured(1).toUInt());
}

QStringList SimProcess::receivedCommands() const {
    static const QRegularExpression request(
        QStringLiteral(R"(radar \d+ <- ([0-9A-F]{4}(?: [0-9a-f]{2})*)(?: ->|:))"));
    QStringList commands;
    for (const QString& line : errorLines) {
        const QString command = request.match(line).captured(1);
        // Only neighbours are compared: A, A, B, A gives A, B, A. Lines that are no request
        // capture nothing and are skipped.
        if (!command.isEmpty() && (commands.isEmpty() || commands.last() != command))
            commands << command;
    }
    return commands;
}

int SimProcess::logLinesWith(const QString& text) const {
    return int(std::count_if(errorLines.cbegin(), errorLines.cend(),
                             [&text](const QString& line) { return line.contains(text); }));
}
