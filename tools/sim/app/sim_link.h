#pragma once

#include <QObject>

namespace sim {

// One way of reaching the console. A link may carry several channels (TCP connections, UDP
// peers); answers go back on the channel a request came from, reports go to every channel.
class SimLink : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the link; on failure returns false with the reason in `error`.
    virtual bool open(QString& error) = 0;
    // Where the console finds the simulator, once open.
    virtual QString description() const = 0;
    virtual void send(int channel, const QByteArray& bytes) = 0;
    virtual void broadcast(const QByteArray& bytes) = 0;
    // Fault injection: ends the present connections; links without connections ignore it.
    virtual void dropConnections() {}

signals:
    void received(int channel, const QByteArray& bytes);
    void channelClosed(int channel);
    void event(const QString& line);
};

} // namespace sim
