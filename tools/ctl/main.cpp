// morvik-ctl: a Morvik radar from a shell. It reads and sets the radar's parameters, records
// its reports and talks to it over the same session as the console, without a window.

#include "ctlRunner.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvik-ctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVIK_VERSION));
    CtlRunner runner;
    const int early = runner.begin(QCoreApplication::arguments());
    if (early >= 0)
        return early;
    return app.exec();
}
