/*
 * Saves a radar's configuration to a file, compares it with one, or writes a file's values to the
 * radar. parse() has to succeed first, because it fixes the action and options and loads the file
 * that the later steps use. start() then reads the radar and hands the result to the chosen
 * action. Saving and comparing end right there with finished() and an exit code, while applying
 * continues through a configurator and ends in reportApplied().
 */
#include "configCommand.h"

#include "ctlArguments.h"
#include "ctlExit.h"
#include "ctlOutput.h"
#include "radarConfigReading.h"
#include "radarConfigurator.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

const QString kName = QStringLiteral("config");

// An empty list still gives the header row, so callers test for differences first.
QByteArray differenceTable(const QList<ConfigDifference>& differences) {
    QList<QStringList> rows{
        {QStringLiteral("field"), QStringLiteral("radar"), QStringLiteral("file")}};
    for (const ConfigDifference& difference : differences)
        rows.append({difference.key, difference.radarText, difference.fileText});
    return ctlOutput::tableText(rows);
}

} // namespace

// Returns an empty string on success and the error text otherwise. Members are filled along the
// way, so after an error they may be only partly set.
QString ConfigCommand::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption rfOption(QStringLiteral("rf"));
    const QCommandLineOption persistOption(QStringLiteral("persist"));
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"));
    const QCommandLineOption forceOption(QStringLiteral("force"));
    parser.addOptions({rfOption, persistOption, dryRunOption, forceOption});
    if (const QString error = ctlArguments::parseWords(parser, arguments); !error.isEmpty())
        return error;
    const QStringList words = parser.positionalArguments();
    static const QStringList kActions{QStringLiteral("save"), QStringLiteral("diff"),
                                      QStringLiteral("apply")};
    if (words.size() != 2 || !kActions.contains(words[0]))
        return QStringLiteral("expected save FILE, diff FILE or apply FILE");
    // The position in kActions becomes the enum value, so the list must keep the order of the
    // enumerators: "apply" is at index 2. The check above rules out -1.
    action = Action(kActions.indexOf(words[0]));
    path = words[1];
    withRf = parser.isSet(rfOption);
    persist = parser.isSet(persistOption);
    dryRun = parser.isSet(dryRunOption);
    if ((persist || dryRun) && action != Action::Apply)
        return QStringLiteral("--persist and --dry-run go with apply only");
    if (parser.isSet(forceOption) && action != Action::Save)
        return QStringLiteral("--force goes with save only");
    // Refused because diff sets withRf itself, from what the file holds.
    if (withRf && action == Action::Diff)
        return QStringLiteral("diff compares the RF tables when the file holds them; it takes no "
                              "--rf");
    // As record and export, save makes a new file unless told otherwise; checked before the link
    // opens, so that nothing is read for nothing.
    if (action == Action::Save && !parser.isSet(forceOption) && QFileInfo::exists(path))
        return path + QStringLiteral(" exists: config save writes no file over another (--force "
                                     "does)");
    if (action == Action::Save)
        return QString();
    // Loaded here rather than in start(), so that a bad file is reported before the radar is read.
    const ConfigLoad load = loadConfigFile(path);
    if (!load.error.isEmpty())
        return configFileFault(path, load.error);
    file = load.config;
    if (action == Action::Diff)
        withRf = file.rf.has_value();
    else if (withRf && !file.rf)
        return path + QStringLiteral(": rf: missing, and --rf asks for the RF tables");
    else if (!withRf)
        file.rf.reset();
    // For diff and apply, withRf now agrees with whether the file holds RF tables. Applying such a
    // file without --rf drops its tables, so they are neither compared nor written.
    return QString();
}

// The callback keeps a reference to the context, which must therefore outlive the read.
void ConfigCommand::start(CtlContext& context) {
    readRadarConfig(context, *this, kName, withRf, [this, &context](const RadarConfig& radar) {
        switch (action) {
        case Action::Save:
            save(context, radar);
            break;
        case Action::Diff:
            diff(context, radar);
            break;
        case Action::Apply:
            apply(context, radar);
            break;
        }
    });
}

void ConfigCommand::save(CtlContext& context, const RadarConfig& radar) {
    if (const QString error = saveConfigFile(path, radar); !error.isEmpty()) {
        context.printError(error + QStringLiteral(" (config save)"));
        emit finished(ctlExit::Usage);
        return;
    }
    context.printProgress(
        QStringLiteral("radar %1's configuration saved in %2").arg(context.address).arg(path));
    emit finished(ctlExit::Done);
}

// The exit code carries the answer: Done when nothing differs, Refused when something does.
void ConfigCommand::diff(CtlContext& context, const RadarConfig& radar) {
    const QList<ConfigDifference> differences = diffConfigs(radar, file);
    if (differences.isEmpty()) {
        context.printProgress(QStringLiteral("radar %1 holds the configuration of %2")
                                  .arg(context.address)
                                  .arg(path));
        emit finished(ctlExit::Done);
        return;
    }
    context.printData(differenceTable(differences));
    emit finished(ctlExit::Refused);
}

void ConfigCommand::apply(CtlContext& context, const RadarConfig& radar) {
    const QList<ConfigDifference> differences = diffConfigs(radar, file);
    // Unlike diff, a dry run ends with Done even when fields differ.
    if (dryRun) {
        if (!differences.isEmpty())
            context.printData(differenceTable(differences));
        context.printProgress(QStringLiteral("dry run: %1 fields would be written, nothing was")
                                  .arg(differences.size()));
        emit finished(ctlExit::Done);
        return;
    }
    // Only the fields that differ are written; those that already match are left out.
    QStringList keys;
    for (const ConfigDifference& difference : differences)
        keys.append(difference.key);
    RadarConfigurator* configurator = makeConfigurator(context, *this, kName);
    // Connected before apply() is called, so the result cannot be missed however early it comes.
    connect(configurator, &RadarConfigurator::applied, this,
            [this, &context](const QList<RadarConfigurator::FieldResult>& results,
                             const RadarConfig& readBack) {
                reportApplied(context, results, readBack);
            });
    // The whole file goes along, and the keys select which of its fields to write.
    configurator->apply(file, keys, persist);
}

void ConfigCommand::reportApplied(CtlContext& context,
                                  const QList<RadarConfigurator::FieldResult>& results,
                                  const RadarConfig& readBack) {
    QList<QStringList> rows{{QStringLiteral("field"), QStringLiteral("outcome"),
                             QStringLiteral("radar"), QStringLiteral("file")}};
    // Compares what the radar holds after writing with the file, so the table shows actual values
    // and not just the reported outcomes.
    const QList<ConfigDifference> remaining = diffConfigs(readBack, file);
    for (const RadarConfigurator::FieldResult& result : results) {
        // A field that now matches keeps these two cells; one that still differs gains the radar's
        // and the file's value, filling all four columns.
        QStringList row{result.key, RadarConfigurator::outcomeText(result.outcome)};
        for (const ConfigDifference& difference : remaining) {
            if (difference.key == result.key)
                row << difference.radarText << difference.fileText;
        }
        rows.append(row);
    }
    context.printData(ctlOutput::tableText(rows));
    // One unverified field is enough for Refused, and the closing message about success is then
    // not printed.
    if (!RadarConfigurator::allVerified(results)) {
        emit finished(ctlExit::Refused);
        return;
    }
    context.printProgress(persist ? QStringLiteral("configuration applied and saved in the radar")
                                  : QStringLiteral("configuration applied; not saved in the radar "
                                                   "(--persist saves it)"));
    emit finished(ctlExit::Done);
}
