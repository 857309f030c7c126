/*
 * Defines the simulator's command line and turns a parsed one into SimOptions. The option objects
 * at the top are shared: describeOptions registers them with the parser, and the read functions
 * look up their values through the same objects. After the parser has processed the arguments,
 * readOptions runs the read functions one after the other. Each checks its own part, and the first
 * that fails leaves its message in error and ends the reading.
 */
#include "sim_options.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace sim {
namespace {

// Counts different addresses over all --address values together, so 1-32 is the largest range
// starting at 1.
constexpr int kMaxRadars = 32;

const QCommandLineOption kTcpListen(QStringLiteral("tcp-listen"),
                                    QStringLiteral("Listen for the console (its \"TCP Client\" "
                                                   "mode) on HOST:PORT (default 127.0.0.1:4080)."),
                                    QStringLiteral("HOST:PORT"));
const QCommandLineOption kTcpConnect(QStringLiteral("tcp-connect"),
                                     QStringLiteral("Connect to the console's TCP server at "
                                                    "HOST:PORT, reconnecting every second."),
                                     QStringLiteral("HOST:PORT"));
const QCommandLineOption kUdp(QStringLiteral("udp"),
                              QStringLiteral("Bind UDP to LOCALHOST:PORT (needs --udp-peer)."),
                              QStringLiteral("HOST:PORT"));
const QCommandLineOption kUdpPeer(QStringLiteral("udp-peer"),
                                  QStringLiteral("Send reports to the console's UDP endpoint at "
                                                 "HOST:PORT; answers go back to the sender."),
                                  QStringLiteral("HOST:PORT"));
const QCommandLineOption kPty(QStringLiteral("pty"),
                              QStringLiteral("Create a pseudo-terminal for the serial link and "
                                             "make LINKPATH a symbolic link to it."),
                              QStringLiteral("LINKPATH"));
const QCommandLineOption kAddress(QStringLiteral("address"),
                                  QStringLiteral("Radar address, repeatable, or a range A-B "
                                                 "for several radars (default 1)."),
                                  QStringLiteral("N"));
// The default is text and passes the same range check as a typed value. isSet stays false for a
// default, which lets readReplay tell a typed --people from this 6.
const QCommandLineOption kPeople(QStringLiteral("people"),
                                 QStringLiteral("People walking in front of each radar, 0 to "
                                                "32 (default 6)."),
                                 QStringLiteral("N"), QStringLiteral("6"));
// Has no default value because readSeed draws a random seed when the option is missing.
const QCommandLineOption kSeed(QStringLiteral("seed"),
                               QStringLiteral("Seed of the scenes and faults; the same seed "
                                              "repeats a run (default: random, printed)."),
                               QStringLiteral("N"));
const QCommandLineOption kUpgradeDir(QStringLiteral("upgrade-dir"),
                                     QStringLiteral("Write received firmware images into DIR "
                                                    "(default: check and discard them)."),
                                     QStringLiteral("DIR"));
const QCommandLineOption kMaxRows(QStringLiteral("max-rows-per-frame"),
                                  QStringLiteral("Rows per report frame before a report is "
                                                 "split, 1 to 255 (default 16)."),
                                  QStringLiteral("N"), QStringLiteral("16"));
const QCommandLineOption kSameStreams(QStringLiteral("same-stream-numbers"),
                                      QStringLiteral("Let every radar number its reports from 0, "
                                                     "so that radars send the same stream "
                                                     "numbers back to back."));
const QCommandLineOption kTargetPeriod(QStringLiteral("target-period"),
                                       QStringLiteral("Target report period at power-on and "
                                                      "after a factory reset, 10 to 1000 ms "
                                                      "(default 100)."),
                                       QStringLiteral("MS"), QStringLiteral("100"));
const QCommandLineOption kDropReplies(QStringLiteral("drop-replies"),
                                      QStringLiteral("Fault: fraction of answers not sent."),
                                      QStringLiteral("FRACTION"), QStringLiteral("0"));
const QCommandLineOption kCorruptFrames(QStringLiteral("corrupt-frames"),
                                        QStringLiteral("Fault: fraction of outgoing frames "
                                                       "with one byte changed."),
                                        QStringLiteral("FRACTION"), QStringLiteral("0"));
const QCommandLineOption kNoise(QStringLiteral("noise"),
                                QStringLiteral("Fault: fraction of outgoing frames preceded by "
                                               "1 to 16 random bytes."),
                                QStringLiteral("FRACTION"), QStringLiteral("0"));
const QCommandLineOption kReplyDelay(QStringLiteral("reply-delay"),
                                     QStringLiteral("Fault: send every answer, and the "
                                                    "firmware receiver's bytes, MS milliseconds "
                                                    "late."),
                                     QStringLiteral("MS"), QStringLiteral("0"));
const QCommandLineOption kDropConnection(QStringLiteral("drop-connection-every"),
                                         QStringLiteral("Fault: close the TCP connection every "
                                                        "SECONDS."),
                                         QStringLiteral("SECONDS"), QStringLiteral("0"));
const QCommandLineOption kNakBlocks(QStringLiteral("nak-blocks"),
                                    QStringLiteral("Fault: fraction of good firmware blocks "
                                                   "refused with NAK."),
                                    QStringLiteral("FRACTION"), QStringLiteral("0"));
const QCommandLineOption kRefuse(QStringLiteral("refuse"),
                                 QStringLiteral("Fault: answer every request with this command "
                                                "code (four hex digits in wire order, such as "
                                                "3101) with 0200 and change nothing; "
                                                "repeatable."),
                                 QStringLiteral("CODE"));
const QCommandLineOption kCancelUpgradeAt(
    QStringLiteral("cancel-upgrade-at"),
    QStringLiteral("Fault: cancel a firmware upgrade (CAN CAN) once that fraction of the "
                   "image has arrived (0: never)."),
    QStringLiteral("FRACTION"), QStringLiteral("0"));
const QCommandLineOption kReplay(QStringLiteral("replay"),
                                 QStringLiteral("Play back the reports of a run database "
                                                "recorded by the console, with its radars."),
                                 QStringLiteral("RUN.db"));
// The default 1 does not make isSet true, so only a typed --speed without --replay is refused.
const QCommandLineOption kSpeed(QStringLiteral("speed"),
                                QStringLiteral("Play the recorded run X times faster, 0.01 to "
                                               "1000 (default 1)."),
                                QStringLiteral("X"), QStringLiteral("1"));

constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 1000.0;

// Reads HOST:PORT, with or without brackets around the host. The port is what follows the last
// colon, so "[::1]:4080" and "::1:4080" both give host ::1 and port 4080. On failure nothing is
// returned and error says why; on success error is left alone.
std::optional<Endpoint> parseEndpoint(const QString& text, bool portZeroAllowed, QString& error) {
    static const QRegularExpression pattern(QStringLiteral("^\\[?([^\\]]+)\\]?:(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        error = QStringLiteral("\"%1\" is not HOST:PORT").arg(text);
        return std::nullopt;
    }
    Endpoint endpoint;
    const QString host = match.captured(1);
    // QHostAddress parses numeric addresses and looks up no names, so localhost is translated by
    // hand. Any other name gives a null address, which the loopback check below turns away.
    endpoint.host = host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost)
                                                       : QHostAddress(host);
    const uint port = match.captured(2).toUInt();
    // The simulator serves a console on the same machine: it never talks to another host.
    if (!endpoint.host.isLoopback()) {
        error = QStringLiteral("\"%1\" is not a loopback address").arg(host);
        return std::nullopt;
    }
    // The pattern lets five digits through, so 70000 gets this far and is refused here. Port 0
    // asks the system for a free port, which makes sense only for an end that the simulator binds
    // itself.
    if (port > 65535 || (port == 0 && !portZeroAllowed)) {
        error = QStringLiteral("bad port in \"%1\"").arg(text);
        return std::nullopt;
    }
    endpoint.port = quint16(port);
    return endpoint;
}

