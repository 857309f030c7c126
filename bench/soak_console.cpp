// The console under load: its real main window, connected to a running morvik-sim through the
// network dialog, left to run for some minutes. It prints the console's share of one core, its
// resident memory after one minute and at the end, the reports shown per second with the longest
// pause between two of them, how often the chart, the target table, the packet counters and the
// count labels were painted, the rows recorded against the rows decoded, and the latency from a
// target report's arrival to the chart paint that shows it. With --counts-panel, after the first
// minute it opens and closes the counts panel "计数曲线" in turns and prints the console's share
// of a core with the panel closed and open, and their difference. With --whole-tracks, after the
// first minute the chart draws its tracks in turns through the points their pixels show and
// through every point, and the share of a core, the chart's paint time and the latency are
// printed for both.

#include "MessageBoxes.h"
#include "NetAssistant.h"
#include "NetThread.h"
#include "anlyMorvikData.h"
#include "commandCatalogue.h"
#include "consoleBench.h"
#include "counterLabel.h"
#include "countsChartView.h"
#include "countsPanel.h"
#include "liveView.h"
#include "morvik_protocol.h"
#include "myMainWindow.h"
#include "paintCounter.h"
#include "plot_view.h"
#include "receive_buffer.h"
#include "repaintPacer.h"
#include "sqlite_handles.h"
#include "trackLayer.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QQueue>
#include <QTableView>
#include <QTcpSocket>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

using namespace consoleBench;

namespace {

constexpr QSize kWindowSize(1280, 800);
constexpr qint64 kFirstMinuteMs = 60 * 1000;
// The recording commits every 3 s; after the link closes the last rows are in the file by then.
constexpr int kFinalCommitWaitMs = 4000;

struct SoakOptions {
    quint16 port = 0;
    double minutes = 10;
    int radars = 4;
    int targetPeriodMs = 50;
    bool wholePaints = false;
    bool countsPanel = false;
    bool wholeTracks = false;
};

std::optional<SoakOptions> readOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the console against morvik-sim on 127.0.0.1 and prints its load."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("TCP port of the simulator on 127.0.0.1."),
                                  QStringLiteral("PORT"));
    const QCommandLineOption minutes(QStringLiteral("minutes"),
                                     QStringLiteral("Minutes to run (default 10)."),
                                     QStringLiteral("M"), QStringLiteral("10"));
    const QCommandLineOption radars(QStringLiteral("radars"),
                                    QStringLiteral("Radars on the link, addresses 1 to N "
                                                   "(default 4)."),
                                    QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption period(QStringLiteral("target-period"),
                                    QStringLiteral("Target report period set in every radar, "
                                                   "in ms (default 50)."),
                                    QStringLiteral("MS"), QStringLiteral("50"));
    const QCommandLineOption wholePaints(
        QStringLiteral("whole-paints"),
        QStringLiteral("Paint the whole chart at every repaint, without its still picture, as "
                       "the console did before it kept one: the figures to compare with."));
    const QCommandLineOption countsPanel(
        QStringLiteral("counts-panel"),
        QStringLiteral("After the first minute, open and close the counts panel in turns of "
                       "30 s and print the share of a core with it closed and open."));
    const QCommandLineOption wholeTracks(
        QStringLiteral("whole-tracks"),
        QStringLiteral("After the first minute, draw the tracks in turns of 30 s through the "
                       "points their pixels show and through every point, and print the figures "
                       "of both."));
    parser.addOptions({port, minutes, radars, period, wholePaints, countsPanel, wholeTracks});
    parser.process(app);

    SoakOptions options;
    bool ok[4] = {};
    options.port = parser.value(port).toUShort(&ok[0]);
    options.minutes = parser.value(minutes).toDouble(&ok[1]);
    options.radars = parser.value(radars).toInt(&ok[2]);
    options.targetPeriodMs = parser.value(period).toInt(&ok[3]);
    options.wholePaints = parser.isSet(wholePaints);
    options.countsPanel = parser.isSet(countsPanel);
    options.wholeTracks = parser.isSet(wholeTracks);
    if (options.countsPanel && options.wholeTracks)
        return std::nullopt; // each takes the turns for itself
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool good) { return good; }) ||
        options.port == 0 || options.minutes <= 0 || options.radars < 1 ||
        options.targetPeriodMs < 1 || options.targetPeriodMs > 1000)
        return std::nullopt;
    return options;
}

