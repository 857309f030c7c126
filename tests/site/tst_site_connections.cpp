// Every radar of a site connected at once, against simulated radars: a site simulator serving
// three radars with different poses, two of them on one link beside a third that is not there,
// and two plain simulators of which one is killed and started again.

#include "morvik_protocol.h"
#include "netTestSupport.h"
#include "simProcess.h"
#include "simSiteView.h"
#include "siteConnections.h"
#include "siteFile.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

using simSiteView::inView;
using simSiteView::kArea;
using simSiteView::radarEntry;
using simSiteView::tcpLink;

constexpr int kOnlineWithinMs = 30000;
// A radar goes offline within six seconds of its last report; a TCP client link notices a
// vanished peer on its own.
constexpr int kOfflineWithinMs = 10000;
constexpr int kAnswerWithinMs = 15000;
// Each radar's reports, ten a second, follow the walk on the radar's own clock: the other
// radar's reports nearest in time may be up to one report older or newer, and people walk at
// most 1.3 m/s.
constexpr qint64 kSameMomentMs = 60;
constexpr double kSamePointMetres = 0.25;

// What the site's radars have told, by radar index.
class SiteWatch : public QObject {
public:
    struct Report {
        qint64 arrivedMs = 0;
        QVector<QPointF> people; // the radar's coordinates
    };
    struct Answer {
        QByteArray value;
        bool success = false;
    };

    explicit SiteWatch(SiteConnections& links) {
        clock.start();
        connect(&links, &SiteLinks::onlineChanged, this,
                [this](int radar, bool online) { this->online[radar] = online; });
        connect(&links, &SiteLinks::targetsReported, this,
                [this](int radar, const TargetRecord& record) {
                    Report report{clock.elapsed(), {}};
                    for (const TargetRow& row : record.rows)
                        report.people.append(QPointF(row.x, row.y));
                    reports[radar].append(report);
                });
        connect(&links, &SiteLinks::shapeReported, this,
                [this](int radar, const AreaLineRecord& record) {
                    shapes[radar][record.number] = record;
                    shapesTold[radar].append(record);
                });
        connect(&links, &SiteLinks::commandAnswered, this,
                [this](int radar, const QByteArray& value, bool success) {
                    answers[radar].append({value, success});
                });
    }

    bool isOnline(int radar) const {
        const auto found = online.find(radar);
        return found != online.end() && found->second;
    }
    int reportsOf(int radar) const {
        const auto found = reports.find(radar);
        return found == reports.end() ? 0 : found->second.size();
    }

    QElapsedTimer clock;
    std::map<int, bool> online;
    std::map<int, QVector<Report>> reports;
    std::map<int, std::map<int, AreaLineRecord>> shapes; // the latest of each number
    std::map<int, QVector<AreaLineRecord>> shapesTold;
    std::map<int, QVector<Answer>> answers;
};

// How far the nearest person of another radar's reports of about the same moment is from a
// site point; none without such a report.
std::optional<double> nearestSeen(const QVector<SiteWatch::Report>& reports, const SitePose& pose,
                                  qint64 arrivedMs, const QPointF& place) {
    std::optional<double> nearest;
    for (const SiteWatch::Report& seen : reports) {
        if (std::abs(seen.arrivedMs - arrivedMs) >= kSameMomentMs)
            continue;
        for (const QPointF& theirs : seen.people) {
            const QPointF gap = pose.toSite(theirs) - place;
            nearest = std::min(nearest.value_or(1e9), std::hypot(gap.x(), gap.y()));
        }
    }
    return nearest;
}

} // namespace

class tst_site_connections : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRadarReportsInItsOwnCoordinates();
    void radarsOnOneLinkAreReadAndCommandedByTheirOwnAddress();
    void aDeadLinkLeavesTheOthersAndComesBack();

private:
    Site writeSite(const QString& name, const QJsonArray& radars);

    QTemporaryDir folder;
    QString siteFile;
    // A looks along the site's x from (0, 5); B, mirrored, up its y from (5, 0); C back along x
    // from (10, 5): all three see the region around (5, 5). B and C share one link.
    const SitePose poses[3] = {{0, 5, 0, false}, {5, 0, 90, true}, {10, 5, 180, false}};
    std::unique_ptr<SimProcess> simulator;
    std::unique_ptr<SiteConnections> links;
    std::unique_ptr<SiteWatch> watch;
};

