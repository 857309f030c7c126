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
    parser.addOptions({outputOption, configOption});
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    if (parser.positionalArguments().size() != 1 || !parser.isSet(outputOption))
        return QStringLiteral("takes one run database and -o REPORT.html");
    database = parser.positionalArguments().constFirst();
    output = parser.value(outputOption);
    if (!parser.isSet(configOption))
        return QString();
    configPath = parser.value(configOption);
    const ConfigLoad load = loadConfigFile(configPath);
    if (!load.error.isEmpty())
        return configFileFault(configPath, load.error);
    config = load.config;
    return QString();
}

void ReportCommand::start(CtlContext& context) {
    const ReportWriting written = writeCommissioningReport(
        database, output, config,
        QStringLiteral("配置文件 %1").arg(QFileInfo(configPath).fileName()));
    switch (written.outcome) {
    case ReportWriting::Outcome::Written:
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
