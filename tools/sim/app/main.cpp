/*
 * Runs simulated radars on one link, or on several links for a site, until the event loop ends.
 * The options decide the path: a site file leads to serveSite, anything else to a single link
 * whose radars walk people or replay a recording. On both paths a link is opened before its
 * simulator is made, and it has to outlive that simulator, which works through a plain pointer to
 * it. Bad options or an unusable site give exit code 2; an unreadable recording or a link that
 * does not open gives 1.
 */
#include "pty_link.h"
#include "quit_on_signal.h"
#include "run_database.h"
#include "sim_options.h"
#include "simulator.h"
#include "siteFile.h"
#include "site_simulation.h"
#include "tcp_client_link.h"
#include "tcp_server_link.h"
#include "udp_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Only constructs the link; the caller has to open it. TcpListen leaves the switch for the last
// return, and so would a kind without a case of its own.
std::unique_ptr<sim::SimLink> makeLink(const sim::SimOptions& options) {
    switch (options.link) {
    case sim::LinkKind::TcpConnect:
        return std::make_unique<sim::TcpClientLink>(options.tcpConnect);
    case sim::LinkKind::Udp:
        return std::make_unique<sim::UdpLink>(options.udpLocal, options.udpPeer);
    case sim::LinkKind::Pty:
        return std::make_unique<sim::PtyLink>(options.ptyLinkPath);
    case sim::LinkKind::TcpListen:
        break;
    }
    return std::make_unique<sim::TcpServerLink>(options.tcpListen);
}

// "radar 1" or "radars 1, 2".
QString radarList(const QList<quint16>& addresses) {
    QStringList texts;
    for (const quint16 address : addresses)
        texts << QString::number(address);
    return (addresses.size() == 1 ? QStringLiteral("radar ") : QStringLiteral("radars ")) +
           texts.join(QStringLiteral(", "));
}

// The recording to play back, when one was asked for; false when it cannot be read.
bool loadReplay(const sim::SimOptions& options, std::optional<sim::ReplayConfig>& replay,
                QString& error) {
    // Without a replay file this succeeds and leaves replay empty, which radarsText reads as
    // simulated people.
    if (options.replayFile.isEmpty())
        return true;
    std::optional<sim::RecordedRun> run = sim::readRunDatabase(options.replayFile, error);
    if (run)
        replay = sim::ReplayConfig{std::move(*run), options.replaySpeed};
    // Moving the recording out leaves the optional itself engaged, so has_value still tells
    // whether the reading succeeded.
    return run.has_value();
}

QString radarsText(const sim::SimOptions& options, const std::optional<sim::ReplayConfig>& replay) {
    if (!replay) {
        return QStringLiteral("%1; %2 people each")
            .arg(radarList(options.addresses))
            .arg(options.people);
    }
    // The duration becomes a double before the division to keep the fraction: 12500 ms reads as
    // 12.5 s.
    return QStringLiteral("%1 replaying %2: %3 reports over %4 s at speed %5")
        .arg(radarList(replay->run.addresses()), options.replayFile)
        .arg(replay->run.reports().size())
        .arg(double(replay->run.durationMs()) / 1000.0)
        .arg(replay->speed);
}

void announce(const QString& line) {
    std::printf("morvik-sim: %s\n", qPrintable(line));
    // Output to a pipe is buffered in blocks; without the flush, a script waiting for this line
    // would not see it while the simulator runs.
    std::fflush(stdout);
}

void complain(const QString& line) {
    std::fprintf(stderr, "morvik-sim: %s\n", qPrintable(line));
}

// The link of one simulator, and the simulator that runs the radars on it.
struct RunningLink {
    // Declared before the simulator on purpose: members are destroyed in reverse order, so the
    // simulator goes before the link it points to.
    std::unique_ptr<sim::SimLink> link;
    std::unique_ptr<sim::Simulator> simulator;
};

// Opens every link of a site and starts its radars, all on one clock; false when a link cannot
// be opened (the reason said on standard error).
bool startSite(const sim::SiteSimulation& site, std::vector<RunningLink>& running) {
    // Started once before the loop, so that every simulator of the site measures time from the
    // same moment.
    QElapsedTimer clock;
    clock.start();
    QString error;
    for (const sim::SiteLink& siteLink : site.links) {
        RunningLink link{makeLink(siteLink.options), nullptr};
        // On failure the links opened earlier stay in running, and the caller drops them when it
        // returns.
        if (!link.link->open(error)) {
            complain(error);
            return false;
        }
        link.simulator = std::make_unique<sim::Simulator>(siteLink.options, link.link.get());
        link.simulator->shareClock(clock);
        announce(QStringLiteral("%1; %2 (%3)")
                     .arg(link.link->description(), radarList(siteLink.options.addresses),
                          siteLink.radarNames.join(QStringLiteral(", "))));
        // The move passes on the ownership but leaves the link at its address, so the simulator's
        // pointer to it stays valid, also when the vector grows.
        running.push_back(std::move(link));
    }
    return true;
}

// Serves the radars of a site file; its exit code when it cannot.
int serveSite(const sim::SimOptions& options) {
    const SiteLoad load = loadSiteFile(options.siteFile);
    QString error = load.error;
    // A load error skips the simulation, so error holds the first reason whichever of the two
    // steps failed.
    const std::optional<sim::SiteSimulation> site =
        error.isEmpty() ? sim::simulateSite(load.site, options, error) : std::nullopt;
    if (!site) {
        complain(QStringLiteral("%1: %2").arg(options.siteFile, error));
        return 2;
    }
    // Lives in this frame until exec returns, which keeps the links and simulators alive while
    // events are served.
    std::vector<RunningLink> running;
    if (!startSite(*site, running))
        return 1;
    // In a QRectF top is the smaller y: a room at (-6, 0), 12 wide and 11 high, prints as x -6…6
    // and y 0…11.
    const QRectF& room = site->room;
    announce(QStringLiteral("site %1: %2 people in the room x %3…%4 m, y %5…%6 m; seed %7")
                 .arg(site->name)
                 .arg(options.people)
                 .arg(room.left())
                 .arg(room.right())
                 .arg(room.top())
                 .arg(room.bottom())
                 .arg(options.seed));
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvik-sim"));

    QCommandLineParser parser;
    sim::describeOptions(parser);
    // Handles --help and unknown options itself by ending the program, so the code below sees only
    // options that are known.
    parser.process(app);
    QString error;
    const std::optional<sim::SimOptions> options = sim::readOptions(parser, error);
    if (!options) {
        complain(error);
        return 2;
    }

    std::optional<sim::ReplayConfig> replay;
    if (!loadReplay(*options, replay, error)) {
        complain(error);
        return 1;
    }

    // Created before the paths part, so that signals end a site and a single link alike.
    sim::QuitOnSignal quitOnSignal;
    QObject::connect(&quitOnSignal, &sim::QuitOnSignal::quitting, [](int signalNumber) {
        sim::logLine(QStringLiteral("signal %1, stopping").arg(signalNumber));
    });
    if (!options->siteFile.isEmpty())
        return serveSite(*options);
    const std::unique_ptr<sim::SimLink> link = makeLink(*options);
    if (!link->open(error)) {
        complain(error);
        return 1;
    }
    // Has to be composed before the next line moves the recording out of replay.
    const QString radars = radarsText(*options, replay);
    sim::Simulator simulator(*options, link.get(), std::move(replay));
    announce(link->description());
    announce(QStringLiteral("%1; seed %2").arg(radars).arg(options->seed));
    return app.exec();
}