Site tst_site_connections::writeSite(const QString& name, const QJsonArray& radars) {
    const QJsonObject site{
        {"format", "morvik-site"}, {"version", 1}, {"name", name}, {"radars", radars}};
    siteFile = folder.filePath(name + ".json");
    QFile file(siteFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(site).toJson()) < 0)
        return Site();
    file.close();
    const SiteLoad load = loadSiteFile(siteFile);
    if (!load.error.isEmpty())
        qWarning("%s", qPrintable(load.error));
    return load.site;
}

void tst_site_connections::initTestCase() {
    QVERIFY(folder.isValid());
    const QString linkA = tcpLink(unusedTcpPort());
    QString linkB;
    do
        linkB = tcpLink(unusedTcpPort());
    while (linkB == linkA);
    const QJsonArray served{radarEntry("a", linkA, 1, poses[0]),
                            radarEntry("b", linkB, 2, poses[1]),
                            radarEntry("c", linkB, 3, poses[2])};
    // D, on B's and C's link, is not there.
    QJsonArray withSilent = served;
    withSilent.append(radarEntry("d", linkB, 4, poses[2]));
    const Site site = writeSite("four", withSilent);
    QCOMPARE(site.radars.size(), 4);
    QCOMPARE(writeSite("three", served).radars.size(), 3);
    simulator = std::make_unique<SimProcess>();
    QVERIFY(simulator->start({"--site", siteFile, "--people", "16"}));
    links = std::make_unique<SiteConnections>(site);
    watch = std::make_unique<SiteWatch>(*links);
    links->start();
    for (int radar = 0; radar < 3; ++radar)
        QTRY_VERIFY_WITH_TIMEOUT(watch->isOnline(radar) && links->isOnline(radar), kOnlineWithinMs);
}

void tst_site_connections::cleanupTestCase() {
    watch.reset();
    links.reset();
    simulator.reset();
}

void tst_site_connections::everyRadarReportsInItsOwnCoordinates() {
    // Areas are read when a radar comes online: each radar's own area 0, from its own address.
    for (int radar = 0; radar < 3; ++radar) {
        QTRY_VERIFY_WITH_TIMEOUT(watch->shapes[radar].count(0) == 1, kOnlineWithinMs);
        const AreaLineRecord& area = watch->shapes[radar][0];
        QCOMPARE(int(area.type), 2);
        QCOMPARE(int(area.address), radar + 1);
        for (int corner = 0; corner < 4; ++corner)
            QCOMPARE(area.points.at(size_t(corner)), kArea.at(corner));
        // An area that is there is never told as none.
        for (const AreaLineRecord& told : watch->shapesTold[radar])
            QVERIFY(told.number != 0 || told.type == 2);
    }
    for (int radar = 0; radar < 3; ++radar)
        QTRY_VERIFY_WITH_TIMEOUT(watch->reportsOf(radar) > 30, kOnlineWithinMs);

    // Each radar's people lie in its own view; one person seen by two radars at one moment is
    // one site point, which only holds when each radar's records are told as its own.
    int matched = 0;
    for (int radar = 0; radar < 3; ++radar) {
        for (const SiteWatch::Report& report : watch->reports[radar]) {
            for (const QPointF& person : report.people) {
                QVERIFY(inView(person, -0.01));
                const QPointF place = poses[radar].toSite(person);
                for (int other = 0; other < 3; ++other) {
                    if (other == radar || !inView(poses[other].toRadar(place), 0.2))
                        continue;
                    const auto nearest =
                        nearestSeen(watch->reports[other], poses[other], report.arrivedMs, place);
                    if (!nearest)
                        continue;
                    QVERIFY2(*nearest < kSamePointMetres,
                             qPrintable(QStringLiteral("radar %1's (%2, %3) is %4 m from radar "
                                                       "%5's nearest")
                                            .arg(radar)
                                            .arg(place.x())
                                            .arg(place.y())
                                            .arg(*nearest)
                                            .arg(other)));
                    ++matched;
                }
            }
        }
    }
    QVERIFY2(matched >= 20, qPrintable(QString::number(matched)));
}

