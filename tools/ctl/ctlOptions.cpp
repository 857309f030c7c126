/*
 * Reads the command line into the global options, the command word and that command's untouched
 * words. globalOptionsFirst reorders the words so that Qt's parser meets the global options before
 * the command; readCtlOptions then parses and checks them and returns a reading that holds either
 * an answer to print, an error, or complete options. The command's name is not looked up here, and
 * its own options are left for its parse().
 */
#include "ctlOptions.h"

#include "ctlArguments.h"
#include "ctlCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Passed to both the check and the error message, so those two agree; the option's description
// states the range in its own words and must be changed along with it.
constexpr int kMaxAddress = 65535;
constexpr int kMaxTimeoutSeconds = 3600;

// Puts the command table and the notes on URLs and exit codes after Qt's own text, which knows the
// global options alone.
QString helpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text += QStringLiteral(
        "\n--connect, --address, --timeout, --site and --only may also follow the command.\n"
        "\nCommands (morvik-ctl COMMAND --help tells more):\n");
    for (const CtlCommandEntry& entry : ctlCommands())
        text += QStringLiteral("  ") + entry.usage + QLatin1Char('\n');
    text += QStringLiteral(
        "\nURL: tcp://HOST:PORT (the radar listens), tcp-server://HOST:PORT (the radar connects;\n"
        "its first connection is taken), udp://HOST:PORT (bound here; the first peer heard is\n"
        "taken), serial:DEVICE?baud=115200&data=8&parity=none&stop=1\n"
        "\nExit codes: 0 done, 1 the radar refused or the transfer failed, 2 usage error or bad\n"
        "input file, 3 the link could not be opened or the radar did not answer.\n");
    return text;
}

// Scripts put the global options after the command too (info --timeout 10): those that take a
// value are moved before the command wherever they stand, with their value, so that the
// command's own words are left to it. "--" ends the moving.
QStringList globalOptionsFirst(const QStringList& arguments,
                               const QList<QCommandLineOption>& globals) {
    // Options without a value name, here --help and --version, are left out and so stay where they
    // stand: "info --help" remains a matter for the command, while "--help" before any command is
    // read as global.
    QStringList valueNames;
    for (const QCommandLineOption& option : globals) {
        if (!option.valueName().isEmpty())
            valueNames << option.names();
    }
    QStringList moved;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--")) {
            rest << arguments.mid(i);
            break;
        }
        // Both "--timeout=10" and "--timeout" give "timeout", the form in which names() lists it.
        const QString name = word.mid(2).section(QLatin1Char('='), 0, 0);
        // The first word is the program's name and must stay first, because the parser skips it.
        if (i == 0 || !word.startsWith(QLatin1String("--")) || !valueNames.contains(name)) {
            rest << word;
            continue;
        }
        moved << word;
        // The next word goes along as the value whatever it looks like, and ++i keeps the loop
        // from reading it again.
        if (!word.contains(QLatin1Char('=')) && i + 1 < arguments.size())
            moved << arguments[++i];
    }
    // "morvik-ctl info --json --timeout 10" becomes "morvik-ctl --timeout 10 info --json". Moved
    // options keep their order, and the parser's value() takes the last of a repeated one.
    return rest.mid(0, 1) + moved + rest.mid(1);
}

} // namespace

// Returns at the first problem, leaving the options partly filled, so a caller must look at error
// and answer before using them.
CtlOptionsReading readCtlOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads, sets, records and upgrades a Morvik radar from a shell."));
    // Stops option parsing at the command word. Otherwise a command's own option, such as --json,
    // would be refused as unknown.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption connect(QStringLiteral("connect"),
                                     QStringLiteral("The link to the radar (below)."),
                                     QStringLiteral("URL"));
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("The radar's address, 0 to 65535."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption timeout(
        QStringLiteral("timeout"),
        QStringLiteral("Seconds to wait for the link to open and the radar to appear."),
        QStringLiteral("S"), QStringLiteral("5"));
    const QCommandLineOption site(
        QStringLiteral("site"),
        QStringLiteral("Runs the command on every radar of a site file, instead of --connect."),
        QStringLiteral("FILE"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("With --site: these radars only."),
                                  QStringLiteral("NAME,..."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Shows the version."));
    const QList<QCommandLineOption> globals{connect, address, timeout, site, only, help, version};
    parser.addOptions(globals);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do (below)."),
                                 QStringLiteral("COMMAND [ARGS]"));

    CtlOptionsReading reading;
    // parse() reports back, whereas process() would print and end the program itself.
    if (!parser.parse(globalOptionsFirst(arguments, globals))) {
        reading.error = parser.errorText();
        return reading;
    }
    // Comes before the checks on values and command, so help is given even when those would fail.
    if (parser.isSet(help)) {
        reading.answer = helpText(parser);
        return reading;
    }
    if (parser.isSet(version)) {
        reading.answer = QStringLiteral("morvik-ctl ") + QCoreApplication::applicationVersion() +
                         QLatin1Char('\n');
        return reading;
    }
    CtlOptions& options = reading.options;
    options.connect = parser.value(connect);
    const QString addressText = parser.value(address);
    const QString timeoutText = parser.value(timeout);
    const auto addressValue = ctlArguments::boundedInteger(addressText, 0, kMaxAddress);
    const auto timeoutValue = ctlArguments::boundedInteger(timeoutText, 1, kMaxTimeoutSeconds);
    if (!addressValue) {
        reading.error =
            ctlArguments::outOfRange(QStringLiteral("--address"), addressText, 0, kMaxAddress);
        return reading;
    }
    if (!timeoutValue) {
        reading.error = ctlArguments::outOfRange(QStringLiteral("--timeout"), timeoutText, 1,
                                                 kMaxTimeoutSeconds);
        return reading;
    }
    options.site = parser.value(site);
    if (parser.isSet(only)) {
        options.only = parser.value(only).split(QLatin1Char(','));
        if (options.site.isEmpty()) {
            reading.error = QStringLiteral("--only goes with --site");
            return reading;
        }
    }
    // Asks isSet, not the value, because an address that was not given still reads as its default
    // "1".
    if (!options.site.isEmpty() && (parser.isSet(connect) || parser.isSet(address))) {
        reading.error = QStringLiteral("--site names the links and addresses: it takes no "
                                       "--connect or --address");
        return reading;
    }
    options.address = *addressValue;
    options.timeoutSeconds = *timeoutValue;
    QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        reading.error = QStringLiteral("no command given (morvik-ctl --help lists them)");
        return reading;
    }
    // "shape 0 area --width 5" gives the command "shape" and the words "0", "area", "--width" and
    // "5".
    options.command = words.takeFirst();
    options.commandArguments = words;
    return reading;
}
