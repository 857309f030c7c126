#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class CommandSequence;
class CtlContext;

// A burst of requests with the tool's outcome: every one answered, the first one refused, or
// one the radar did not answer. A refusal of a preamble frame (the stop of output ahead of a
// burst) does not count against the outcome.
class RadarExchange : public QObject {
    Q_OBJECT
public:
    explicit RadarExchange(CtlContext& context, QObject* parent = nullptr);

    // Sends the frames, after the stop of the radar's output when `afterStopOutput`; false when
    // no link is open to queue them on.
    bool send(const QList<QByteArray>& frames, bool afterStopOutput);

signals:
    // exitCode is a ctlExit code; error, empty when done, names the frame given up (the radar
    // did not answer), or else the first one refused.
    void finished(int exitCode, const QString& error);

private:
    CommandSequence* sequence;
};
