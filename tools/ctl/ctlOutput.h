#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// morvik-ctl's two channels: data alone on standard output, everything else on standard error.
namespace ctlOutput {

// One line of data, flushed at once so that a pipe sees it as it comes.
void printData(const QByteArray& line);
// One line naming an error, with the tool's name before it.
void printError(const QString& line);
// One line of progress or of a summary.
void printProgress(const QString& line);
bool stderrIsTerminal();
// Rows of words as columns padded to their widest word, two blanks apart.
QByteArray tableText(const QList<QStringList>& rows);

} // namespace ctlOutput
