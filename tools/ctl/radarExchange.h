#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class CtlContext;

// Queues frames for the radar and follows the scheduler's outcome of each, in queue order, until
// every one has been answered, or one has been given up: a radar that does not answer one
// request is not kept waiting for the rest, which are dropped. A refusal of a preamble frame
// (the stop of output ahead of a burst) does not count against the outcome.
class RadarExchange : public QObject {
    Q_OBJECT
public:
    explicit RadarExchange(CtlContext& context, QObject* parent = nullptr);

    // False when no link is open to queue them on.
    bool send(const QList<QByteArray>& preamble, const QList<QByteArray>& frames);

    // The command of a frame as the log shows it: "0288 EE", "8000".
    static QString commandText(const QByteArray& frame);

signals:
    // exitCode is a ctlExit code; error, empty when done, names the frame given up (the radar
    // did not answer), or else the first one refused.
    void finished(int exitCode, const QString& error);

private:
    void takeAnswer(const QByteArray& value, bool success);
    void takeGiveUp(const QByteArray& value);
    bool isAwaited(const QByteArray& value) const;

    struct Expected {
        QByteArray frame;
        bool judged; // a refusal counts
    };
    CtlContext& context;
    QList<Expected> expected;
    QByteArray firstRefused;
};
