#pragma once

#include "frame_scanner.h"
#include "morvik_link.h"
#include "thread_safe_queue.h"

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>

#include <optional>
#include <utility>

// One per link object: builds the frames sent to the radar, holds the queue of frames waiting
// to be sent and turns the link's byte stream into CRC-valid frames (or, during a firmware
// upgrade, into YMODEM control bytes).
//
// Every builder takes the radar address first and returns one whole frame. A value that does
// not fit its field builds no frame: the result is then empty.
class morvik_Protocol : public QObject {
    Q_OBJECT
public:
    explicit morvik_Protocol(QObject* parent = nullptr);

    // --- sending half -------------------------------------------------------------------
    static QByteArray frame_StopOutput(int address);
    static QByteArray frame_startOutput(int address);
    static QByteArray frame_RetoreOrUpGrade(int address);
    static QByteArray frame_saveFac(int address);
    static QByteArray frame_RetoreRadar(int address);
    static QByteArray frame_RetoreWifi(int address);
    static QByteArray frame_RetoreInitFac(int address);
    static QByteArray frame_RetoreRf(int address);
    // type is "tar" (target report period) or "sta" (statistics report period)
    static QByteArray frame_getTime(int address, const QString& type);
    static QByteArray frame_setTime(int address, const QString& type, int time);
    static QByteArray frame_getSensitivity(int address);
    static QByteArray frame_setSensitivity(int address, int num);
    static QByteArray frame_area(int address, int area_num);
    // points in decimetres: two for a line (type 1) or none (type 0), four for an area (type 2)
    static QByteArray frame_setArea(int address, int type, int area_num,
                                    const QVector<QPoint>& points);
    static QByteArray frame_SetAreaClear(int address, int num);
    static QByteArray frame_SetAllClear(int address);
    static QByteArray frame_getVersion(int address);
    static QByteArray frame_getLineWidth(int address, int areaNum);
    static QByteArray frame_setLineWidth(int address, int areaNum, int width);
    // command: the two command bytes in wire order
    static QByteArray frame_ReaedFactor(int address, const QByteArray& command);
    static QByteArray frame_set16BitFactor(int address, const QByteArray& command, int value);
    static QByteArray frame_setFloatFactor(int address, const QByteArray& command, float value);
    static QByteArray frame_SetRfFactor(int address, const QByteArray& command,
                                        const QVector<float>& dataLis);

    // A burst of commands as it is sent: the radar's output is stopped first, so that its reports
    // do not crowd the answers (the scheduler starts it again once the queue has run dry).
    static QList<QByteArray> afterStopOutput(int address, const QList<QByteArray>& frames);

    // The queue of frames waiting to be sent (and of YMODEM packets during an upgrade): frames
    // join it in this order and leave it one at a time, oldest first.
    void queue(const QByteArray& frame) { frame_buf.put(frame); }
    void queue(const QList<QByteArray>& frames);
    std::optional<QByteArray> takeQueued() { return frame_buf.tryGet(); }
    bool hasQueued() const { return !frame_buf.isEmpty(); }
    void dropQueued() { frame_buf.clear(); }

    // What the upgrade sender works with from its own thread: the radar's YMODEM control bytes,
    // and the queue its packets leave on.
    struct UpgradeQueues {
        ThreadSafeQueue<char>& controlBytes;
        ThreadSafeQueue<QByteArray>& packets;
    };
    UpgradeQueues upgradeQueues() { return {rcvBuf, frame_buf}; }

    // Queues the reads of areas and lines 0 to 5, in that order.
    void getAreaOrLine(int address);

    // Report-time code of a value 0..1000 in the unit "ms", "s", "min", "hour" or "day".
    static std::optional<quint16> reportTimeCode(int value, const QString& unit);
    // Period of a report-time code in milliseconds; none above 5000.
    static std::optional<qint64> reportTimePeriodMs(quint16 code);
    // A chart coordinate in metres as sent on the wire: decimetres truncated toward zero.
    static int metresToDecimetres(double metres);

