#pragma once

#include "linkUrl.h"
#include "morvik_records.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>

struct RadarConfig;
class RadarSession;
class QTimer;
class TurnLink;
class UrlLink;

// One link of a site with the radars it reaches: opened, and opened again after a failure or a
// silence, on its own, so that a dead link never holds up the others. A radar is online while it
// reports, and no longer within a few seconds of its last report or at once when its link fails;
// when it comes online its configuration (version, areas and lines, ...) is read. The radars of
// one link take turns on its one session: a turn sends one radar's frames and ends once the
// session has sent everything of it, so that nothing of one radar's turn goes out with the next
// one's address. Radars are named by their index in the site.
class SiteLink : public QObject {
    Q_OBJECT
public:
    // A radar of the link: its index in the site and its address on the link.
    struct Member {
        int radar = 0;
        int address = 1;
    };

    SiteLink(const LinkUrl& url, const QString& urlText, const QVector<Member>& members,
             int openTimeoutMs, QObject* parent = nullptr);
    ~SiteLink() override;

    void start();
    // Queues a frame of a radar of this link for its turn; false while the link is not open.
    bool queue(int radar, const QByteArray& frame);
    bool isOnline(int radar) const;

signals:
    void onlineChanged(int radar, bool online);
    // The rows of each target frame once (each with its report's stream number); a report of
    // nobody as a record without rows.
    void targetsReported(int radar, const TargetRecord& record);
    // The rows of each statistics frame once.
    void statisticsReported(int radar, const StaticsRecord& record);
    void heartbeatReported(int radar, const BreathRecord& record);
    void shapeReported(int radar, const AreaLineRecord& record);
    // What the radar holds, read when it came online.
    void radarRead(int radar, const RadarConfig& config);
    void commandAnswered(int radar, const QByteArray& value, bool success);
    void commandGivenUp(int radar, const QByteArray& value);
    void logged(const QString& line);

private:
    struct Radar {
        Member member;
        bool online = false;
        QElapsedTimer sinceReport; // invalid before the first report
    };
    // A frame waiting for its radar's turn, or (no frame) the reading of the radar.
    struct Pending {
        int slot = 0; // into radars
        QByteArray frame;
        bool fromClient = false; // queued through queue(): its answers are told
    };
    struct Turn {
        int slot = -1;
        bool fromClient = false;
        bool reading = false;
    };

    void open();
    void tearDown();
    void connectDecoder();
    void connectScheduler();
    void failed(const QString& reason);
    void onOpened();
    void startOutput();
    void check();
    Radar* radarAt(quint16 address);
    int slotOf(int radar) const;
    void heard(Radar& radar);
    void setOnline(Radar& radar, bool online);

    void enqueue(const Pending& pending);
    bool isWaiting(int slot, const QByteArray& frame) const;
    void beginNextTurn();
    void checkTurnEnded();
    void readRadar(int slot);
    void takeAnswer(const QByteArray& value, bool success);
    void tellNoShapeUnlessReported(int slot, quint8 number);

    const LinkUrl url;
    const QString urlText;
    const int openTimeoutMs;
    QVector<Radar> radars;
    UrlLink* link = nullptr;
    std::unique_ptr<TurnLink> turnLink;
    RadarSession* session = nullptr;
    bool open_ = false;
    int reopenDelayMs;
    QTimer* reopenTimer;
    QTimer* checkTimer;
    QTimer* turnPoll;
    QElapsedTimer sinceOpened;
    int checks = 0;
    QQueue<Pending> pending;
    std::optional<Turn> turn;
    QElapsedTimer turnClock;
    // The radar (slot) and number of the last area or line reported: a read answered without
    // one found the number empty, which the decoder tells nothing of.
    std::optional<std::pair<int, int>> lastShape;
};