void tst_site_connections::radarsOnOneLinkAreReadAndCommandedByTheirOwnAddress() {
    // B and C were read and told to report each with its own address, and nothing on their link
    // went to an address that is not there but silent D's. D holds up neither.
    for (int radar = 1; radar < 3; ++radar)
        QTRY_VERIFY_WITH_TIMEOUT(watch->shapes[radar].count(5) == 1, kOnlineWithinMs);
    for (const QString& address : {QStringLiteral("2"), QStringLiteral("3")}) {
        for (const QString& command :
             {QStringLiteral("0B00"), QStringLiteral("3001 05"), QStringLiteral("0188 01")})
            QVERIFY2(simulator->logLinesWith("radar " + address + " <- " + command) > 0,
                     qPrintable(address + ": " + command));
    }
    // C's area 4 written: C answers, and the area as C reads it back is C's.
    const QVector<QPoint> decimetres{{-10, 20}, {10, 20}, {10, 40}, {-10, 40}};
    QVERIFY(links->queue(2, morvik_Protocol::frame_setArea(3, 2, 4, decimetres)));
    const QByteArray written = QByteArray::fromHex("310104");
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(watch->answers[2].cbegin(), watch->answers[2].cend(),
                                         [&](const SiteWatch::Answer& answer) {
                                             return answer.value == written && answer.success;
                                         }),
                             kAnswerWithinMs);
    QTRY_VERIFY_WITH_TIMEOUT(watch->shapes[2][4].type == 2, kAnswerWithinMs);
    const AreaLineRecord& area = watch->shapes[2][4];
    for (int corner = 0; corner < 4; ++corner)
        QCOMPARE(area.points.at(size_t(corner)), QPointF(decimetres.at(corner)) / 10);
    // B holds no area 4, as read at connect.
    QCOMPARE(watch->shapes[1].count(4), size_t(1));
    QCOMPARE(int(watch->shapes[1][4].type), 0);
    QVERIFY(simulator->logLinesWith("radar 3 <- 3101 04") > 0);
    QCOMPARE(simulator->logLinesWith("radar 2 <- 3101"), 0);
    QVERIFY(simulator->logLinesWith("radar 4 <- 0188 01") > 0);
    QCOMPARE(simulator->logLinesWith("no such radar"), simulator->logLinesWith("radar 4 <- "));
    QVERIFY(!watch->isOnline(3) && !links->isOnline(3));
}

void tst_site_connections::aDeadLinkLeavesTheOthersAndComesBack() {
    SimProcess leaving;
    SimProcess staying;
    QVERIFY(leaving.start({"--tcp-listen", loopbackText(0)}));
    QVERIFY(staying.start({"--tcp-listen", loopbackText(0)}));
    const quint16 leavingPort = leaving.port();
    const SitePose pose{0, 0, 90, false};
    const Site site = writeSite("two", {radarEntry("leaving", tcpLink(leavingPort), 1, pose),
                                        radarEntry("staying", tcpLink(staying.port()), 1, pose)});
    QCOMPARE(site.radars.size(), 2);
    SiteConnections twoLinks(site);
    SiteWatch told(twoLinks);
    QVector<QPair<int, bool>> changes;
    connect(&twoLinks, &SiteLinks::onlineChanged, this, [&changes](int radar, bool online) {
        changes.append({radar, online});
    });
    twoLinks.start();
    QTRY_VERIFY_WITH_TIMEOUT(told.isOnline(0) && told.isOnline(1), kOnlineWithinMs);

    QVERIFY(leaving.kill());
    QTRY_VERIFY_WITH_TIMEOUT(!told.isOnline(0), kOfflineWithinMs);
    QVERIFY(!twoLinks.isOnline(0));
    const int reportsThen = told.reportsOf(1);
    QTRY_VERIFY_WITH_TIMEOUT(told.reportsOf(1) > reportsThen + 20, kOfflineWithinMs);

    SimProcess back;
    QVERIFY(back.start({"--tcp-listen", loopbackText(leavingPort)}));
    QTRY_VERIFY_WITH_TIMEOUT(told.isOnline(0), kOnlineWithinMs);
    QVERIFY(!changes.contains({1, false}));
}

QTEST_GUILESS_MAIN(tst_site_connections)
#include "tst_site_connections.moc"
