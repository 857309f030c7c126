/*
 * Turns one command line into a set of links, each with its own queue of radar commands, and
 * gathers their results into one report. prepare parses a fresh command per radar, groups them by
 * link and returns at the first error, before begin starts a link. From then on signals drive the
 * work: the links hand their results to collect, and the last call of linkFinished sorts, prints
 * and queues the exit. The list `order`, filled in prepare, restores the site's order at the end,
 * since links finish in their own time.
 */
#include "fleetRunner.h"

#include "ctlCommands.h"
#include "ctlExit.h"
#include "ctlOptions.h"
#include "ctlOutput.h"
#include "fleetLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Both the check in prepare and the list in its error message come from here.
const QStringList kFleetCommands{QStringLiteral("info"),       QStringLiteral("config"),
                                 QStringLiteral("upgrade"),    QStringLiteral("restart"),
                                 QStringLiteral("save"),       QStringLiteral("report-time"),
                                 QStringLiteral("sensitivity")};

// How bad an exit code is, for the worst of the radars'.
int severity(int exitCode) {
    // A code not named here ranks as the worst.
    switch (exitCode) {
    case ctlExit::Done:
        return 0;
    case ctlExit::Refused:
        return 1;
    case ctlExit::Usage:
        return 2;
    default:
        return 3;
    }
}

QString outcomeWord(const FleetResult& result) {
    switch (result.exitCode) {
    case ctlExit::Done:
        return QStringLiteral("done");
    case ctlExit::Refused:
        // A comparison that found differences, or a write that did not read back, says why in
        // its data rather than in an error.
        return result.error.isEmpty() ? QStringLiteral("different") : QStringLiteral("refused");
    case ctlExit::Usage:
        return QStringLiteral("failed");
    default:
        return QStringLiteral("unreachable");
    }
}

QString outcomeText(const FleetResult& result) {
    const QString word = outcomeWord(result);
    // The word "different" stands alone, since outcomeWord picks it only when there is no error to
    // add.
    return result.error.isEmpty() ? word : word + QStringLiteral(": ") + result.error;
}

// The positions of the words that are no options.
QList<int> positionalIndexes(const QStringList& words) {
    // Positions are returned rather than words, so that configWords can replace or insert a word
    // in place. For "save --x out" they are 0 and 2.
    QList<int> indexes;
    for (int i = 0; i < words.size(); ++i) {
        if (!words[i].startsWith(QLatin1Char('-')))
            indexes.append(i);
    }
    return indexes;
}

// config's words for one radar: a folder given to save holds a file per radar, named after it,
// and diff or apply without FILE take the radar's own configuration file of the site.
QString configWords(QStringList& words, const SiteRadar& radar) {
    const QList<int> positional = positionalIndexes(words);
    if (positional.isEmpty())
        return QString();
    const QString action = words[positional[0]];
    // For a radar named north, "save out" becomes "save out/north.json". A save without a folder
    // goes unchanged to the command's own parse.
    if (action == QLatin1String("save") && positional.size() == 2) {
        const QString folder = words[positional[1]];
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot make the folder ") + folder;
        words[positional[1]] = QDir(folder).filePath(radar.name + QStringLiteral(".json"));
    } else if ((action == QLatin1String("diff") || action == QLatin1String("apply")) &&
               positional.size() == 1) {
        if (radar.configPath.isEmpty())
            return QStringLiteral("the site gives this radar no \"config\" file: name a FILE");
        // The file goes right behind the action, so options that followed the action now follow
        // the file.
        words.insert(positional[0] + 1, radar.configPath);
    }
    return QString();
}

QJsonObject resultJson(const FleetResult& result, const QString& commandName) {
    QJsonObject object{{QStringLiteral("name"), result.radar.name},
                       {QStringLiteral("address"), result.radar.address},
                       {QStringLiteral("link"), result.radar.link},
                       {QStringLiteral("outcome"), outcomeWord(result)},
                       {QStringLiteral("exit_code"), result.exitCode},
                       {QStringLiteral("seconds"), result.seconds}};
    if (!result.error.isEmpty())
        object.insert(QStringLiteral("error"), result.error);
    // The single block of info is JSON itself and is nested as an object; text that does not parse
    // would give an empty object. Several blocks fall through to the plain output lines.
    if (commandName == QLatin1String("info") && result.lines.size() == 1) {
        object.insert(QStringLiteral("info"), QJsonDocument::fromJson(result.lines[0]).object());
    } else if (!result.lines.isEmpty()) {
        QJsonArray lines;
        for (const QByteArray& block : result.lines) {
            // One block can hold several lines: two lines joined by a line feed become two entries
            // of the array.
            for (const QByteArray& line : block.split('\n'))
                lines.append(QString::fromUtf8(line));
        }
        object.insert(QStringLiteral("output"), lines);
    }
    return object;
}

} // namespace

FleetRunner::FleetRunner(QObject* parent)
    : QObject(parent) {}

int FleetRunner::begin(const CtlOptions& options, const CtlCommandEntry& entry) {
    if (const QString error = prepare(options, entry); !error.isEmpty()) {
        ctlOutput::printError(error);
        return ctlExit::Usage;
    }
    // The full count is set before the first start, so that one link's finish cannot bring it to
    // zero while others are still to be started.
    linksRunning = int(links.size());
    for (FleetLink* link : std::as_const(links))
        link->start();
    return -1;
}

