// The site window under load: eight radars of 32 people each reporting 20 times a second, for
// some minutes. It prints the process's share of one core, its resident memory after one minute
// and at the end, how often the plan was painted a second and how often its picture was drawn
// anew. By default the records are made here (people walking circles in each radar's view) and
// fed through the site's link interface, so the figures are the window's own. With --sim the
// radars are morvik-sim's (--site, a child process whose work is not counted): the window opens
// the site as the console does, on four TCP links of two radars each, decodes their frames and
// records its run, so the figures are those of the console's site view.

#include "consoleBench.h"
#include "netTestSupport.h"
#include "siteConnections.h"
#include "siteFile.h"
#include "siteLinks.h"
#include "sitePlanView.h"
#include "siteRadarList.h"
#include "siteWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtMath>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr QSize kWindowSize(1280, 800);
constexpr qint64 kFirstMinuteMs = 60 * 1000;
constexpr int kReportPeriodMs = 50;
constexpr int kPeople = 32;
constexpr int kRadarsPerSimulatedLink = 2;
constexpr int kSimulatorStartMs = 10000;

// Eight radars on a 32 m x 20 m floor, each record of the same links as if radars reported.
class SyntheticLinks : public SiteLinks {
public:
    explicit SyntheticLinks(int radars)
        : streams_(radars, 0) {}
    void start() override {
        clock_.start();
        for (int radar = 0; radar < streams_.size(); ++radar) {
            emit onlineChanged(radar, true);
            // Each radar on a clock of its own, their reports spread over the period as real
            // radars' come.
            QTimer::singleShot(radar * kReportPeriodMs / int(streams_.size()), this, [this, radar] {
                auto* timer = new QTimer(this);
                timer->setTimerType(Qt::PreciseTimer);
                connect(timer, &QTimer::timeout, this, [this, radar] { report(radar); });
                timer->start(kReportPeriodMs);
            });
        }
    }
    bool queue(int, const QByteArray&) override { return true; }
    bool isOnline(int) const override { return true; }

private:
    void report(int radar) {
        const int stream = ++streams_[radar];
        const double seconds = clock_.elapsed() / 1000.0;
        TargetRecord record;
        record.address = 1;
        for (int id = 0; id < kPeople; ++id) {
            // Each person walks a circle of its own in the radar's view.
            const double phase = seconds * (0.2 + 0.01 * id) + id;
            TargetRow row;
            row.streamNum = quint16(stream);
            row.id = quint8(id);
            row.x = float(3 * std::cos(phase) + (id % 8 - 3.5) * 0.6);
            row.y = float(5 + 2 * std::sin(phase) + (id / 8) * 0.5);
            record.rows.append(row);
        }
        emit targetsReported(radar, record);
    }

    QVector<int> streams_; // by radar
    QElapsedTimer clock_;
};

// Each radar on a link of its own (the synthetic links never open them), or with the simulator
// two radars to a link, told apart by their addresses.
struct RadarLink {
    QString link;
    int address = 1;
};

QVector<RadarLink> radarLinks(int radars, bool simulated) {
    QVector<RadarLink> links;
    quint16 port = 0;
    for (int radar = 0; radar < radars; ++radar) {
        if (!simulated) {
            links.append({QStringLiteral("tcp://127.0.0.1:%1").arg(4100 + radar), 1});
            continue;
        }
        const int address = radar % kRadarsPerSimulatedLink + 1;
        if (address == 1)
            port = unusedTcpPort();
        links.append({QStringLiteral("tcp://127.0.0.1:%1").arg(port), address});
    }
    return links;
}

