#pragma once

#include "ctlCommand.h"
#include "fleetResult.h"
#include "siteFile.h"
#include "turnLink.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <vector>

class FleetContext;
class QTimer;
class RadarSession;
class UrlLink;

// The radars of a site that share one link: the link is opened once, and their commands take
// their turns on its one session, each with its radar's address. A turn ends once its command
// has finished and the session has sent what it still had queued for that radar (the start of
// its output), so that nothing of one radar's turn goes out with the next one's address.
class FleetLink : public QObject {
    Q_OBJECT
public:
    // One radar's command, parsed and ready.
    struct Turn {
        SiteRadar radar;
        std::unique_ptr<CtlCommand> command;
    };

    FleetLink(const LinkUrl& url, std::vector<Turn> turns, int timeoutSeconds,
              QObject* parent = nullptr);
    ~FleetLink() override;

    // Opens the link; `radarDone` follows for each radar, then `finished`.
    void start();
    // Ctrl-C or SIGTERM: the running command winds up, the radars after it are not begun.
    void interrupt();

signals:
    void radarDone(const FleetResult& result);
    void finished();

private:
    void beginTurn();
    void endTurn(int exitCode);
    void checkTurnSent();
    void nextTurn();
    // Every radar not done yet ends with `exitCode` and this reason.
    void endRemaining(int exitCode, const QString& reason);
    void report(const SiteRadar& radar, int exitCode, const QString& error,
                const QByteArrayList& lines);

    const int timeoutSeconds;
    std::vector<Turn> turns;
    size_t current = 0;
    bool turnRunning = false;
    bool interrupted = false;
    bool ended = false;
    UrlLink* link;
    TurnLink turnLink;
    RadarSession* session;
    std::unique_ptr<FleetContext> context;
    QTimer* sentPoll;
    QElapsedTimer turnClock;
    qint64 sentDeadlineMs = 0;
};