// Collects the addresses in the order given, each once: "1-3" followed by "2-5" gives 1, 2, 3, 4,
// 5. On failure the list may be partly filled, so the caller must not use it.
bool readAddresses(const QStringList& values, QList<quint16>& addresses, QString& error) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})(?:-(\\d{1,5}))?$"));
    addresses.clear();
    for (const QString& value : values) {
        const QRegularExpressionMatch match = pattern.match(value);
        // For a text that does not match, the captures are empty and convert to 0, so both numbers
        // can be read before the match is checked.
        const uint first = match.captured(1).toUInt();
        const uint last = match.captured(2).isEmpty() ? first : match.captured(2).toUInt();
        // With first at most last and last at most 65535, both fit a quint16: "5-3" and "70000"
        // are refused, and "7" counts as the range 7 to 7.
        if (!match.hasMatch() || last > 65535 || first > last) {
            error = QStringLiteral("bad radar address \"%1\"").arg(value);
            return false;
        }
        // The counter is wider than an address on purpose: a quint16 would wrap from 65535 to 0,
        // and a range ending at 65535 would never finish.
        for (uint address = first; address <= last; ++address) {
            if (!addresses.contains(quint16(address)))
                addresses.append(quint16(address));
            // Checked inside the loop so that a range such as 0-65535 stops at its 33rd address
            // instead of being filled in first.
            if (addresses.size() > kMaxRadars) {
                error = QStringLiteral("at most %1 radars").arg(kMaxRadars);
                return false;
            }
        }
    }
    // Reached with an empty list only when no --address was given, since each accepted value adds
    // an address or repeats one already there.
    if (addresses.isEmpty())
        addresses.append(1);
    return true;
}

