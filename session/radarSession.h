#pragma once

#include <QByteArray>
#include <QObject>

class CommandLink;
class CommandScheduler;
class morvik_Protocol;
class processMorvikData;
class thread_Morvik;

// The conversation with the radar of the current link, without any window: the report decoder
// on its own thread and the command scheduler with its answers. A window and a command-line tool
// are two clients of it: they connect to the decoder's records and the scheduler's outcomes and
// decide what the user sees.
class RadarSession : public QObject {
    Q_OBJECT
public:
    explicit RadarSession(CommandLink& link, QObject* parent = nullptr);
    ~RadarSession() override;

    // Starts the decoder's thread and the scheduler's tick.
    void start();
    // Stops the tick and ends the decoder's thread after the frames already handed to it.
    void stop();

    processMorvikData* decoder() const;
    // The decoder's thread owner; the decoder is gone once its thread has ended.
    thread_Morvik* decoderThread() const { return decoderThread_; }
    CommandScheduler* scheduler() const { return scheduler_; }
    // The link the scheduler sends to.
    const CommandLink& commandLink() const { return link; }

    // The link's protocol object has changed: the frames of `current` are decoded from now on,
    // those of `previous` no longer, and what still waited in its queue is dropped.
    void switchLink(morvik_Protocol* previous, morvik_Protocol* current);
    // Queues a frame for the radar on the current link; false when no link is open.
    bool queue(const QByteArray& frame);
    // Drops what still waits in the current link's queue.
    void dropQueued();
    // Whether everything queued has been sent, the start of the radar's output after a burst
    // included, or there is no open link to send it on.
    bool hasSentEverything() const;
    // The decoder keeps each radar's statistics rows until a view takes them; a client without
    // one would fill the memory with them over a run of months.
    void dropUntakenStatistics();

signals:
    // Every frame of the current link, as the decoder gets it; for answers that it turns into
    // no record.
    void frameReceived(const QByteArray& frame);
    // The link's protocol object has become `current` (switchLink).
    void linkSwitched(morvik_Protocol* current);

private:
    CommandLink& link;
    thread_Morvik* decoderThread_;
    CommandScheduler* scheduler_;
    bool stopped = false;
};
