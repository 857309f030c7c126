/*
 * Checks the words of a request that carries no value; its bytes come from the builder function
 * given to the constructor, called with the radar's address.
 */
#include "fixedRequestCommand.h"

#include "ctlArguments.h"

#include <QCommandLineParser>

FixedRequestCommand::FixedRequestCommand(const QString& requestName, Builder builder, bool needsYes)
    : name(requestName)
    , builder(builder)
    , needsYes(needsYes) {}

QString FixedRequestCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption yes(QStringLiteral("yes"));
    // Registered only where confirmation is required, so the parser of the other requests does not
    // know --yes.
    if (needsYes)
        parser.addOption(yes);
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("takes no arguments, not \"") +
               parser.positionalArguments().join(QLatin1Char(' ')) + QLatin1Char('"');
    if (needsYes && !parser.isSet(yes))
        return name + QStringLiteral(" cannot be undone: confirm it with --yes");
    return QString();
}
