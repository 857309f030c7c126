#include "myMainWindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>

namespace {

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Commissions and debugs the Morvik people-monitoring radar."));
    parser.addHelpOption();
    parser.addVersionOption();
}

// Help and version are answered before the window's application exists, so that they need no
// display.
bool asksForInformationOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("morvik-console"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVIK_VERSION));
    QCommandLineParser parser;
    describeOptions(parser);
    if (asksForInformationOnly(argc, argv)) {
        const QCoreApplication information(argc, argv);
        parser.process(information); // prints what was asked and ends the process
    }

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    parser.process(app);
    app.setStyleSheet(QStringLiteral("QToolTip { border: none; padding: 5px; color: black; "
                                     "background-color: rgb(255, 255, 255); opacity: 100; }"));
    myMainWindow window;
    window.show();
    return app.exec();
}
