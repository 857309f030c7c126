#pragma once

#include "sim_link.h"
#include "sim_options.h"

#include <QHash>

class QUdpSocket;

namespace sim {

// Exchanges datagrams with the console's UDP endpoint: reports go to the peer given on the
// command line (so that the console learns of the radar), answers go back to whoever sent the
// request. Every sender is a channel of its own.
class UdpLink : public SimLink {
    Q_OBJECT

public:
    UdpLink(const Endpoint& local, const Endpoint& peer, QObject* parent = nullptr);

    bool open(QString& error) override;
    QString description() const override;
    void send(int channel, const QByteArray& bytes) override;
    void broadcast(const QByteArray& bytes) override;

private:
    void readDatagrams();
    int channelOf(const Endpoint& sender);

    Endpoint local_;
    Endpoint peer_;
    QUdpSocket* socket_;
    QHash<QString, int> channels_;
    QHash<int, Endpoint> senders_;
};

} // namespace sim