// Both bounds are allowed values. A failed conversion still writes 0 to value, so the caller must
// go by the result and not by the number.
bool readInteger(const QCommandLineParser& parser, const QCommandLineOption& option, int low,
                 int high, int& value, QString& error) {
    bool ok = false;
    value = parser.value(option).toInt(&ok);
    if (ok && value >= low && value <= high)
        return true;
    // The message is built from the option's own name and bounds, so it stays right when a caller
    // changes the range.
    error = QStringLiteral("--%1 takes a whole number from %2 to %3")
                .arg(option.names().constFirst())
                .arg(low)
                .arg(high);
    return false;
}

bool readFraction(const QCommandLineParser& parser, const QCommandLineOption& option, double& value,
                  QString& error) {
    bool ok = false;
    value = parser.value(option).toDouble(&ok);
    // Written as what is accepted, so that a NaN, for which both comparisons are false, is refused
    // with the numbers out of range.
    if (ok && value >= 0.0 && value <= 1.0)
        return true;
    error = QStringLiteral("--%1 takes a fraction from 0 to 1").arg(option.names().constFirst());
    return false;
}

// Chooses the link and fills in only the endpoints or path that belong to it. The checks for
// contradicting options come first, so the branches below can take the first option they find.
bool readLink(const QCommandLineParser& parser, SimOptions& options, QString& error) {
    const int chosen = int(parser.isSet(kTcpListen)) + int(parser.isSet(kTcpConnect)) +
                       int(parser.isSet(kUdp)) + int(parser.isSet(kPty));
    if (chosen > 1) {
        error = QStringLiteral("choose one link: --tcp-listen, --tcp-connect, --udp or --pty");
        return false;
    }
    // True when exactly one of the two is given: a peer without a local end is refused just like a
    // local end without a peer.
    if (parser.isSet(kUdp) != parser.isSet(kUdpPeer)) {
        error = QStringLiteral("--udp and --udp-peer go together");
        return false;
    }
    // Writes the target only when the text parsed, so a bad endpoint leaves the value that was
    // there; the reason goes to the caller's error.
    const auto endpoint = [&](const QCommandLineOption& option, bool portZeroAllowed,
                              Endpoint& target) {
        const std::optional<Endpoint> parsed =
            parseEndpoint(parser.value(option), portZeroAllowed, error);
        if (parsed)
            target = *parsed;
        return parsed.has_value();
    };
    if (parser.isSet(kTcpConnect)) {
        options.link = LinkKind::TcpConnect;
        // Port 0 is refused because a connection needs a real port to go to.
        return endpoint(kTcpConnect, false, options.tcpConnect);
    }
    if (parser.isSet(kUdp)) {
        options.link = LinkKind::Udp;
        // The local end may leave its port to the system, but the peer must name one. With a bad
        // local end the peer is not parsed, so error keeps the first reason.
        return endpoint(kUdp, true, options.udpLocal) && endpoint(kUdpPeer, false, options.udpPeer);
    }
    if (parser.isSet(kPty)) {
        options.link = LinkKind::Pty;
        options.ptyLinkPath = parser.value(kPty);
        return true;
    }
    options.link = LinkKind::TcpListen;
    return !parser.isSet(kTcpListen) || endpoint(kTcpListen, true, options.tcpListen);
}

// Appends one code for each value, so that --refuse can be repeated; without the option the list
// stays as it was and the result is true.
bool readRefusedCommands(const QStringList& values, QList<quint16>& commands, QString& error) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{4}$"));
    for (const QString& value : values) {
        if (!pattern.match(value).hasMatch()) {
            error = QStringLiteral("--refuse takes a command code of four hex digits, not \"%1\"")
                        .arg(value);
            return false;
        }
        // The pattern has ensured four hex digits, so the conversion cannot fail and needs no
        // flag. The first two digits become the high byte: "3101" gives 0x3101, with 0x31 above
        // 0x01.
        commands.append(quint16(value.toUInt(nullptr, 16)));
    }
    return true;
}

bool readSeed(const QCommandLineParser& parser, quint32& seed, QString& error) {
    if (!parser.isSet(kSeed)) {
        // Drawn from the system's generator, so runs without --seed differ; main prints the seed
        // in use, and passing it back repeats the scenes.
        seed = QRandomGenerator::system()->generate();
        return true;
    }
    bool ok = false;
    // A number beyond 32 bits, such as 4294967296, fails the conversion instead of wrapping to a
    // small seed.
    seed = parser.value(kSeed).toUInt(&ok);
    if (!ok)
        error = QStringLiteral("--seed takes a whole number from 0 to 4294967295");
    return ok;
}

