// A flood on the link: the real console window, connected as TCP client to a peer in this
// process that sends 32 MiB (or --mebibytes M) of header-like junk as fast as the console takes
// it: headers FF FF 5A A5 that overlap, each with the largest length field. It prints the
// console's resident memory before the flood, its peak during it and what it still holds
// afterwards, and the longest time the window's event loop did not run (a 5 ms timer's longest
// gap).

#include "MessageBoxes.h"
#include "consoleBench.h"
#include "myMainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

using namespace consoleBench;

namespace {

constexpr QSize kWindowSize(1280, 800);
constexpr int kSettleMs = 2000;
constexpr int kPieceBytes = 64 * 1024;
constexpr int kWriteTimeoutMs = 30000;
constexpr int kTickMs = 5;
constexpr std::chrono::milliseconds kSamplePeriod(5);

// The peer: listens on a free loopback port, takes the console's connection and, when told,
// sends the junk with blocking writes, so it holds no more than one piece itself.
class FloodPeer {
public:
    explicit FloodPeer(qint64 bytes)
        : bytes_(bytes)
        , thread_([this] { run(); }) {}
    ~FloodPeer() {
        startFlood(); // lets a peer that never flooded end
        thread_.join();
    }

    quint16 port() { return port_.get_future().get(); }
    void startFlood() {
        if (!started_)
            start_.set_value();
        started_ = true;
    }
    bool done() const { return done_; }

private:
    void run() {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        port_.set_value(server.serverPort());
        if (!server.waitForNewConnection(kWriteTimeoutMs)) {
            done_ = true;
            start_.get_future().wait();
            return;
        }
        QTcpSocket* console = server.nextPendingConnection();
        start_.get_future().wait();
        const QByteArray piece = QByteArray::fromHex("FFFF5AA5FFFF").repeated(kPieceBytes / 6);
        for (qint64 sent = 0; sent < bytes_ && console->state() == QTcpSocket::ConnectedState;
             sent += piece.size()) {
            console->write(piece);
            while (console->bytesToWrite() > 0 && console->waitForBytesWritten(kWriteTimeoutMs)) {
            }
        }
        done_ = true;
    }

    const qint64 bytes_;
    std::promise<quint16> port_;
    std::promise<void> start_;
    bool started_ = false;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The peak of the resident memory, sampled on a thread of its own, so that it is sampled while
// the window is busy too.
class PeakMemory {
public:
    PeakMemory()
        : thread_([this] {
            while (!stop_) {
                peak_ = std::max(peak_.load(), residentKiB());
                std::this_thread::sleep_for(kSamplePeriod);
            }
        }) {}
    ~PeakMemory() {
        stop_ = true;
        thread_.join();
    }
    qint64 peakKiB() const { return peak_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<qint64> peak_{0};
    std::thread thread_;
};

// The longest gap between two ticks of a 5 ms timer on the window's thread.
class LongestStall : public QObject {
public:
    LongestStall() {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this,
                [this] { longestMs = std::max(longestMs, sinceTick_.restart()); });
        sinceTick_.start();
        timer_.start(kTickMs);
    }
    qint64 longestMs = 0;

private:
    QTimer timer_;
    QElapsedTimer sinceTick_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Floods the console's TCP client link and prints its memory and stalls."));
    parser.addHelpOption();
    const QCommandLineOption mebibytes(QStringLiteral("mebibytes"),
                                       QStringLiteral("MiB of junk to send (default 32)."),
                                       QStringLiteral("M"), QStringLiteral("32"));
    parser.addOption(mebibytes);
    parser.process(app);
    const qint64 floodBytes = parser.value(mebibytes).toLongLong() << 20;

    MessageBoxes::setPresenter(
        [](QWidget*, MessageBoxes::Kind, const QString& title, const QString& text) {
            std::fprintf(stderr, "morvik-flood: the console says %s: %s\n", qPrintable(title),
                         qPrintable(text));
            return false;
        });
    FloodPeer peer(floodBytes);
    myMainWindow window;
    window.resize(kWindowSize);
    window.show();
    if (!openNetworkLink(window, peer.port())) {
        std::fprintf(stderr, "morvik-flood: the console did not connect\n");
        return 1;
    }
    runEventsFor(kSettleMs);
    const qint64 before = residentKiB();

    QElapsedTimer flood;
    qint64 peak = 0;
    qint64 longestStall = 0;
    {
        PeakMemory peakMemory;
        LongestStall stall;
        flood.start();
        peer.startFlood();
        while (!peer.done())
            runEventsFor(50);
        const qint64 floodMs = flood.elapsed();
        runEventsFor(kSettleMs);
        peak = peakMemory.peakKiB();
        longestStall = stall.longestMs;
        std::printf("flood of %lld MiB sent in %lld ms\n", floodBytes >> 20, floodMs);
    }
    const qint64 after = residentKiB();
    std::printf("resident memory: %lld KiB before, peak %lld KiB (%+lld KiB), %lld KiB held "
                "%d ms after (%+lld KiB)\n",
                before, peak, peak - before, after, kSettleMs, after - before);
    std::printf("longest window stall: %lld ms (a %d ms timer's longest gap)\n", longestStall,
                kTickMs);
    std::fflush(stdout);
    closeNetworkLink(window);
    window.close();
    return 0;
}
