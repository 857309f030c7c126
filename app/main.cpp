/*
 * Reads the command line, opens either the site window or the main window, and runs the event
 * loop. Language and configuration file are checked before any window exists, and a fault in them
 * or in the site file ends the program with code 2. A start-up link that fails is milder: it costs
 * one line on stderr and the window stays open. The main window gets its layout first, then the
 * configuration to compare, then the link.
 */
#include "language.h"
#include "layoutMemory.h"
#include "linkUrl.h"
#include "myMainWindow.h"
#include "radarConfig.h"
#include "siteWindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The names added here are asked for again as plain strings further down; a name that differs
// there would read as not set.
void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Commissions and debugs the Morvik people-monitoring radar."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("connect"),
                      QStringLiteral("Opens the link at start-up: tcp://HOST:PORT (TCP client), "
                                     "tcp-server://HOST:PORT, udp://LOCALHOST:PORT or "
                                     "serial:DEVICE?baud=115200&data=8&parity=none&stop=1."),
                      QStringLiteral("URL")});
    // The default makes the address 1 when the option is left out, so the conversion to a number
    // fails only on what the user typed.
    parser.addOption({QStringLiteral("address"),
                      QStringLiteral("The radar address of the link opened at start-up."),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("load-config"),
                      QStringLiteral("With --connect: reads the radar once the link is open and "
                                     "shows how it differs from the configuration FILE."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("language"),
                      QStringLiteral("The language of the windows: zh (Chinese) or en (English); "
                                     "by default the one chosen last, or else the system's."),
                      QStringLiteral("LANG")});
    parser.addOption({QStringLiteral("site"),
                      QStringLiteral("Opens the site window of the site file FILE (every radar "
                                     "of the site on its floor plan) instead of the main window."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("reset-layout"),
                      QStringLiteral("Forgets the window's size and place, the panels and the "
                                     "plot options kept from earlier runs.")});
}

// The language named by --language, else the default one; nothing for a name that is no language.
std::optional<Language> languageToUse(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("language")))
        return defaultLanguage();
    return languageNamed(parser.value(QStringLiteral("language")));
}

// The configuration named by --load-config, checked before any window opens: its error is
// the one line an unusable file is refused with.
std::optional<ConfigLoad> configToLoad(const QCommandLineParser& parser) {
    // No value means that the option is absent; a value with its error set means that it was given
    // but cannot be used. The caller treats the two differently.
    if (!parser.isSet(QStringLiteral("load-config")))
        return std::nullopt;
    ConfigLoad load = loadConfigFile(parser.value(QStringLiteral("load-config")));
    // An error in the file itself goes first, and the missing --connect is reported only for a
    // file that could be loaded.
    if (load.error.isEmpty() && !parser.isSet(QStringLiteral("connect")))
        load.error = QStringLiteral("--load-config needs --connect");
    return load;
}

// A link that cannot be opened leaves the window unconnected, with one line saying why.
void connectAtStartup(const QCommandLineParser& parser, myMainWindow& window) {
    if (!parser.isSet(QStringLiteral("connect")))
        return;
    const QString urlText = parser.value(QStringLiteral("connect"));
    const LinkUrlReading reading = readLinkUrl(urlText);
    bool isNumber = false;
    const int address = parser.value(QStringLiteral("address")).toInt(&isNumber);
    // The first error found is the one reported: the URL, then the address, then the opening
    // itself, which is not tried after an earlier error. An address of "x" stops here, while 300
    // is a number and is passed on to the window.
    QString error = reading.error;
    if (error.isEmpty() && !isNumber)
        error = QStringLiteral("radar address \"") + parser.value(QStringLiteral("address")) +
                QStringLiteral("\" is no number");
    if (error.isEmpty())
        error = window.openLinkAtStartup(reading.url, address);
    if (!error.isEmpty())
        std::fprintf(stderr, "morvik-console: not connecting to %s: %s\n", qPrintable(urlText),
                     qPrintable(error));
}

// Help and version are answered before the window's application exists, so that they need no
// display.
bool asksForInformationOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            // Whole arguments are compared, so a combined form such as -hv is not caught here; the
            // parser answers it later, once the window's application exists.
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    // The settings live in ~/.config/morvik/morvik-console.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("morvik"));
    // A QSettings made without arguments takes its place from these names, so they are set before
    // the language or the layout is read.
    QCoreApplication::setApplicationName(QStringLiteral("morvik-console"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVIK_VERSION));
    QCommandLineParser parser;
    describeOptions(parser);
    if (asksForInformationOnly(argc, argv)) {
        // It lives in this block alone: should the process go on, it is gone before the
        // QApplication is made, as there may be only one application object at a time.
        const QCoreApplication information(argc, argv);
        parser.process(information); // prints what was asked and ends the process
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt heeds this attribute only if it is set before the application object is constructed.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling); // always on from Qt 6
#endif
    QApplication app(argc, argv);
    // Ends the process with a message on an unknown option or a missing value, so the code below
    // sees well-formed options.
    parser.process(app);
    const std::optional<Language> language = languageToUse(parser);
    if (!language) {
        std::fprintf(stderr, "morvik-console: --language is zh or en, not \"%s\"\n",
                     qPrintable(parser.value(QStringLiteral("language"))));
        return 2;
    }
    // Needs the application object, which it looks up and uses unchecked. Coming before the first
    // window, it lets the texts be made in the right language from the start.
    applyLanguage(*language);
    app.setStyleSheet(QStringLiteral("QToolTip { border: none; padding: 5px; color: black; "
                                     "background-color: rgb(255, 255, 255); opacity: 100; }"));
    const std::optional<ConfigLoad> config = configToLoad(parser);
    const QString configPath = parser.value(QStringLiteral("load-config"));
    if (config && !config->error.isEmpty()) {
        std::fprintf(stderr, "morvik-console: %s: %s\n", qPrintable(configPath),
                     qPrintable(config->error));
        return 2;
    }
    // Must come before the layout is restored, or the old one would be shown once more. Standing
    // before the site branch, it works together with --site too.
    if (parser.isSet(QStringLiteral("reset-layout")))
        LayoutMemory::forget();
    // This branch returns before the main window is made, so --connect opens no link here, though
    // a --load-config file has still been checked above.
    if (parser.isSet(QStringLiteral("site"))) {
        // The box has named the fault already.
        if (!openSiteWindow(parser.value(QStringLiteral("site")), nullptr))
            return 2;
        return app.exec();
    }
    // The window owns the layout memory created next, which is its child and is deleted with it.
    myMainWindow window;
    (new LayoutMemory(window))->restoreAndShow();
    // Handed over before connecting, so that the window already knows what to compare when the
    // link opens.
    if (config)
        window.reviewConfigWhenConnected(config->config, configPath);
    connectAtStartup(parser, window);
    return app.exec();
}
