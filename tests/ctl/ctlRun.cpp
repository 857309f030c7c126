/*
 * Runs the morvik-ctl executable as a child process for the tests and gathers its exit code,
 * output and error lines in a CtlRun. runCtl() does start and finish in one call, while startCtl()
 * and finishCtl() let a test act in between.
 */
#include "ctlRun.h"

#include <QProcess>
#include <QSignalSpy>

namespace {

constexpr int kCtlTimeoutMs = 60000;

} // namespace

QProcess* startCtl(const QStringList& arguments, QObject* parent) {
    qRegisterMetaType<QProcess::ExitStatus>(); // for the spy on finished
    auto* process = new QProcess(parent);
    process->start(QStringLiteral(MORVIK_CTL_EXECUTABLE), arguments);
    return process;
}

CtlRun finishCtl(QProcess* process) {
    QSignalSpy finished(process, &QProcess::finished);
    // The process may have ended before the spy existed, and waiting for that signal would then
    // run into the time-out.
    if (process->state() != QProcess::NotRunning && !finished.wait(kCtlTimeoutMs)) {
        process->kill();
        process->waitForFinished();
    }
    CtlRun run;
    // -1 marks a crash or a kill, so it cannot pass for a code the tool returned.
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    run.out = process->readAllStandardOutput();
    run.errorLines = QString::fromUtf8(process->readAllStandardError())
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

CtlRun runCtl(const QStringList& arguments) {
    // Deletes the process on return, after its output has been copied.
    QObject owner;
    return finishCtl(startCtl(arguments, &owner));
}

QString failureText(const CtlRun& run) {
    return QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(run.errorLines.join('|'));
}
