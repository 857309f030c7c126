/*
 * Turns a run database into an HTML report without any radar. Parsing checks the words and loads
 * the optional configuration file, so a bad one is refused before anything is written. Starting
 * then does the whole job in one call and maps its outcome to an exit code. The database is only a
 * path until then, so its faults surface in start.
 */
#include "reportCommand.h"

#include "commissioningReport.h"
#include "ctlArguments.h"
#include "ctlExit.h"
#include "radarConfigReading.h"

#include <QCommandLineParser>
#include <QFileInfo>

QString ReportCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QString(), QStringLiteral("REPORT.html"));
    const QCommandLineOption configOption(QStringLiteral("config"), QString(),
                                          QStringLiteral("FILE"));
    const QCommandLineOption languageOption(QStringLiteral("language"), QString(),
                                            QStringLiteral("zh|en"));
    const QCommandLineOption siteOption(QStringLiteral("site-name"), QString(),
                                        QStringLiteral("NAME"));
    const QCommandLineOption customerOption(QStringLiteral("customer"), QString(),
                                            QStringLiteral("NAME"));
    const QCommandLineOption engineerOption(QStringLiteral("engineer"), QString(),
                                            QStringLiteral("NAME"));
    parser.addOptions(
        {outputOption, configOption, languageOption, siteOption, customerOption, engineerOption});
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    // The parser treats -o as optional, so its presence is tested here along with the single
    // database.
    if (parser.positionalArguments().size() != 1 || !parser.isSet(outputOption))
        return QStringLiteral("takes one run database and -o REPORT.html");
    database = parser.positionalArguments().constFirst();
    output = parser.value(outputOption);
    // Set before --language is looked at, so that the system's language stands when the option is
    // absent.
    options.language = systemLanguage();
    if (parser.isSet(languageOption)) {
        const auto language = languageNamed(parser.value(languageOption));
        if (!language)
            return QStringLiteral("--language takes zh or en");
        options.language = *language;
    }
    // An option left out gives an empty string here.
    options.site = parser.value(siteOption);
    options.customer = parser.value(customerOption);
    options.engineer = parser.value(engineerOption);
    if (!parser.isSet(configOption))
        return QString();
    configPath = parser.value(configOption);
    const ConfigLoad load = loadConfigFile(configPath);
    if (!load.error.isEmpty())
        return configFileFault(configPath, load.error);
    ReportConfig shown;
    shown.origin = ReportConfig::Origin::File;
    // The directories are dropped: for conf/a.json the report is given a.json.
    shown.fileName = QFileInfo(configPath).fileName();
    shown.config = load.config;
    options.config = shown;
    return QString();
}

// Runs to its end before returning: finished is emitted from inside this call, so a listener has
// to be connected beforehand.
void ReportCommand::start(CtlContext& context) {
    const ReportWriting written = writeCommissioningReport(database, output, options);
    switch (written.outcome) {
    case ReportWriting::Outcome::Written:
        // The path is printed as it was given, relative or absolute.
        context.printData(output.toUtf8());
        emit finished(ctlExit::Done);
        return;
    case ReportWriting::Outcome::BadInput:
        context.printError(QStringLiteral("report: ") + written.error);
        emit finished(ctlExit::Usage);
        return;
    case ReportWriting::Outcome::WriteFailed:
        context.printError(QStringLiteral("report: ") + written.error);
        emit finished(ctlExit::Refused);
        return;
    }
}