// Sets every radar's target report period over a connection of its own, before the console
// comes; returns how many of the radars acknowledged it.
int setTargetPeriod(const SoakOptions& options) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), options.port);
    if (!socket.waitForConnected(5000))
        return 0;
    morvik_Protocol parser;
    ReceiveBuffer received;
    parser.setLink(&received);
    QObject::connect(&socket, &QTcpSocket::readyRead, &received,
                     [&] { received.append(socket.readAll()); });
    QObject::connect(&received, &ReceiveBuffer::readyRead, &parser, &morvik_Protocol::on_ready);
    int acknowledged = 0;
    QObject::connect(&parser, &morvik_Protocol::frame_get,
                     [&acknowledged](const QByteArray& frame) {
                         if (frame.mid(8, 2) == QByteArray(2, '\0'))
                             ++acknowledged;
                     });
    for (int address = 1; address <= options.radars; ++address)
        socket.write(
            morvik_Protocol::frame_setTime(address, QStringLiteral("tar"), options.targetPeriodMs));
    QElapsedTimer waited;
    waited.start();
    while (acknowledged < options.radars && waited.elapsed() < 5000)
        runEventsFor(50);
    return acknowledged;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return time.tv_sec + time.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

qint64 countRows(const QString& file, const char* sql) {
    SqliteConnection db = openSqlite(file, SQLITE_OPEN_READONLY);
    if (!db)
        return -1;
    sqlite3_busy_timeout(db.get(), 5000);
    SqliteStatement count = prepareSqlite(db.get(), sql);
    if (!count || sqlite3_step(count.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(count.get(), 0);
}

// What the window shows: target reports as they reach the GUI thread.
class ShownReports : public QObject {
public:
    explicit ShownReports(const processMorvikData* decoder) {
        connect(decoder, &processMorvikData::targetRcvAll, this, [this] { noteReport(); });
        sinceLast.start();
    }
    qint64 count = 0;
    qint64 longestPauseMs = 0;

private:
    void noteReport() {
        if (count++ > 0)
            longestPauseMs = std::max(longestPauseMs, sinceLast.elapsed());
        sinceLast.restart();
    }
    QElapsedTimer sinceLast;
};

// The rows the decoder hands to the recording. Counted apart from the decoder's own counters,
// which the window resets when the link closes.
class DecodedRows : public QObject {
public:
    explicit DecodedRows(const processMorvikData* decoder) {
        connect(decoder, &processMorvikData::targetRowsDecoded, this,
                [this](const TargetRecord& record) { targets += record.rows.size(); });
        connect(decoder, &processMorvikData::staticsRowsDecoded, this,
                [this](const StaticsRecord& record) { statistics += record.rows.size(); });
    }
    qint64 targets = 0;
    qint64 statistics = 0;
};

// The time from a target report's arrival to the end of the chart paint that shows it. A report
// arrives when the link's readyRead hands its bytes to the receive parser, on the GUI thread,
// which finds the frame there and then. The decoder announces each target frame in the order
// parsed, on its own thread; the window holds the report back until the chart's next paced
// repaint, announced by the pacer, and the chart's paint then shows it.
class ReportLatency : public QObject {
public:
    ReportLatency(const morvik_Protocol* parser, const processMorvikData* decoder,
                  const RepaintPacer* pacer, const plot_view* chart) {
        clock.start();
        // Connected after the window's own connections, so each runs after the window's work.
        connect(parser, &morvik_Protocol::frame_get, this, &ReportLatency::noteParsed);
        connect(decoder, &processMorvikData::targetRcvAll, this, &ReportLatency::noteAnnounced);
        connect(pacer, &RepaintPacer::aboutToRepaint, this, [this] {
            applied += announced;
            announced.clear();
        });
        connect(chart, &plot_view::painted, this, [this] {
            const qint64 now = clock.nsecsElapsed();
            for (qint64 arrival : qAsConst(applied))
                latenciesUs << (now - arrival) / 1000;
            applied.clear();
        });
    }
    // Forgets the latencies measured so far: the run counts from here.
    void restart() { latenciesUs.clear(); }
    QVector<qint64> latenciesUs;
    qint64 unmatched = 0; // announcements without a parsed frame to match

private:
    void noteParsed(const QByteArray& frame) {
        if (commandCatalogue::codeOf(frame.mid(8, 2)) != commandCode::targetReport)
            return;
        const auto address = quint16(quint8(frame[4]) | quint8(frame[5]) << 8);
        parsed[address].enqueue(clock.nsecsElapsed());
    }
    void noteAnnounced(const TargetRecord& record) {
        QQueue<qint64>& waiting = parsed[record.address];
        if (waiting.isEmpty())
            ++unmatched;
        else
            announced << waiting.dequeue();
    }

    QElapsedTimer clock;
    QHash<quint16, QQueue<qint64>> parsed; // arrival times of target frames not yet announced
    QVector<qint64> announced;             // reached the window, shown by the next repaint
    QVector<qint64> applied;               // on the chart, shown by the coming paint
};

// How long the chart's paints take, from the paint event to the end of the chart's paint.
class ChartPaintTime : public QObject {
public:
    explicit ChartPaintTime(plot_view* chart) {
        clock.start();
        chart->viewport()->installEventFilter(this);
        connect(chart, &plot_view::painted, this, [this] {
            totalNs += clock.nsecsElapsed() - startedNs;
            ++paints;
        });
    }
    void restart() { totalNs = paints = 0; }
    double meanMs() const { return paints > 0 ? totalNs / 1e6 / double(paints) : 0; }
    qint64 totalNs = 0;
    qint64 paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            startedNs = clock.nsecsElapsed();
        return false;
    }

private:
    QElapsedTimer clock;
    qint64 startedNs = 0;
};

// The console in two settings, measured in turns of kTurnMs so that a load that drifts over the
// run weighs on both alike: first, second, second, first, and so on. It ends in the first.
class Turns {
public:
    static constexpr int kTurnMs = 30 * 1000;

    struct Side {
        double cpuSeconds = 0;
        qint64 wallMs = 0;
        QVector<qint64> latenciesUs;
        qint64 paintNs = 0;
        qint64 paints = 0;
        double percent() const { return wallMs > 0 ? 100.0 * cpuSeconds / (wallMs / 1000.0) : 0; }
        double minutes() const { return wallMs / 60000.0; }
        double meanPaintMs() const { return paints > 0 ? paintNs / 1e6 / double(paints) : 0; }
    };

    Turns(std::function<void(bool second)> choose, ReportLatency& latency,
          ChartPaintTime& paintTime)
        : choose_(std::move(choose))
        , latency_(latency)
        , paintTime_(paintTime) {}

    void run(qint64 ms) {
        QElapsedTimer clock;
        clock.start();
        for (int turn = 0; clock.elapsed() < ms; ++turn) {
            const bool inSecond = turn % 4 == 1 || turn % 4 == 2;
            choose_(inSecond);
            const int latenciesBefore = latency_.latenciesUs.size();
            const qint64 paintNsBefore = paintTime_.totalNs;
            const qint64 paintsBefore = paintTime_.paints;
            const double cpuBefore = cpuSeconds();
            const qint64 wallBefore = clock.elapsed();
            runEventsFor(int(std::min<qint64>(kTurnMs, ms - wallBefore)));
            Side& side = inSecond ? second : first;
            side.cpuSeconds += cpuSeconds() - cpuBefore;
            side.wallMs += clock.elapsed() - wallBefore;
            side.latenciesUs += latency_.latenciesUs.mid(latenciesBefore);
            side.paintNs += paintTime_.totalNs - paintNsBefore;
            side.paints += paintTime_.paints - paintsBefore;
        }
        choose_(false);
    }

    Side first;
    Side second;

private:
    std::function<void(bool)> choose_;
    ReportLatency& latency_;
    ChartPaintTime& paintTime_;
};

class SoakWindow : public myMainWindow {
public:
    const processMorvikData* decoder() const { return anlyMorvikThread->worker(); }
    // The TCP client's receive parser, the same object at every opening.
    const morvik_Protocol* linkParser() const { return netThread->assistant()->protocol(); }
    TrackLayer* tracks() const { return qobject_cast<LiveView*>(centralWidget())->trackLayer(); }
};

struct Sample {
    qint64 wallMs = 0;
    double cpu = 0;
    qint64 rssKiB = 0;
};

Sample sample(const QElapsedTimer& clock) {
    return {clock.elapsed(), cpuSeconds(), residentKiB()};
}

// The paints of the widgets that show what the reports change.
struct Paints {
    explicit Paints(myMainWindow& window)
        : chart(window.findChild<plot_view*>()->viewport())
        , table(window.findChild<QTableView*>(QStringLiteral("tableView"))->viewport())
        , counters(window.findChild<CounterLabel*>())
        , countLabels(window.findChild<QLabel*>(QStringLiteral("label_area1"))) {
        for (CounterLabel* counter : window.findChildren<CounterLabel*>())
            counter->installEventFilter(&counters);
        for (int label = 2; label <= 6; ++label)
            window.findChild<QLabel*>(QStringLiteral("label_area%1").arg(label))
                ->installEventFilter(&countLabels);
    }
    void restart() { chart.paints = table.paints = counters.paints = countLabels.paints = 0; }

    PaintCounter chart;
    PaintCounter table;
    PaintCounter counters;    // the status bar's packet counters
    PaintCounter countLabels; // the areas' and lines' counts
};

void printFigures(const SoakOptions& options, const Sample& start, const Sample& minute,
                  const Sample& end, const ShownReports& shown, const Paints& paints) {
    const auto cpuShare = [](const Sample& from, const Sample& to) {
        return 100.0 * (to.cpu - from.cpu) / ((to.wallMs - from.wallMs) / 1000.0);
    };
    std::printf("radars %d, target period %d ms, %.1f min\n", options.radars,
                options.targetPeriodMs, (end.wallMs - start.wallMs) / 60000.0);
    std::printf("cpu share of one core: %.1f %%", cpuShare(start, end));
    if (end.wallMs > minute.wallMs)
        std::printf(" (after the first minute %.1f %%)", cpuShare(minute, end));
    std::printf("\n");
    std::printf("resident memory: %lld KiB at one minute, %lld KiB at the end (%+.2f %%)\n",
                minute.rssKiB, end.rssKiB,
                100.0 * double(end.rssKiB - minute.rssKiB) / double(minute.rssKiB));
    std::printf("reports shown: %.1f per second, longest pause %lld ms\n",
                shown.count / ((end.wallMs - start.wallMs) / 1000.0), shown.longestPauseMs);
    const double seconds = (end.wallMs - start.wallMs) / 1000.0;
    std::printf("paints per second: chart %.1f, target table %.1f, packet counters %.1f, count "
                "labels %.1f\n",
                paints.chart.paints / seconds, paints.table.paints / seconds,
                paints.counters.paints / seconds, paints.countLabels.paints / seconds);
}

// The latencies' percentiles and maximum as a line's part.
QByteArray latencyFigures(QVector<qint64> latenciesUs) {
    if (latenciesUs.isEmpty())
        return "no report shown";
    std::sort(latenciesUs.begin(), latenciesUs.end());
    const auto percentile = [&latenciesUs](double p) {
        const auto rank = size_t(std::ceil(p / 100.0 * double(latenciesUs.size())));
        return double(latenciesUs[int(std::max<size_t>(rank, 1) - 1)]) / 1000.0;
    };
    return QStringLiteral("p50 %1 ms, p95 %2 ms, p99 %3 ms, max %4 ms over %5 reports")
        .arg(percentile(50), 0, 'f', 1)
        .arg(percentile(95), 0, 'f', 1)
        .arg(percentile(99), 0, 'f', 1)
        .arg(latenciesUs.last() / 1000.0, 0, 'f', 1)
        .arg(latenciesUs.size())
        .toUtf8();
}

void printLatency(const QVector<qint64>& latenciesUs, qint64 unmatched) {
    std::printf("report to screen: %s", latencyFigures(latenciesUs).constData());
    if (unmatched > 0)
        std::printf(" (%lld announced reports without a parsed frame)", unmatched);
    std::printf("\n");
}

void printCountsPanelShares(const Turns& turns, const PaintCounter& panelPaints) {
    const Turns::Side& closed = turns.first;
    const Turns::Side& opened = turns.second;
    std::printf("counts panel: closed %.2f %% of a core over %.1f min, open %.2f %% over "
                "%.1f min, difference %+.2f %%; the panel painted %.2f times a second "
                "while open\n",
                closed.percent(), closed.minutes(), opened.percent(), opened.minutes(),
                opened.percent() - closed.percent(),
                opened.wallMs > 0 ? panelPaints.paints / (opened.wallMs / 1000.0) : 0.0);
}

void printTrackShares(const Turns& turns) {
    const auto print = [](const char* drawn, const Turns::Side& side) {
        std::printf("tracks through %s: %.2f %% of a core over %.1f min, chart paint %.2f ms on "
                    "average, report to screen %s\n",
                    drawn, side.percent(), side.minutes(), side.meanPaintMs(),
                    latencyFigures(side.latenciesUs).constData());
    };
    print("the points their pixels show", turns.first);
    print("every point", turns.second);
    std::printf("tracks: the points their pixels show take %+.2f %% of a core against every "
                "point\n",
                turns.first.percent() - turns.second.percent());
}

void printRecording(const QString& file, const DecodedRows& decoded) {
    const qint64 targets = countRows(file, "SELECT count(*) FROM TARGET");
    const qint64 statistics = countRows(file, "SELECT (SELECT count(*) FROM STATISTICS_AREA) + "
                                              "(SELECT count(*) FROM STATISTICS_LINE)");
    std::printf("target rows: %lld recorded, %lld decoded\n", targets, decoded.targets);
    std::printf("statistics rows: %lld recorded, %lld decoded\n", statistics, decoded.statistics);
    // The CRC does not cover the address field: a corrupted address shows as a radar of its own.
    std::printf("radar addresses in the recording: %lld\n",
                countRows(file, "SELECT count(DISTINCT ADDRESS) FROM TARGET"));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::optional<SoakOptions> options = readOptions(app);
    if (!options) {
        std::fprintf(stderr, "usage: morvik-soak --port PORT [--minutes M] [--radars N] "
                             "[--target-period MS] [--whole-paints] "
                             "[--counts-panel | --whole-tracks]\n");
        return 2;
    }
    MessageBoxes::setPresenter(
        [](QWidget*, MessageBoxes::Kind, const QString& title, const QString& text) {
            std::fprintf(stderr, "morvik-soak: the console says %s: %s\n", qPrintable(title),
                         qPrintable(text));
            return false;
        });
    const int acknowledged = setTargetPeriod(*options);
    if (acknowledged < options->radars)
        std::fprintf(stderr, "morvik-soak: only %d of %d radars acknowledged the period\n",
                     acknowledged, options->radars);

    SoakWindow window;
    window.resize(kWindowSize);
    window.show();
    ShownReports shown(window.decoder());
    auto* chart = window.findChild<plot_view*>();
    if (options->wholePaints)
        chart->setStillPictureUsed(false);
    ChartPaintTime chartPaintTime(chart);
    ReportLatency latency(window.linkParser(), window.decoder(), chart->findChild<RepaintPacer*>(),
                          chart);
    DecodedRows decoded(window.decoder());
    Paints paints(window);
    if (!openNetworkLink(window, options->port)) {
        std::fprintf(stderr, "morvik-soak: no connection to 127.0.0.1:%u\n",
                     unsigned(options->port));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    const auto runMs = qint64(options->minutes * 60 * 1000);
    const qint64 firstMinuteMs = std::min(kFirstMinuteMs, runMs);
    paints.restart();
    latency.restart();
    chartPaintTime.restart();
    const Sample start = sample(clock);
    runEventsFor(int(firstMinuteMs));
    const Sample minute = sample(clock);
    auto* panelAction = window.findChild<QAction*>(QStringLiteral("act_CountsPanel"));
    PaintCounter panelPaints(window.findChild<CountsPanel*>()->chartView()->viewport());
    Turns turns(
        [&](bool second) {
            if (options->wholeTracks)
                window.tracks()->setWholeTracks(second);
            else if (panelAction->isChecked() != second)
                panelAction->trigger();
        },
        latency, chartPaintTime);
    if (options->countsPanel || options->wholeTracks)
        turns.run(runMs - firstMinuteMs);
    else
        runEventsFor(int(runMs - firstMinuteMs));
    const Sample end = sample(clock);
    printFigures(*options, start, minute, end, shown, paints);
    std::printf("chart paint: %.2f ms on average%s\n", chartPaintTime.meanMs(),
                options->wholePaints ? ", the whole chart at every repaint" : "");
    printLatency(latency.latenciesUs, latency.unmatched);
    if (options->countsPanel)
        printCountsPanelShares(turns, panelPaints);
    if (options->wholeTracks)
        printTrackShares(turns);

    closeNetworkLink(window);
    runEventsFor(kFinalCommitWaitMs);
    printRecording(window.dataBaseName(), decoded);
    std::fflush(stdout);
    window.close();
    return 0;
}