    // --- receiving half -----------------------------------------------------------------
    // What a frame of this command code says about the command it answers: success, failure,
    // or none for the reports, which answer no command.
    static std::optional<bool> answerOutcome(quint16 code);
    void setLink(MorvikLink* link) { com = link; }
    // CRC failures and resynchronisations so far; read on the thread that runs on_ready.
    const StreamHealth& streamHealth() const { return scanner.health(); }

    // The most recent CRC-valid frame, until the raw display takes it (empty then). Replacing
    // it stands in for a received frame.
    const QByteArray& frameToShow() const { return rawDataForShow; }
    QByteArray takeFrameToShow() { return std::exchange(rawDataForShow, QByteArray()); }
    void replaceFrameToShow(const QByteArray& frame) { rawDataForShow = frame; }

    // Upgrade mode: received bytes go to the upgrade filter instead of the frame parser.
    bool inUpgradeMode() const { return upgradeOrNot; }
    // The radar has announced an upgrade ("CCC") whose end has not been reported yet; forgetting
    // it makes the radar's next answer no end of an upgrade, and keeps the frames it sent during
    // the upgrade from being told when upgrade mode ends.
    bool upgradeEndPending() const { return endFlag; }
    void forgetUpgradeEnd() { endFlag = startUpgrade = false; }

    // An upgrade is wanted on this link, until upgrade mode is switched off: once the command
    // that asks the radar to wait for an image has gone out (upgradeCommandSent, told by the
    // scheduler), the radar's success answer to it switches upgrade mode on at once, so that the
    // "CCC" and the requests it sends right behind that answer reach the upgrade filter.
    void expectUpgrade() { upgradeExpected = true; }
    void upgradeCommandSent() { upgradeAnswerAwaited = upgradeExpected; }

public slots:
    // Takes at most 16 KiB of what the link holds; the rest in later passes, each after the
    // event loop has run.
    void on_ready();
    // Switching on empties rcvBuf: only what the radar sends from then on counts. Switching off
    // emits the frames the radar sent after its announcement, unless the upgrade was wound up
    // (startUpgrade cleared): a radar that restarts with the new firmware announces it at once,
    // maybe before the transfer's end has been seen here.
    void setUpgradeFlag(bool on);
    // Drops the frame being assembled and any progress of the "CCC" announcement.
    void reset_all();

signals:
    void frame_get(QByteArray frame);

private:
    void receivePass();
    void scheduleNextPass();
    void parseFrames();
    // Parses up to and including the radar's answer to the upgrade command; true when that
    // answer switched upgrade mode on (the rest of rawdata is then for the upgrade filter).
    bool parseUpToUpgradeAnswer();
    void emitFrame(const QByteArray& frame);
    void enterUpgradeMode();
    void filterUpgradeBytes();
    void awaitAnnouncement();
    void forwardControlBytes();

    ThreadSafeQueue<QByteArray> frame_buf;
    ThreadSafeQueue<char> rcvBuf; // YMODEM control bytes for the upgrade sender
    QByteArray rawDataForShow;

    bool upgradeOrNot = false; // see inUpgradeMode()
    bool startUpgrade = false; // the radar's "CCC" has been seen in this upgrade
    bool endFlag = false;      // see upgradeEndPending()

    MorvikLink* com = nullptr;
    QByteArray rawdata;   // received bytes not yet consumed
    int rawPos = 0;       // read position in rawdata
    FrameScanner scanner; // the frames being assembled
    // Frames among the bytes the upgrade filter forwarded or dropped, held until upgrade mode ends.
    FrameScanner upgradeScanner;
    QList<QByteArray> framesDuringUpgrade;
    bool upgradeExpected = false;      // see expectUpgrade()
    bool upgradeAnswerAwaited = false; // the upgrade command has gone out while expected
    int cccMatched = 0;                // progress of the "CCC" announcement
    bool passScheduled = false;        // a receive pass waits for the event loop
};
