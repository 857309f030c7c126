#pragma once

#include "sim_link.h"
#include "sim_options.h"

#include <QHash>

class QTcpServer;
class QTcpSocket;

namespace sim {

// Waits for the console to connect (its "TCP Client" mode); every connection is a channel.
class TcpServerLink : public SimLink {
    Q_OBJECT

public:
    TcpServerLink(const Endpoint& endpoint, QObject* parent = nullptr);
    ~TcpServerLink() override;

    bool open(QString& error) override;
    QString description() const override;
    void send(int channel, const QByteArray& bytes) override;
    void broadcast(const QByteArray& bytes) override;
    void dropConnections() override;

private:
    void acceptConnections();
    void watch(QTcpSocket* client, int channel);

    Endpoint endpoint_;
    QTcpServer* server_;
    QHash<int, QTcpSocket*> clients_;
    int nextChannel_ = 1;
};

} // namespace sim
