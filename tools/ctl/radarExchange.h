#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class RadarSession;

// Queues frames for the radar and follows the scheduler's outcome of each, in queue order, until
// every one has been answered or given up. The frames of the preamble (the stop of output ahead
// of a burst) are sent and waited for but do not count towards the outcome.
class RadarExchange : public QObject {
    Q_OBJECT
public:
    explicit RadarExchange(RadarSession& session, QObject* parent = nullptr);

    // False when no link is open to queue them on.
    bool send(const QList<QByteArray>& preamble, const QList<QByteArray>& frames);

    // The command of a frame as the log shows it: "0288 EE", "8000".
    static QString commandText(const QByteArray& frame);

signals:
    // Every frame has been answered or given up. exitCode is a ctlExit code; error, empty when
    // done, names the first frame given up (the radar did not answer) or else the first refused.
    void finished(int exitCode, const QString& error);

private:
    void takeOutcome(const QByteArray& value, bool answered, bool success);

    struct Expected {
        QByteArray frame;
        bool counts;
    };
    RadarSession& session;
    QList<Expected> expected;
    QByteArray firstRefused;
    QByteArray firstUnanswered;
};
