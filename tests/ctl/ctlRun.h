#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QObject;
class QProcess;

// morvik-ctl run as a process by the tests, and what it left.
struct CtlRun {
    int exitCode = -1;
    QByteArray out;
    QStringList errorLines;
};

// Starts it with these arguments; the process belongs to `parent`.
QProcess* startCtl(const QStringList& arguments, QObject* parent);
// Waits for it with the event loop running, so that the simulator's log keeps coming in.
CtlRun finishCtl(QProcess* process);
CtlRun runCtl(const QStringList& arguments);
// "exit N, stderr: ..." for a failed check's message.
QString failureText(const CtlRun& run);
