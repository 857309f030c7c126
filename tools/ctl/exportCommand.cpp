/*
 * Exports a run database's tables to a directory through exportRunFile. parse fills the fields
 * that start reads, so it has to succeed first. start does the whole export in one call, prints
 * the paths and emits finished before it returns.
 */
#include "exportCommand.h"

#include "ctlArguments.h"
#include "ctlExit.h"
#include "runExport.h"

#include <QCommandLineParser>

QString ExportCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption outOption(QStringLiteral("out"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QString(),
                                          QStringLiteral("FORMAT"), QStringLiteral("csv"));
    parser.addOptions({outOption, formatOption});
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    if (parser.positionalArguments().size() != 1)
        return QStringLiteral("takes one run database: export RUN.db --out DIR");
    // An empty value, as in --out "", counts as set, so both conditions are tested.
    if (!parser.isSet(outOption) || parser.value(outOption).isEmpty())
        return QStringLiteral("needs --out DIR");
    const QString formatName = parser.value(formatOption);
    // The format member already starts as Csv, so only jsonl assigns it. The comparison is exact:
    // JSONL in capitals is refused.
    if (formatName == QLatin1String("jsonl"))
        format = ExportFormat::Jsonl;
    else if (formatName != QLatin1String("csv"))
        return QStringLiteral("--format is csv or jsonl, not \"%1\"").arg(formatName);
    databaseFile = parser.positionalArguments().constFirst();
    directory = parser.value(outOption);
    return QString();
}

void ExportCommand::start(CtlContext& context) {
    const RunExport outcome = exportRunFile(databaseFile, directory, format);
    // Listed before the outcome is judged, so paths reported by a failed export are printed too.
    for (const QString& file : outcome.files)
        context.printData(file.toUtf8());
    if (!outcome.succeeded())
        context.printError(outcome.errorText());
    // Only a write that failed midway is the export's own failure; the rest is bad input.
    const bool inputRefused = outcome.failure != RunExport::Failure::None &&
                              outcome.failure != RunExport::Failure::WriteFailed;
    emit finished(outcome.succeeded() ? ctlExit::Done
                  : inputRefused      ? ctlExit::Usage
                                      : ctlExit::Refused);
}