QString FleetRunner::prepare(const CtlOptions& options, const CtlCommandEntry& entry) {
    commandName = entry.name;
    if (!kFleetCommands.contains(commandName))
        return commandName + QStringLiteral(" does not run over a site (") +
               kFleetCommands.join(QStringLiteral(", ")) + QStringLiteral(" do)");
    const SiteLoad load = loadSiteFile(options.site);
    if (!load.error.isEmpty())
        return options.site + QStringLiteral(": ") + load.error;
    QStringList words = options.commandArguments;
    // The option chooses how this runner prints, so it is taken out of the command's words. Only
    // info gets it back, because resultJson reads its data as JSON.
    json = words.removeAll(QStringLiteral("--json")) > 0;
    if (json && commandName == QLatin1String("info"))
        words.append(QStringLiteral("--json"));

    QStringList wanted = options.only;
    // Each name is removed once when its radar is met, so with "--only a,a" the second a would be
    // left over and reported as lacking.
    wanted.removeDuplicates();
    // The turns of each link, the links in the order the site first names them.
    std::map<QString, std::vector<FleetLink::Turn>> turns;
    QStringList linkOrder;
    for (const SiteRadar& radar : load.site.radars) {
        // The test for a filter looks at options.only because `wanted` shrinks with each match.
        // Once it was empty, a test on it would let the remaining radars through.
        if (!options.only.isEmpty() && !wanted.removeOne(radar.name))
            continue;
        // A copy for each radar, since configWords may write that radar's own file name into it.
        QStringList radarWords = words;
        QString error =
            commandName == QLatin1String("config") ? configWords(radarWords, radar) : QString();
        std::unique_ptr<CtlCommand> command = entry.create();
        if (error.isEmpty())
            error = command->parse(radarWords);
        if (!error.isEmpty())
            return radar.name + QStringLiteral(": ") + commandName + QStringLiteral(": ") + error;
        const QString key = linkKey(radar.url);
        // The map sorts by key, so the order of first mention is kept in its own list. The test
        // must come before turns[key], which creates the entry.
        if (!turns.count(key))
            linkOrder.append(key);
        turns[key].push_back({radar, std::move(command)});
        order.append(radar.name);
    }
    // Matches have been taken out, so whatever is left names no radar of the site.
    if (!wanted.isEmpty())
        return QStringLiteral("--only: the site has no radar \"%1\"").arg(wanted.first());
    for (const QString& key : std::as_const(linkOrder)) {
        // Copied before the next line moves the turns away, after which front() would have nothing
        // to read.
        const LinkUrl url = turns[key].front().radar.url;
        auto* link = new FleetLink(url, std::move(turns[key]), options.timeoutSeconds, this);
        connect(link, &FleetLink::radarDone, this, &FleetRunner::collect);
        connect(link, &FleetLink::finished, this, &FleetRunner::linkFinished);
        links.append(link);
    }
    return QString();
}

void FleetRunner::interrupt() {
    // The first interrupt lets running commands wind up; a second one leaves at once, without
    // printing the results.
    if (interrupted) {
        ctlOutput::printError(QStringLiteral("interrupted"));
        QCoreApplication::exit(ctlExit::Unreachable);
        return;
    }
    interrupted = true;
    for (FleetLink* link : std::as_const(links))
        link->interrupt();
}

void FleetRunner::collect(const FleetResult& result) {
    results.append(result);
}

void FleetRunner::linkFinished() {
    if (--linksRunning > 0)
        return;
    // Results arrive in the order the radars finish. With north at 0 and south at 1 in `order`, a
    // south that was done first still goes behind north.
    std::sort(results.begin(), results.end(), [this](const FleetResult& a, const FleetResult& b) {
        return order.indexOf(a.radar.name) < order.indexOf(b.radar.name);
    });
    printResults();
    int worst = ctlExit::Done;
    for (const FleetResult& result : std::as_const(results)) {
        // Only a strictly worse code replaces the one held, so among equally bad codes the first
        // in the site's order is kept.
        if (severity(result.exitCode) > severity(worst))
            worst = result.exitCode;
    }
    // Queued, so that the links' last signals are delivered first.
    QMetaObject::invokeMethod(
        qApp, [worst] { QCoreApplication::exit(worst); }, Qt::QueuedConnection);
}

void FleetRunner::printResults() const {
    if (json) {
        for (const FleetResult& result : results)
            ctlOutput::printData(
                QJsonDocument(resultJson(result, commandName)).toJson(QJsonDocument::Compact));
        return;
    }
    // Data comes first, under a heading for each radar that gave some, and the table closes the
    // output as its summary.
    for (const FleetResult& result : results) {
        if (result.lines.isEmpty())
            continue;
        ctlOutput::printData(QStringLiteral("== %1 ==").arg(result.radar.name).toUtf8());
        for (const QByteArray& block : result.lines)
            ctlOutput::printData(block);
        ctlOutput::printData(QByteArray());
    }
    QList<QStringList> rows{{QStringLiteral("name"), QStringLiteral("address"),
                             QStringLiteral("link"), QStringLiteral("outcome"),
                             QStringLiteral("seconds")}};
    for (const FleetResult& result : results)
        rows.append({result.radar.name, QString::number(result.radar.address), result.radar.link,
                     outcomeText(result), QString::number(result.seconds, 'f', 1)});
    ctlOutput::printData(ctlOutput::tableText(rows));
}
