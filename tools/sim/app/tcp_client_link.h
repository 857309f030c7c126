#pragma once

#include "sim_link.h"
#include "sim_options.h"

#include <QTimer>

class QTcpSocket;

namespace sim {

// Connects to the console's TCP server and keeps trying every second while it does not listen
// or after the connection was lost. Each connection is a new channel.
class TcpClientLink : public SimLink {
    Q_OBJECT

public:
    static constexpr int kRetryMs = 1000;

    TcpClientLink(const Endpoint& server, QObject* parent = nullptr);

    bool open(QString& error) override;
    QString description() const override;
    void send(int channel, const QByteArray& bytes) override;
    void broadcast(const QByteArray& bytes) override;
    void dropConnections() override;

private:
    void connectNow();
    void onConnected();
    void onLost();

    Endpoint server_;
    QTcpSocket* socket_;
    QTimer retry_;
    int channel_ = 0;
    bool connected_ = false;
};

} // namespace sim
