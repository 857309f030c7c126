/*
 * Writes whole lines to standard output or standard error through one helper that flushes after
 * each, and lays out tables as text. The table is returned, not printed, so the caller picks the
 * channel.
 */
#include "ctlOutput.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace ctlOutput {

namespace {

void writeLine(FILE* stream, const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

void printData(const QByteArray& line) {
    writeLine(stdout, line);
}

void printError(const QString& line) {
    writeLine(stderr, QByteArrayLiteral("morvik-ctl: ") + line.toUtf8());
}

void printProgress(const QString& line) {
    writeLine(stderr, line.toUtf8());
}

bool stderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

// Measures every column first, then pads. Rows {"a","bb"} and {"ccc","d"} give "a    bb" and "ccc
// d". Rows may differ in length; a row's last cell stays unpadded, and no newline follows the last
// row.
QByteArray tableText(const QList<QStringList>& rows) {
    QList<int> widths;
    for (const QStringList& row : rows) {
        for (int column = 0; column < row.size(); ++column) {
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths[column], int(row[column].size()));
        }
    }
    QStringList lines;
    for (const QStringList& row : rows) {
        QString line;
        for (int column = 0; column < row.size(); ++column)
            line += column + 1 < row.size() ? row[column].leftJustified(widths[column] + 2)
                                            : row[column];
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace ctlOutput
