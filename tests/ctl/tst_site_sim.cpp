// morvik-sim serving a site: two radars with different poses on their own links, one turned a
// quarter and one mirrored, both looking at one region of the site. morvik-ctl watch reads each;
// their targets, placed in the site with the poses, must agree on where each person is.

#include "ctlRun.h"
#include "netTestSupport.h"
#include "simProcess.h"
#include "simSiteView.h"
#include "sitePose.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

using simSiteView::inView;
using simSiteView::kArea;

// Bounds each wait for a process, whether it should end by itself, end when told to or print
// something.
constexpr int kProcessTimeoutMs = 30000;
// Sightings by the two radars count as one person when they lie closer together than this in the
// site. Moments up to 40 ms apart are compared, so a walking person may have moved a little in
// between.
constexpr double kSamePointMetres = 0.05;
// watch writes metres to the millimetre.
constexpr double kRounding = 0.002;
// Reports of one moment reach the two watches within a few milliseconds; the next ones come
// 100 ms later.
constexpr qint64 kSameMomentMs = 40;

// The radars' own line 1, as the simulator starts them.
constexpr double kLineY = 7.0;
// The line runs from x = -5 to x = 5 at y = 7.
constexpr double kLineHalfX = 5.0;
// Between y = 6.75 and y = 7.25 a person is on neither side of the line.
constexpr double kLineHalfWidth = 0.25;

struct Target {
    int id = 0;
    QPointF position; // the radar's coordinates
};

// One targets record, or a statistics record with the counts of area 0 and line 1.
struct Record {
    // Tells the two kinds apart: people is filled for a targets record, the two counts for a
    // statistics record, and the other members keep their defaults.
    bool targets = false;
    qint64 timeMs = 0;
    QVector<Target> people;
    int areaCount = 0;
    int lineCrossings = 0; // both ways
};

// Turns the output of one watch into records in the order they were written, which the pairing of
// statistics with targets relies on. Blank lines, text that is no JSON and other record types have
// no matching type and are skipped.
QVector<Record> readRecords(const QByteArray& out) {
    QVector<Record> records;
    for (const QByteArray& line : out.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const QString type = object.value("type").toString();
        if (type != QLatin1String("targets") && type != QLatin1String("statistics"))
            continue;
        Record record;
        record.targets = type == QLatin1String("targets");
        // Milliseconds since the epoch can be subtracted directly, which is how the records of the
        // two watches are matched.
        record.timeMs = QDateTime::fromString(object.value("time").toString(), Qt::ISODateWithMs)
                            .toMSecsSinceEpoch();
        for (const QJsonValue& value : object.value("rows").toArray()) {
            const QJsonObject row = value.toObject();
            // One area count and one line count are kept per record; a further row of the same
            // kind would replace the first.
            if (record.targets && row.contains("id"))
                record.people.append({row.value("id").toInt(), QPointF(row.value("x").toDouble(),
                                                                       row.value("y").toDouble())});
            else if (row.value("kind").toString() == QLatin1String("area"))
                record.areaCount = row.value("count").toInt();
            else if (row.value("kind").toString() == QLatin1String("line"))
                record.lineCrossings = row.value("ccw").toInt() + row.value("cw").toInt();
        }
        records.append(record);
    }
    return records;
}

double distance(const QPointF& a, const QPointF& b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Crossings of line 1 seen in a radar's target records: a person takes a side once more than
// half the line's width away from it, and a change of side through the segment is a crossing.
class CrossingWatch {
public:
    void see(const QVector<Target>& people) {
        // Built anew for each report rather than updated, so that only people in this report are
        // carried over.
        QHash<int, QPointF> sides;
        for (const Target& person : people) {
            const QPointF where = person.position;
            // Inside the band the earlier side is kept with its position. Someone at y = 6.5, 6.9,
            // 7.1 and 7.4 crosses once, at 7.4; someone who turns back at 7.1 and returns to 6.6
            // does not cross. A person first seen inside the band has no side yet.
            if (std::abs(where.y() - kLineY) <= kLineHalfWidth) {
                if (last_.contains(person.id))
                    sides.insert(person.id, last_.value(person.id));
                continue;
            }
            const auto known = last_.constFind(person.id);
            // Interpolates where the path met the line. From (1, 6.5) to (3, 7.5) the share is 0.5
            // and x is 2, a crossing; from (5, 6.5) to (7, 7.5) x is 6, past the end of the line,
            // and nothing is counted. The two y values lie on different sides, so the divisor is
            // never 0.
            if (known != last_.constEnd() && (known->y() > kLineY) != (where.y() > kLineY)) {
                const double share = (kLineY - known->y()) / (where.y() - known->y());
                const double x = known->x() + share * (where.x() - known->x());
                crossings += std::abs(x) <= kLineHalfX ? 1 : 0;
            }
            sides.insert(person.id, where);
        }
        last_ = sides; // whoever is gone is forgotten
    }
    int crossings = 0;

private:
    // For each identifier, the last position outside the band, which may be several reports old.
    QHash<int, QPointF> last_;
};

} // namespace