// A recorded run brings its own radars and their reports.
bool readReplay(const QCommandLineParser& parser, SimOptions& options, QString& error) {
    if (!parser.isSet(kReplay)) {
        // A speed on its own would have no effect, so it is refused; with neither option given
        // this succeeds and replayFile stays unset.
        if (parser.isSet(kSpeed))
            error = QStringLiteral("--speed goes with --replay");
        return !parser.isSet(kSpeed);
    }
    // Tests whether the options were typed and not their values, because --people has a default
    // and would otherwise clash with every replay.
    if (parser.isSet(kAddress) || parser.isSet(kPeople)) {
        error = QStringLiteral("--replay takes its radars from the recording: "
                               "leave out --address and --people");
        return false;
    }
    bool ok = false;
    options.replaySpeed = parser.value(kSpeed).toDouble(&ok);
    // The negation around the accepted range matters: a NaN fails both comparisons and so ends up
    // refused, while the bounds 0.01 and 1000 pass.
    if (!ok || !(options.replaySpeed >= kMinSpeed && options.replaySpeed <= kMaxSpeed)) {
        error =
            QStringLiteral("--speed takes a number from %1 to %2").arg(kMinSpeed).arg(kMaxSpeed);
        return false;
    }
    // Set only after the speed has passed its check. A file name here is what makes main load a
    // recording.
    options.replayFile = parser.value(kReplay);
    return true;
}

} // namespace

QString Endpoint::text() const {
    const QString address = host.protocol() == QAbstractSocket::IPv6Protocol
                                ? QStringLiteral("[%1]").arg(host.toString())
                                : host.toString();
    return QStringLiteral("%1:%2").arg(address).arg(port);
}

// Has to run before the parser processes the arguments, as the parser knows only registered
// options. A new option must be added to this list as well as defined above.
void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Simulated people-counting radar for the Morvik Radar Console."));
    parser.addHelpOption();
    parser.addOptions({kTcpListen,   kTcpConnect,     kUdp,         kUdpPeer,         kPty,
                       kAddress,     kPeople,         kSeed,        kUpgradeDir,      kMaxRows,
                       kSameStreams, kTargetPeriod,   kDropReplies, kCorruptFrames,   kNoise,
                       kReplyDelay,  kDropConnection, kNakBlocks,   kCancelUpgradeAt, kRefuse,
                       kReplay,      kSpeed});
}

// Expects a parser that has already processed the arguments. Gives either complete options or
// nothing, so values half read before a failure do not reach the caller.
std::optional<SimOptions> readOptions(const QCommandLineParser& parser, QString& error) {
    SimOptions options;
    // A reference into options, so the fraction and delay readers below fill in the result
    // directly.
    FaultSettings& faults = options.faults;
    // The && chain stops at the first reader that fails, so error is not overwritten by a later
    // one. A new reader belongs in this chain, or its failure would go unnoticed.
    const bool ok =
        readLink(parser, options, error) &&
        readAddresses(parser.values(kAddress), options.addresses, error) &&
        readInteger(parser, kPeople, 0, 32, options.people, error) &&
        readInteger(parser, kMaxRows, 1, 255, options.maxRowsPerFrame, error) &&
        readInteger(parser, kTargetPeriod, 10, 1000, options.targetPeriodMs, error) &&
        readSeed(parser, options.seed, error) &&
        readFraction(parser, kDropReplies, faults.dropReplies, error) &&
        readFraction(parser, kCorruptFrames, faults.corruptFrames, error) &&
        readFraction(parser, kNoise, faults.noise, error) &&
        readFraction(parser, kNakBlocks, faults.nakBlocks, error) &&
        readFraction(parser, kCancelUpgradeAt, faults.cancelUpgradeAt, error) &&
        readInteger(parser, kReplyDelay, 0, 60000, faults.replyDelayMs, error) &&
        readInteger(parser, kDropConnection, 0, 86400, faults.dropConnectionEverySeconds, error) &&
        readRefusedCommands(parser.values(kRefuse), options.refusedCommands, error) &&
        readReplay(parser, options, error);
    if (!ok)
        return std::nullopt;
    // These two need no check and so stand outside the chain; without --upgrade-dir the directory
    // is empty.
    options.upgradeDir = parser.value(kUpgradeDir);
    options.sameStreamNumbers = parser.isSet(kSameStreams);
    return options;
}

} // namespace sim
