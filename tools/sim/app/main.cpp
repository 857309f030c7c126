#include "pty_link.h"
#include "quit_on_signal.h"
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

QString radarList(const QList<quint16>& addresses) {
    QStringList texts;
    for (const quint16 address : addresses)
        texts << QString::number(address);
    return texts.join(QStringLiteral(", "));
}

void announce(const QString& line) {
    std::printf("morvik-sim: %s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvik-sim"));

    QCommandLineParser parser;
    sim::describeOptions(parser);
    parser.process(app);
    QString error;
    const std::optional<sim::SimOptions> options = sim::readOptions(parser, error);
    if (!options) {
        std::fprintf(stderr, "morvik-sim: %s\n", qPrintable(error));
        return 2;
    }

    sim::QuitOnSignal quitOnSignal;
    QObject::connect(&quitOnSignal, &sim::QuitOnSignal::quitting, [](int signalNumber) {
        sim::logLine(QStringLiteral("signal %1, stopping").arg(signalNumber));
    });
    const std::unique_ptr<sim::SimLink> link = makeLink(*options);
    if (!link->open(error)) {
        std::fprintf(stderr, "morvik-sim: %s\n", qPrintable(error));
        return 1;
    }
    sim::Simulator simulator(*options, link.get());
    announce(link->description());
    announce(QStringLiteral("%1 %2; %3 people each; seed %4")
                 .arg(options->addresses.size() == 1 ? QStringLiteral("radar")
                                                     : QStringLiteral("radars"),
                      radarList(options->addresses))
                 .arg(options->people)
                 .arg(options->seed));
    return app.exec();
}