// The two watches run once, in initTestCase, and three tests only read the records they left. The
// tests of links and refusals start simulators of their own and share just the folder.
class tst_site_sim : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onePersonIsOneSitePoint();
    void eachRadarSeesItsViewOnly();
    void eachRadarCountsOnItsOwnAreaAndLine();
    void servesEachLinkAsTheConsoleOpensIt();
    void refusesWhatItCannotServe_data();
    void refusesWhatItCannotServe();

private:
    QString writeSite(const QString& name, const QJsonArray& radars);

    // Holds the site files and the serial device, and is removed with its content on destruction.
    // It is declared before the simulator, so it is destroyed after it.
    QTemporaryDir folder;
    std::unique_ptr<SimProcess> simulator;
    // A looks along the site's x from (0, 5); B, mirrored, up its y from (5, 0): both see the
    // region around (5, 5).
    const SitePose poseA{0, 5, 0, false};
    const SitePose poseB{5, 0, 90, true};
    QVector<Record> recordsA;
    QVector<Record> recordsB;
};

void tst_site_sim::initTestCase() {
    qRegisterMetaType<QProcess::ExitStatus>();
    QVERIFY(folder.isValid());
    const QString linkA = simSiteView::tcpLink(unusedTcpPort());
    QString linkB;
    // Nothing holds the first port once it has been named, so the second call may return the same
    // one; the loop asks again until the links differ.
    do
        linkB = simSiteView::tcpLink(unusedTcpPort());
    while (linkB == linkA);
    // Both radars get address 1. That is no clash, because each is alone on its link.
    const auto radar = [](const char* name, const QString& link, const SitePose& pose) {
        return QJsonObject{{"name", name},
                           {"link", link},
                           {"address", 1},
                           {"pose", QJsonObject{{"x", pose.x},
                                                {"y", pose.y},
                                                {"heading_deg", pose.headingDeg},
                                                {"mirror", pose.mirror}}}};
    };
    const QJsonObject site{
        {"format", "morvik-site"},
        {"version", 1},
        {"name", "two views"},
        {"radars", QJsonArray{radar("across", linkA, poseA), radar("mirrored", linkB, poseB)}}};
    QFile file(folder.filePath("site.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(site).toJson());
    // Closing writes out what is still buffered, so the simulator reads a complete file.
    file.close();

    simulator = std::make_unique<SimProcess>();
    QVERIFY(simulator->start({"--site", file.fileName(), "--people", "16"}));
    const QStringList watch{"watch", "--seconds", "6", "--format", "jsonl"};
    // Both watches are started before either is waited for. Run one after the other, they would
    // share no moments and there would be nothing to compare.
    QProcess* watchA = startCtl(QStringList{"--connect", linkA} + watch, this);
    QProcess* watchB = startCtl(QStringList{"--connect", linkB} + watch, this);
    const CtlRun runA = finishCtl(watchA);
    const CtlRun runB = finishCtl(watchB);
    QVERIFY2(runA.exitCode == 0, qPrintable(failureText(runA)));
    QVERIFY2(runB.exitCode == 0, qPrintable(failureText(runB)));
    recordsA = readRecords(runA.out);
    recordsB = readRecords(runB.out);
    // At a report every 100 ms, six seconds give about 60 targets records; more than 30 shows that
    // both watches really ran.
    QVERIFY(recordsA.size() > 30 && recordsB.size() > 30);
}

// Writes a site file and returns its path, or an empty string when that fails. The name serves as
// file name and as the site's own name, and a second call with the same name replaces the file.
// The file is closed on return, so the path can be handed on at once.
QString tst_site_sim::writeSite(const QString& name, const QJsonArray& radars) {
    const QJsonObject site{
        {"format", "morvik-site"}, {"version", 1}, {"name", name}, {"radars", radars}};
    QFile file(folder.filePath(name + ".json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(site).toJson()) < 0)
        return QString();
    return file.fileName();
}

// Stops the simulator explicitly, before the test object and its folder are destroyed.
void tst_site_sim::cleanupTestCase() {
    simulator.reset();
}

// Places each person A sees in the site and looks for the nearest one B sees at the same moment.
// People are matched by place, not by identifier.
void tst_site_sim::onePersonIsOneSitePoint() {
    int matched = 0;
    for (const Record& a : recordsA) {
        if (!a.targets)
            continue;
        const Record* sameMoment = nullptr;
        // Reports come 100 ms apart and the window reaches 40 ms either way, so at most one record
        // of B fits.
        for (const Record& b : recordsB) {
            if (b.targets && std::abs(b.timeMs - a.timeMs) < kSameMomentMs)
                sameMoment = &b;
        }
        if (!sameMoment)
            continue;
        for (const Target& seenByA : a.people) {
            const QPointF site = poseA.toSite(seenByA.position);
            // Only somebody well within B's view as well must be B's too.
            if (!inView(poseB.toRadar(site), 0.2))
                continue;
            // Starts far away, so a record of B without people fails the check instead of passing
            // it.
            double nearest = 1e9;
            for (const Target& seenByB : sameMoment->people)
                nearest = std::min(nearest, distance(poseB.toSite(seenByB.position), site));
            QVERIFY2(nearest < kSamePointMetres,
                     qPrintable(QStringLiteral("A's (%1, %2) at %3 is %4 m from B's nearest")
                                    .arg(site.x())
                                    .arg(site.y())
                                    .arg(a.timeMs)
                                    .arg(nearest)));
            // Without this count the test would pass when no moment or no person was ever
            // compared.
            ++matched;
        }
    }
    QVERIFY2(matched >= 20, qPrintable(QString::number(matched)));
}

void tst_site_sim::eachRadarSeesItsViewOnly() {
    int outsideB = 0;
    for (const Record& a : recordsA) {
        for (const Target& seenByA : a.people) {
            // The negative margin widens the view by 2 mm, since rounding the coordinates may put
            // someone at the very edge just outside. Statistics records hold no people and drop
            // out by themselves.
            QVERIFY(inView(seenByA.position, -kRounding));
            // Counts only people more than 0.2 m outside B's view, so nobody near the edge is
            // taken as proof.
            outsideB += inView(poseB.toRadar(poseA.toSite(seenByA.position)), -0.2) ? 0 : 1;
        }
    }
    for (const Record& b : recordsB) {
        for (const Target& seenByB : b.people)
            QVERIFY(inView(seenByB.position, -kRounding));
    }
    // People walk where A sees them and B does not: B leaves them out.
    QVERIFY2(outsideB >= 10, qPrintable(QString::number(outsideB)));
}

void tst_site_sim::eachRadarCountsOnItsOwnAreaAndLine() {
    for (const QVector<Record>* records : {&recordsA, &recordsB}) {
        // A statistics record follows the targets record of the same moment.
        const Record* lastTargets = nullptr;
        CrossingWatch crossings;
        // Empty until the first statistics record that can be compared. An optional keeps "none
        // yet" apart from a true count of 0.
        std::optional<int> firstCount;
        int firstCrossings = 0;
        int countedSince = 0;
        int seenSince = 0;
        for (const Record& record : *records) {
            if (record.targets) {
                crossings.see(record.people);
                // The pointer stays valid because the records are not changed while the loop runs.
                lastTargets = &record;
                continue;
            }
            // Statistics that arrive before any targets have nothing to be compared with.
            if (!lastTargets)
                continue;
            int inside = 0;
            for (const Target& person : lastTargets->people)
                inside += kArea.containsPoint(person.position, Qt::OddEvenFill) ? 1 : 0;
            // The area count is that of the moment, so it must equal the number of people inside
            // in the targets record just before.
            QCOMPARE(record.areaCount, inside);
            // The radar's line counter may have started before the watch did, so only the increase
            // since the first comparison counts. If it shows 7 when 0 crossings were seen, and 9
            // when 2 were, both sides have grown by 2.
            if (!firstCount) {
                firstCount = record.lineCrossings;
                firstCrossings = crossings.crossings;
            }
            countedSince = record.lineCrossings - *firstCount;
            seenSince = crossings.crossings - firstCrossings;
        }
        // Without any statistics record both increases would be 0 and the comparison below would
        // pass on nothing.
        QVERIFY(firstCount.has_value());
        QCOMPARE(countedSince, seenSince);
    }
}

void tst_site_sim::servesEachLinkAsTheConsoleOpensIt() {
    // The console opens a serial device (the simulator makes a pseudo-terminal there, one for
    // both radars on it) and binds a UDP port (the simulator reports to it).
    const QString device = folder.filePath("ttyRS485");
    // The same number goes into the link and into the output that is expected for it.
    const quint16 udpPort = unusedUdpPort();
    // No "mirror" is given here, so the simulator must accept a pose without it.
    const QJsonObject pose{{"x", 0}, {"y", 0}, {"heading_deg", 90}};
    const QString site = writeSite(
        "links",
        {QJsonObject{
             {"name", "bus-1"}, {"link", "serial:" + device}, {"address", 1}, {"pose", pose}},
         QJsonObject{
             {"name", "bus-2"}, {"link", "serial:" + device}, {"address", 2}, {"pose", pose}},
         QJsonObject{{"name", "air"},
                     {"link", QStringLiteral("udp://127.0.0.1:%1").arg(udpPort)},
                     {"address", 7},
                     {"pose", pose}}});
    QProcess process;
    process.start(QStringLiteral(MORVIK_SIM_EXECUTABLE), {"--site", site});
    QByteArray out;
    // Reads until the closing summary, which is expected after the lines for the links. A timeout
    // or an early exit ends the loop too, and the checks below then show what was printed.
    while (!out.contains("site links:") && process.waitForReadyRead(kProcessTimeoutMs))
        out += process.readAllStandardOutput();
    // The simulator serves until it is told to stop, so it is ended once its start-up lines are
    // in.
    process.terminate();
    QVERIFY(process.waitForFinished(kProcessTimeoutMs));
    const QList<QByteArray> lines = out.split('\n');
    QVERIFY2(lines.size() >= 3, out.constData());
    // The two radars that name the same device must share one line, which shows that it was opened
    // once for both.
    QVERIFY2(lines.at(0).contains("linked as " + device.toUtf8() + "; radars 1, 2 (bus-1, bus-2)"),
             out.constData());
    QVERIFY2(lines.at(1).contains(
                 QStringLiteral("reporting to 127.0.0.1:%1; radar 7 (air)").arg(udpPort).toUtf8()),
             out.constData());
    // No --people was given, so the six are the simulator's default.
    QVERIFY2(lines.at(2).contains("site links: 6 people in the room"), out.constData());
}

void tst_site_sim::refusesWhatItCannotServe_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");
    QTest::newRow("a radar on another host")
        << "tcp://192.168.1.21:4080" << QStringList()
        << "radars[0].link: \"192.168.1.21\" is not a loopback address";
    // The link itself is fine; what is refused is a second place to listen beside the links of the
    // site.
    QTest::newRow("a link beside the site's")
        << "tcp://127.0.0.1:4080" << QStringList{"--tcp-listen", "127.0.0.1:0"}
        << "leave out --tcp-listen";
    // 181 is the first whole number past the limit, so the bound itself is tested.
    QTest::newRow("a view wider than a half-plane")
        << "tcp://127.0.0.1:4080" << QStringList{"--view-angle", "181"}
        << "--view-angle takes a number from 1 to 180";
}

void tst_site_sim::refusesWhatItCannotServe() {
    QFETCH(QString, link);
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    const QString site = writeSite(
        "refused", {QJsonObject{{"name", "one"},
                                {"link", link},
                                {"address", 1},
                                {"pose", QJsonObject{{"x", 0}, {"y", 0}, {"heading_deg", 90}}}}});
    QProcess process;
    process.start(QStringLiteral(MORVIK_SIM_EXECUTABLE), QStringList{"--site", site} + options);
    // A refusal has to end the process by itself. A simulator that began to serve instead would
    // run into the timeout here.
    QVERIFY(process.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(process.exitCode(), 2);
    const QString said = QString::fromUtf8(process.readAllStandardError());
    // Looks for the expected text anywhere in the output, so the wording around it is free to
    // change.
    QVERIFY2(said.contains(error), qPrintable(said));
}

QTEST_GUILESS_MAIN(tst_site_sim)
#include "tst_site_sim.moc"
