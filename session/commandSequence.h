#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class RadarSession;

// Queues frames for the radar on the session and follows the scheduler's outcome of each, in
// queue order, until every one has been answered, or one has been given up: a radar that does
// not answer one request is not kept waiting for the rest, which are dropped, and it is asked
// to report again on its own. Some frames are sent for their effect only (the stop of output
// ahead of a burst): their refusal is told but does not count as one.
class CommandSequence : public QObject {
    Q_OBJECT
public:
    struct Command {
        QByteArray frame;
        bool judged = true; // a refusal counts
    };

    CommandSequence(RadarSession& session, int address, QObject* parent = nullptr);

    // Queues the commands in this order; false when no link is open to queue them on.
    bool send(const QList<Command>& commands);
    // The same after the stop of the radar's output, which counts as the first command but is
    // not judged.
    bool sendAfterStopOutput(const QList<Command>& commands);
    int size() const { return commandCount; }

    // The command of a frame as the log shows it: "0288 EE", "8000".
    static QString commandText(const QByteArray& frame);

signals:
    // The radar answered the command at this index of those sent.
    void answered(int index, bool success);
    // Every command has been answered; `refused` are the judged ones answered with failure.
    void finished(const QList<QByteArray>& refused);
    // The radar did not answer this frame; the rest were dropped.
    void givenUp(const QByteArray& frame);

private:
    void takeAnswer(const QByteArray& value, bool success);
    void takeGiveUp(const QByteArray& value);
    bool isAwaited(const QByteArray& value) const;

    RadarSession& session;
    const int address;
    QList<Command> expected;
    QList<QByteArray> refused;
    int commandCount = 0;
};
