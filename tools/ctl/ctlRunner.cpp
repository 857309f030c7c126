#include "ctlRunner.h"

#include "ctlCommands.h"
#include "ctlExit.h"
#include "ctlHelp.h"
#include "ctlOptions.h"
#include "ctlOutput.h"
#include "fleetRunner.h"
#include "interruptSignals.h"
#include "linkUrl.h"
#include "radarSession.h"
#include "siteFile.h"
#include "urlLink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {

// How often a finished command looks whether the session has sent everything, and how long it
// waits for that at most: an unanswered start of output is given up within about a second.
constexpr int kWindUpPollMs = 50;
constexpr int kWindUpLimitMs = 5000;

// Searches the raw words, since the command's own parser has not run yet, so even an option's
// value that reads -h counts as a call for help.
bool asksForHelp(const QStringList& words) {
    return words.contains(QStringLiteral("--help")) || words.contains(QStringLiteral("-h"));
}

// With --only NAME,...: those radars of the site alone; the error for a name the site lacks.
QString keepOnly(Site& site, const QStringList& only) {
    if (only.isEmpty())
        return QString();
    for (const QString& name : only) {
        const auto named = [&name](const SiteRadar& radar) {
            return radar.name == name;
        };
        if (std::none_of(site.radars.cbegin(), site.radars.cend(), named))
            return QStringLiteral("--only: the site has no radar \"%1\"").arg(name);
    }
    site.radars.erase(
        std::remove_if(site.radars.begin(), site.radars.end(),
                       [&only](const SiteRadar& radar) { return !only.contains(radar.name); }),
        site.radars.end());
    return QString();
}

} // namespace

CtlRunner::CtlRunner(QObject* parent)
    : QObject(parent)
    , windUpTimer(new QTimer(this)) {
    windUpTimer->setInterval(kWindUpPollMs);
    connect(windUpTimer, &QTimer::timeout, this, &CtlRunner::checkWindUp);
    connect(new InterruptSignals(this), &InterruptSignals::interrupted, this,
            &CtlRunner::interrupt);
}

CtlRunner::~CtlRunner() {
    // The decoder's thread ends first: a command's receivers of its records are not destroyed
    // while it emits to them. Then the command lets go of the session, the session of the link,
    // the link of its threads.
    if (session)
        session->stop();
    command.reset();
    delete session;
    delete link;
}

int CtlRunner::begin(const QStringList& arguments) {
    const CtlOptionsReading reading = readCtlOptions(arguments);
    if (!reading.answer.isEmpty()) {
        ctlOutput::printData(reading.answer.trimmed().toUtf8());
        return ctlExit::Done;
    }
    if (!reading.error.isEmpty()) {
        ctlOutput::printError(reading.error);
        return ctlExit::Usage;
    }
    const CtlOptions& options = reading.options;
    const CtlCommandEntry* entry = findCtlCommand(options.command);
    if (!entry) {
        ctlOutput::printError(QStringLiteral("unknown command \"") + options.command +
                              QStringLiteral("\" (morvik-ctl --help lists them)"));
        return ctlExit::Usage;
    }
    if (asksForHelp(options.commandArguments)) {
        ctlOutput::printData(
            ctlCommandHelp(*entry, entry->create()->needsLink()).trimmed().toUtf8());
        return ctlExit::Done;
    }
    // A fleet command runs once per radar of the site; a site command such as the gateway once.
    if (!options.site.isEmpty() && !entry->create()->needsSite()) {
        fleet = new FleetRunner(this);
        return fleet->begin(options, *entry);
    }
    return prepareCommand(*entry, options);
}

int CtlRunner::prepareCommand(const CtlCommandEntry& entry, const CtlOptions& options) {
    command = entry.create();
    const QString usageError = command->parse(options.commandArguments);
    if (!usageError.isEmpty()) {
        ctlOutput::printError(entry.name + QStringLiteral(": ") + usageError);
        return ctlExit::Usage;
    }
    if (const QString siteError = useSite(options); !siteError.isEmpty()) {
        ctlOutput::printError(siteError);
        return ctlExit::Usage;
    }
    connect(command.get(), &CtlCommand::finished, this, &CtlRunner::windUp);
    if (!command->needsLink()) {
        context =
            std::make_unique<CtlContext>(nullptr, nullptr, options.address, options.timeoutSeconds);
        QTimer::singleShot(0, this, &CtlRunner::startCommand);
        return -1;
    }
    return openLink(options);
}

