/*
 * Reads the radar's configuration, without the RF tables, and prints it as text or JSON. start
 * only sets the reading going; the callback prints and ends the command on success, and
 * readRadarConfig handles a failure.
 */
#include "infoCommand.h"

#include "ctlArguments.h"
#include "ctlExit.h"
#include "radarConfigReading.h"
#include "radarInfo.h"

#include <QCommandLineParser>

QString InfoCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    parser.addOption(jsonOption);
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("takes no arguments but --json");
    json = parser.isSet(jsonOption);
    return QString();
}

void InfoCommand::start(CtlContext& context) {
    // The callback holds the context by reference and may run after start has returned, so the
    // context must outlive the reading.
    readRadarConfig(context, *this, QStringLiteral("info"), false,
                    [this, &context](const RadarConfig& config) {
                        context.printData(json ? radarInfo::json(config) : radarInfo::text(config));
                        emit finished(ctlExit::Done);
                    });
}
