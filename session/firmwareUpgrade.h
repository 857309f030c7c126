#pragma once

#include "UpgradeProgress.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QTimer;
class RadarSession;
class YmodemThread;
class morvik_Protocol;

// One firmware upgrade of the radar on the session's link, without any window. It tells the radar
// to stop its output and wait for an image (0188 00, 0188 EE); the radar's answer to the latter
// puts the link's protocol object into upgrade mode at once, so that nothing it sends behind the
// answer is lost. Once those commands have been answered or given up it runs the YMODEM sender on
// its thread (in upgrade mode, if the answer has not put it there), reporting its lines and
// progress. The upgrade ends completed after the radar's final ACK; the radar's first answer after
// that tells that it restarted with the new firmware. Otherwise - a refused upgrade command, a
// failed transfer, an interruption, a lost connection - any abort the radar may need leaves while
// the link is still in upgrade mode, upgrade mode ends and the radar is told to report again
// (0188 01), so that it is never left waiting for an image. When the session switches to another
// link, an upgrade on the previous one ends at once: that radar is out of reach. Lives on the
// thread of the session's scheduler.
class FirmwareUpgrade : public QObject {
    Q_OBJECT
public:
    enum class Ending {
        Completed,        // the radar acknowledged the end of the batch
        Refused,          // the radar answered the upgrade command with failure
        Unanswered,       // the radar answered neither the commands nor asked for the image
        NoAnswer,         // the radar fell silent during the transfer
        CancelledByRadar, // the radar cancelled the transfer (two CANs)
        TooManyNaks,      // the radar refused one block too often
        NoLink,           // no link was open to work on
        UnreadableFile,   // the image could not be read
        Interrupted,      // interrupt() was called
        LinkLost,         // the link's connection was lost, or the session switched links
    };
    Q_ENUM(Ending)

    FirmwareUpgrade(RadarSession& session, morvik_Protocol& protocol, int address,
                    QObject* parent = nullptr);
    ~FirmwareUpgrade() override;

    // Begins the upgrade with this image; once only.
    void start(const QString& imagePath);
    // Started and neither ending nor ended.
    bool isUnderWay() const { return stage == Stage::Preamble || stage == Stage::Transfer; }
    // The upgrade will not complete and waits for its abort to leave.
    bool isAborting() const { return stage == Stage::Aborting; }

public slots:
    // Winds the upgrade up as cancelled: a transfer under way is aborted.
    void interrupt();
    // The link's connection is gone: the upgrade fails at once, and the abort leaves as the
    // link's own recovery allows.
    void linkLost();

signals:
    // The radar accepted the upgrade command: it waits for the image.
    void upgradeCommandAccepted();
    // Upgrade mode is on and the sender waits for the radar to ask for the image.
    void handshakeStarted();
    // A line of the sender (its Chinese texts, as the upgrade dialog shows them).
    void line(const QString& text);
    // After each block queued or acknowledged: bytes acknowledged, the total, rate and time left.
    void progressed(const UpgradeProgress& progress);
    // The upgrade will not complete, for this reason; emitted once, at once, before any abort
    // has left and before `finished`.
    void failing(FirmwareUpgrade::Ending ending);
    // The upgrade is over; where it did not complete, the start of the radar's output has been
    // queued behind any abort. Emitted once.
    void finished(FirmwareUpgrade::Ending ending);
    // After a completed upgrade, the radar has answered again: it runs its new firmware.
    void newFirmwareRunning();

private:
    enum class Stage { Idle, Preamble, Transfer, Aborting, Done };

    void do_commandAnswered(const QByteArray& value, bool success);
    void do_commandGivenUp(const QByteArray& value);
    void do_startPoll();
    void do_abortWatch();
    void beginTransfer();
    void do_transferEnded();
    void do_transferFailed();
    void do_progress(qint64 acknowledgedBytes, qint64 sentBytes);
    void do_linkSwitched(morvik_Protocol* current);
    // Ends the upgrade for `reason` where it stands.
    void stopFor(Ending reason);
    // Stops the sender; how the upgrade is to end, or none when the exchange completed before the
    // stop (the upgrade has then ended completed).
    std::optional<Ending> stopSender(Ending reason);
    // The sender's failure, told in an ending.
    Ending failureOf(qint64 result) const;
    // Takes the radar's next answer for no end of an upgrade.
    void forgetAnnouncement();
    // Upgrade mode ends once what the sender left on the queue (an abort) has gone.
    void windUp(Ending ending);
    void leaveUpgradeMode();
    // Tells the radar to report again, and finishes.
    void releaseRadar(Ending ending);
    void finish(Ending ending);
    // Emits `failing` once.
    void tellFailure(Ending ending);

    RadarSession& session;
    QPointer<morvik_Protocol> protocol;
    const int address;
    QString imagePath;
    Stage stage = Stage::Idle;
    Ending pending = Ending::Interrupted; // how it ends once an abort has left
    bool radarAnswered = false;           // the radar answered a command of the preamble
    bool upgradeCommandSettled = false;   // 0188 EE answered or given up
    bool failureTold = false;             // `failing` has been emitted
    bool completed = false;
    std::unique_ptr<YmodemThread> sender;
    QTimer* startPoll;  // starts the transfer once the link's commands settled
    QTimer* abortWatch; // waits for the abort to leave
    QDeadlineTimer abortDeadline;
    UpgradeProgress progress;
    QElapsedTimer clock;
};