QString CtlRunner::useSite(const CtlOptions& options) {
    // Any other command with --site has gone to the fleet runner.
    if (!command->needsSite())
        return QString();
    if (options.site.isEmpty())
        return options.command + QStringLiteral(" needs --site SITE.json");
    const SiteLoad load = loadSiteFile(options.site);
    if (!load.error.isEmpty())
        return options.site + QStringLiteral(": ") + load.error;
    Site site = load.site;
    if (const QString error = keepOnly(site, options.only); !error.isEmpty())
        return error;
    const QString error = command->useSite(site);
    return error.isEmpty() ? QString() : options.command + QStringLiteral(": ") + error;
}

int CtlRunner::openLink(const CtlOptions& options) {
    if (options.connect.isEmpty()) {
        ctlOutput::printError(options.command + QStringLiteral(" needs --connect URL"));
        return ctlExit::Usage;
    }
    const LinkUrlReading reading = readLinkUrl(options.connect);
    if (!reading.error.isEmpty()) {
        ctlOutput::printError(QStringLiteral("--connect: ") + reading.error);
        return ctlExit::Usage;
    }
    link = new UrlLink(reading.url, options.address);
    session = new RadarSession(*link);
    session->dropUntakenStatistics();
    context = std::make_unique<CtlContext>(session, link, options.address, options.timeoutSeconds);
    useLinkIn(*link, *session);
    const QString name = options.connect;
    connect(link, &UrlLink::opened, this, &CtlRunner::startCommand);
    connect(link, &UrlLink::failed, this, [this, name](const QString& reason) {
        failWith(ctlExit::Unreachable,
                 QStringLiteral("cannot open ") + name + QStringLiteral(": ") + reason);
    });
    connect(link, &UrlLink::lost, this, [this](const QString& reason) {
        if (windUpTimer->isActive())
            exitWith(exitCode); // nothing is left to send on it
        else
            failWith(ctlExit::Unreachable, reason);
    });
    const int timeoutMs = options.timeoutSeconds * 1000;
    session->start();
    QTimer::singleShot(0, link, [this, timeoutMs] { link->open(timeoutMs); });
    return -1;
}

void CtlRunner::startCommand() {
    // An interrupt or a failed link may have ended the run before a start that was already on its
    // way arrives.
    if (exiting)
        return;
    started = true;
    command->start(*context);
}

void CtlRunner::interrupt() {
    if (fleet) {
        fleet->interrupt();
        return;
    }
    if (windUpTimer->isActive()) {
        exitWith(exitCode);
        return;
    }
    if (interrupted || !started) {
        failWith(ctlExit::Unreachable, QStringLiteral("interrupted"));
        return;
    }
    interrupted = true;
    command->interrupt();
}

void CtlRunner::windUp(int code) {
    // The running timer also marks that a result is in, so a second finished signal cannot replace
    // the first code or extend the deadline.
    if (exiting || windUpTimer->isActive())
        return;
    exitCode = code;
    windUpDeadline = QDateTime::currentMSecsSinceEpoch() + kWindUpLimitMs;
    windUpTimer->start();
    // Checked at once, so a run with nothing left to send does not wait for the first 50 ms tick.
    checkWindUp();
}

void CtlRunner::checkWindUp() {
    const bool sent = !session || session->hasSentEverything();
    if (sent || QDateTime::currentMSecsSinceEpoch() >= windUpDeadline)
        exitWith(exitCode);
}

void CtlRunner::failWith(int code, const QString& error) {
    if (exiting)
        return;
    ctlOutput::printError(error);
    exitWith(code);
}

void CtlRunner::exitWith(int code) {
    if (exiting)
        return;
    exiting = true;
    windUpTimer->stop();
    // Queued, so that it also ends an event loop that has not begun yet.
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}
