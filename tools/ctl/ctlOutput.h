#pragma once

#include <QByteArray>
#include <QString>

// morvik-ctl's two channels: data alone on standard output, everything else on standard error.
namespace ctlOutput {

// One line of data, flushed at once so that a pipe sees it as it comes.
void printData(const QByteArray& line);
// One line naming an error, with the tool's name before it.
void printError(const QString& line);
// One line of progress or of a summary.
void printProgress(const QString& line);
bool stderrIsTerminal();

} // namespace ctlOutput