QString writeSite(const QTemporaryDir& dir, const QVector<RadarLink>& links) {
    QImage plan(1600, 1000, QImage::Format_RGB32);
    plan.fill(Qt::white);
    QPainter painter(&plan);
    painter.setPen(QPen(Qt::darkGray, 6));
    for (int wall = 0; wall < 8; ++wall)
        painter.drawLine(wall * 200, 0, wall * 200, 600);
    painter.end();
    plan.save(dir.filePath("plan.png"));
    QJsonArray entries;
    for (int radar = 0; radar < links.size(); ++radar) {
        const double x = 2 + 4 * (radar % 8);
        const bool north = radar % 2 == 1;
        entries.append(QJsonObject{{"name", QStringLiteral("r%1").arg(radar)},
                                   {"link", links[radar].link},
                                   {"address", links[radar].address},
                                   {"pose", QJsonObject{{"x", x},
                                                        {"y", north ? 19.0 : 1.0},
                                                        {"heading_deg", north ? -90 : 90},
                                                        {"mirror", radar % 3 == 0}}}});
    }
    const QJsonObject site{{"format", "morvik-site"},
                           {"version", 1},
                           {"name", "soak"},
                           {"plan", QJsonObject{{"image", "plan.png"},
                                                {"metres_per_pixel", 0.02},
                                                {"origin_pixel", QJsonArray{0, 1000}}}},
                           {"radars", entries}};
    const QString path = dir.filePath("site.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(site).toJson());
    return path;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

// morvik-sim serving the site: 32 people in the room, each radar reporting every 50 ms and seeing
// the whole room before it (half the plane, 50 m deep), so that every radar reports nearly all of
// them. Null when it does not come up.
std::unique_ptr<QProcess> startSimulator(const QString& executable, const QString& site) {
    auto simulator = std::make_unique<QProcess>();
    simulator->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator->start(executable, {"--site", site, "--people", QString::number(kPeople),
                                  "--target-period", QString::number(kReportPeriodMs),
                                  "--view-angle", "180", "--view-depth", "50", "--seed", "11"});
    // Its last line before it serves tells the people in the site's room.
    QByteArray announced;
    const auto siteAnnounced = [&announced] {
        return announced.contains(" people in the room ");
    };
    QElapsedTimer waited;
    waited.start();
    while (!siteAnnounced() && waited.elapsed() < kSimulatorStartMs &&
           simulator->state() != QProcess::NotRunning) {
        simulator->waitForReadyRead(100);
        announced += simulator->readAllStandardOutput();
    }
    std::printf("%s", announced.constData());
    if (!siteAnnounced())
        return nullptr;
    return simulator;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"minutes", "How long to run.", "M", "10"});
    parser.addOption({"radars", "How many radars of 32 people.", "N", "8"});
    parser.addOption({"sim", "Serve the radars with this morvik-sim.", "PATH"});
    parser.process(app);
    const double minutes = parser.value("minutes").toDouble();
    const int radars = parser.value("radars").toInt();
    const bool simulated = parser.isSet("sim");

    QTemporaryDir dir;
    const QString sitePath = writeSite(dir, radarLinks(radars, simulated));
    const SiteLoad load = loadSiteFile(sitePath);
    if (!load.error.isEmpty()) {
        std::fprintf(stderr, "site-soak: %s\n", qPrintable(load.error));
        return 2;
    }
    std::unique_ptr<QProcess> simulator;
    if (simulated) {
        simulator = startSimulator(parser.value("sim"), sitePath);
        if (!simulator) {
            std::fprintf(stderr, "site-soak: morvik-sim did not serve the site\n");
            return 3;
        }
    }
    std::unique_ptr<SiteLinks> links;
    if (simulated)
        links = std::make_unique<SiteConnections>(load.site);
    else
        links = std::make_unique<SyntheticLinks>(radars);
    SiteWindow window(load.site, links.get());
    if (simulated)
        window.recordRun(dir.filePath("site-run.db"));
    window.resize(kWindowSize);
    window.show();
    window.planView()->fitToSite();
    auto* paints = new PaintCounter(window.planView()->viewport());
    links->start();

    consoleBench::runEventsFor(5000); // settle
    const int paintsAtStart = paints->paints;
    const double cpuAtStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    const qint64 firstPartMs = std::min<qint64>(kFirstMinuteMs, qint64(minutes * 60000));
    consoleBench::runEventsFor(int(firstPartMs));
    const qint64 memoryAtFirstPart = consoleBench::residentKiB();
    const qint64 rest = qint64(minutes * 60000) - wall.elapsed();
    if (rest > 0)
        consoleBench::runEventsFor(int(rest));
    const double seconds = wall.elapsed() / 1000.0;
    std::printf("site view%s: %d radars x %d people x %d reports/s for %.1f min\n",
                simulated ? " against morvik-sim" : "", radars, kPeople, 1000 / kReportPeriodMs,
                seconds / 60);
    std::printf("share of one core: %.1f %%\n", 100 * (cpuSeconds() - cpuAtStart) / seconds);
    std::printf("resident memory: %lld KiB after %.1f min, %lld KiB at the end\n",
                static_cast<long long>(memoryAtFirstPart), firstPartMs / 60000.0,
                static_cast<long long>(consoleBench::residentKiB()));
    std::printf("plan painted %.1f times a second; its picture drawn %d times\n",
                (paints->paints - paintsAtStart) / seconds, window.planView()->planCacheBuilds());
    const SiteRadarList* list = window.radarList();
    for (int radar = 0; radar < radars; ++radar)
        std::printf("%s: %s reports/s, %s people\n",
                    qPrintable(list->text(radar, SiteRadarList::Name)),
                    qPrintable(list->text(radar, SiteRadarList::Rate)),
                    qPrintable(list->text(radar, SiteRadarList::People)));
    if (simulator) {
        simulator->terminate();
        simulator->waitForFinished();
    }
    return 0;
}
