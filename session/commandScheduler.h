#pragma once

#include <QByteArray>
#include <QObject>

class CommandLink;
class QTimer;
class morvik_Protocol;

// Sends the frames queued on the link's protocol object to the radar one at a time on a 100 ms
// tick, waits for each answer, resends a frame that goes unanswered twice and then gives it up;
// when a burst has drained the queue it restarts the radar's report output by itself. In upgrade
// mode the queue holds the YMODEM sender's packets, which go out as soon as they are queued: the
// sender itself waits for the radar's answer to each. Every answer is classified and reported by
// signal with the command it answers: success or failure, a give-up, the confirmed entry into
// and exit from setting mode, and the end of an upgrade. What the user sees of it is for the
// window or the tool to decide. Runs on the thread that runs the link's receive parser.
class CommandScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;
    static constexpr int kRestartOutputDelayMs = 150;

    explicit CommandScheduler(CommandLink& link, QObject* parent = nullptr);

    // Starts the tick.
    void start();
    void stop();

    // Commands wait on the open link to be sent, or to be answered or given up.
    bool commandsPending() const;
    // Setting mode as the radar has confirmed it.
    bool settingModeConfirmed() const { return InOptionSettingMode; }
    // The last output command sent to the radar stopped its output (for setting mode, a burst,
    // an upgrade); nothing has started it again since.
    bool outputStopped() const { return radarOutputStopped; }
    // A new link has become current: its radar is outside setting mode until it confirms it.
    void startNewLink();
    // The last frame taken from the queue: its command code, and the code with its first payload
    // byte. They keep naming it until the next one is taken, so a late answer is its answer.
    QByteArray lastCommandCode() const { return lastCommand; }
    QByteArray lastCommandValue() const { return lastValue; }

    // Milliseconds counted by the tick while a link is open, in steps of 100; the display tick
    // reads it too.
    qint64 msCount() const { return msCnt; }
    void setMsCount(qint64 ms) { msCnt = ms; }

    QTimer* tickTimer() const { return timer3; }
    QTimer* outputRestartTimer() const { return timer; }

public slots:
    // The tick.
    void do_timer3_out();
    // In upgrade mode, sends what the YMODEM sender has queued; nothing otherwise.
    void forwardUpgradePackets();
    // The decoder's outcome of the radar's answer to the outstanding (or last) command.
    void do_setReplyToF(bool success);
    void do_bufEmpty();
    void do_timer_out();
    // The link is about to close or the console to end: a radar whose output the console stopped
    // is told to start it again at once, without waiting in the queue for an answer.
    void restartOutputNow();

signals:
    // Every transmission goes through it.
    void readySend(const QByteArray& frame);
    // A burst has drained the queue: output restarts 150 ms later.
    void bufEmpty();
    // The radar has answered the last command: `value` is its code with its first payload byte.
    void commandAnswered(const QByteArray& value, bool success);
    // The last command went unanswered three times and was given up.
    void commandGivenUp(const QByteArray& value);
    // The radar has confirmed stopping its output for setting mode, or starting it again after.
    void settingModeEntered();
    void settingModeLeft();
    // The radar refused, or never answered, the stop of its output that setting mode asked for:
    // it is not in setting mode.
    void settingModeNotEntered();
    // The radar's first answer after a transfer has ended, taken for the answer to the upgrade
    // command: it has restarted with the new firmware.
    void upgradeEnded();

private:
    // Sends the last frame taken from the queue (again).
    void transmit(const QByteArray& frame);
    // True when the tick resent the outstanding frame.
    bool resendOrGiveUp();
    void sendNextFrame(morvik_Protocol* protocol);
    bool burstEndRestartsOutput(const morvik_Protocol* protocol) const;
    void classifyUpgradeAnswer();
    void classifySettingModeAnswer();
    void classifySettingModeFailure();
    void noteOutputCommand();

    CommandLink& link;
    QTimer* timer3; // the tick
    QTimer* timer;  // the delayed start of output after a burst

    qint64 msCnt = 0;                 // advances by 100 per tick while a link is open
    bool replyToF = true;             // no command outstanding
    QByteArray lastFrame;             // the frame last taken from the queue
    QByteArray lastCommand;           // its command code
    QByteArray lastValue;             // its command code and first payload byte
    qint64 timeStamp = 0;             // msCnt at its latest transmission
    int retry = 0;                    // resends of lastFrame so far
    int maxTime = 0;                  // reply time-out of lastFrame in ms
    bool InOptionSettingMode = false; // setting mode as the radar has confirmed it
    bool radarOutputStopped = false;  // the last output command sent stopped the output
};
