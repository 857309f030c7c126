/*
 * Sends a firmware image to the radar and shows how far it has got. The file is tried in parse,
 * then start hands its path to a FirmwareUpgrade whose signals drive the rest: progress goes to
 * showProgress, and the ending goes to end, which prints the last lines and emits finished. The
 * two share a flag telling whether a redrawn terminal line still has to be closed.
 */
#include "upgradeCommand.h"

#include "UpgradeProgress.h"
#include "ctlExit.h"
#include "morvik_protocol.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The texts are string literals, so the pointer stays valid after reportOf returns.
struct EndingReport {
    int exitCode;
    const char* error; // none when the upgrade completed
};

EndingReport reportOf(FirmwareUpgrade::Ending ending) {
    using Ending = FirmwareUpgrade::Ending;
    switch (ending) {
    case Ending::Completed:
        return {ctlExit::Done, nullptr};
    case Ending::Refused:
        return {ctlExit::Refused, "the radar refused the upgrade command"};
    case Ending::Unanswered:
        return {ctlExit::Unreachable, "the radar did not answer"};
    // Silence has two exit codes: Unreachable when the radar did not answer, Refused when it
    // stopped answering.
    case Ending::NoAnswer:
        return {ctlExit::Refused, "upgrade failed: the radar stopped answering"};
    case Ending::CancelledByRadar:
        return {ctlExit::Refused, "upgrade failed: the radar cancelled the transfer"};
    case Ending::TooManyNaks:
        return {ctlExit::Refused, "upgrade failed: the radar refused a block too often"};
    case Ending::NoLink:
        return {ctlExit::Unreachable, "no link is open to the radar"};
    case Ending::UnreadableFile:
        return {ctlExit::Usage, "upgrade failed: the image could not be read"};
    case Ending::LinkLost:
        return {ctlExit::Unreachable, "upgrade failed: the connection to the radar was lost"};
    case Ending::Interrupted:
        return {ctlExit::Refused, "upgrade interrupted: the radar was told to abort and to report "
                                  "again"};
    }
    // Reached only by a value that matches no case. Leaving out a default lets a compiler warn
    // when an ending is added without a text.
    return {ctlExit::Refused, "upgrade failed"};
}

// The percentage is padded to three characters, so that 7 and 100 keep the line aligned. A rate or
// time not yet known is said to be so, not shown as 0.
QString progressLine(const UpgradeProgress& progress) {
    const std::optional<qint64> rate = progress.bytesPerSecond();
    const std::optional<qint64> left = progress.secondsLeft();
    return QStringLiteral("upgrade: %1%  %2 / %3 bytes  %4  %5")
        .arg(progress.percent(), 3)
        .arg(progress.acknowledgedBytes())
        .arg(progress.totalBytes())
        .arg(rate ? QStringLiteral("%1 B/s").arg(*rate) : QStringLiteral("- B/s"))
        .arg(left ? QStringLiteral("%1 s left").arg(*left) : QStringLiteral("time left unknown"));
}

// Writes over the line the cursor stands on and clears what is left of it.
void redraw(const QString& line) {
    // No newline ends the line, so the flush makes it appear even where the stream is buffered.
    std::fputs(("\r" + line + QStringLiteral("\x1b[K")).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

QString UpgradeCommand::parse(const QStringList& arguments) {
    if (arguments.size() != 1)
        return QStringLiteral("upgrade takes one argument, the firmware image: upgrade FILE");
    imagePath = arguments.first();
    QFile image(imagePath);
    if (!image.exists())
        return QStringLiteral("no such firmware image: ") + imagePath;
    const QString cannotRead = QStringLiteral("cannot read the firmware image ") + imagePath;
    // QFile opens a directory without complaint on some systems and says "Unknown error" on
    // others.
    if (QFileInfo(image).isDir())
        return cannotRead + QStringLiteral(": it is a directory");
    // Opened only to find out whether it can be read; the file closes when `image` goes out of
    // scope. The upgrade gets the path, so reading can still fail later, as UnreadableFile.
    if (!image.open(QIODevice::ReadOnly))
        return cannotRead + QStringLiteral(": ") + image.errorString();
    return QString();
}

void UpgradeCommand::start(CtlContext& runContext) {
    context = &runContext;
    upgrade = new FirmwareUpgrade(*context->session, *context->protocol(), context->address, this);
    connect(upgrade, &FirmwareUpgrade::handshakeStarted, this, [this] {
        context->printProgress(
            QStringLiteral("upgrade: waiting for the radar to ask for the image"));
    });
    connect(upgrade, &FirmwareUpgrade::progressed, this, &UpgradeCommand::showProgress);
    connect(upgrade, &FirmwareUpgrade::finished, this, &UpgradeCommand::end);
    upgrade->start(imagePath);
}

// Emits nothing itself: the command ends when the upgrade reports its ending.
void UpgradeCommand::interrupt() {
    if (upgrade)
        upgrade->interrupt();
}

void UpgradeCommand::showProgress(const UpgradeProgress& progress) {
    if (context->stderrIsTerminal()) {
        redraw(progressLine(progress));
        redrawing = true;
        return;
    }
    // Away from a terminal a line is printed only when a new ten percent is reached: after 30%,
    // 37% gives 3 again and stays silent, and 41% gives 4 and prints. A jump from 8% to 45% prints
    // once.
    const int tenths = progress.percent() / 10;
    if (tenths <= tenthsShown)
        return;
    tenthsShown = tenths;
    context->printProgress(progressLine(progress));
}

void UpgradeCommand::end(FirmwareUpgrade::Ending ending) {
    // The cursor still stands on the redrawn line; without the newline the next message would run
    // on from it.
    if (redrawing)
        std::fputs("\n", stderr);
    if (ending == FirmwareUpgrade::Ending::Completed)
        context->printProgress(QStringLiteral(
            "upgrade: the radar has the image and is writing it now: keep its power on"));
    const EndingReport report = reportOf(ending);
    if (report.error)
        context->printError(QString::fromLatin1(report.error));
    emit finished(report.exitCode);
}
