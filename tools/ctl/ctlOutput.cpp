/*
 * The three printers share writeLine, which adds the newline itself, so callers pass lines without
 * one.
 */
#include "ctlOutput.h"

#include <cstdio>
#include <unistd.h>

namespace ctlOutput {

namespace {

void writeLine(FILE* stream, const QByteArray& line) {
    // Written by its length, so a zero byte inside the line does not cut it short.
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

} // namespace ctlOutput
