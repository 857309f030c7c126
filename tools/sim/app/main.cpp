/*
 * Starts the simulator: parses the command line, loads a recording if one was named, opens the one
 * chosen link, then hands both to a Simulator and runs the Qt event loop. The steps that report an
 * error come before the loop and end the program with the reason on stderr. Exit code 2 means
 * unusable options, 1 a recording or link that could not be opened.
 */
#include "pty_link.h"
#include "quit_on_signal.h"
#include "run_database.h"
#include "sim_options.h"
#include "simulator.h"
#include "tcp_client_link.h"
#include "tcp_server_link.h"
#include "udp_link.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<sim::SimLink> makeLink(const sim::SimOptions& options) {
    // TcpListen leaves the switch by break, so the return at the end serves it and every path
    // returns a link.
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
    // No file counts as success and leaves `replay` empty, which radarsText() reads as a run with
    // simulated people.
    if (options.replayFile.isEmpty())
        return true;
    std::optional<sim::RecordedRun> run = sim::readRunDatabase(options.replayFile, error);
    if (run)
        replay = sim::ReplayConfig{std::move(*run), options.replaySpeed};
    return run.has_value();
}

QString radarsText(const sim::SimOptions& options, const std::optional<sim::ReplayConfig>& replay) {
    if (!replay) {
        return QStringLiteral("%1; %2 people each")
            .arg(radarList(options.addresses))
            .arg(options.people);
    }
    return QStringLiteral("%1 replaying %2: %3 reports over %4 s at speed %5")
        .arg(radarList(replay->run.addresses()), options.replayFile)
        .arg(replay->run.reports().size())
        .arg(double(replay->run.durationMs()) / 1000.0)
        .arg(replay->speed);
}

void announce(const QString& line) {
    std::printf("morvik-sim: %s\n", qPrintable(line));
    // Stdout is block-buffered when it goes to a pipe or file, so without the flush a waiting
    // script would not see the line.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvik-sim"));

    QCommandLineParser parser;
    sim::describeOptions(parser);
    // Ends the program itself on --help or an unknown option, so the options must be described
    // before this call.
    parser.process(app);
    QString error;
    const std::optional<sim::SimOptions> options = sim::readOptions(parser, error);
    if (!options) {
        std::fprintf(stderr, "morvik-sim: %s\n", qPrintable(error));
        return 2;
    }

    std::optional<sim::ReplayConfig> replay;
    if (!loadReplay(*options, replay, error)) {
        std::fprintf(stderr, "morvik-sim: %s\n", qPrintable(error));
        return 1;
    }

    sim::QuitOnSignal quitOnSignal;
    QObject::connect(&quitOnSignal, &sim::QuitOnSignal::quitting, [](int signalNumber) {
        sim::logLine(QStringLiteral("signal %1, stopping").arg(signalNumber));
    });
    // Declared before the simulator, which gets a bare pointer to it: locals are destroyed in
    // reverse order, so the link outlives its user.
    const std::unique_ptr<sim::SimLink> link = makeLink(*options);
    if (!link->open(error)) {
        std::fprintf(stderr, "morvik-sim: %s\n", qPrintable(error));
        return 1;
    }
    // Built before the recording is moved into the simulator; after the move `replay` must not be
    // read.
    const QString radars = radarsText(*options, replay);
    sim::Simulator simulator(*options, link.get(), std::move(replay));
    announce(link->description());
    announce(QStringLiteral("%1; seed %2").arg(radars).arg(options->seed));
    return app.exec();
}
