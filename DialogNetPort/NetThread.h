#pragma once

#include <QObject>

#include <climits>

class NetAssistant;
class QThread;

// Owns the network thread, on which every socket of the network link lives, and the network
// worker, which stays on the GUI thread beside the dialog, the registry and the parsers it
// serves and opens its sockets on the network thread.
class NetThread : public QObject {
    Q_OBJECT
public:
    explicit NetThread(QObject* parent = nullptr);
    ~NetThread() override;

    NetAssistant* worker() const { return worker_; }
    void start();
    void stop();
    bool wait(unsigned long ms = ULONG_MAX);

private:
    QThread* thread_;
    NetAssistant* worker_;
};
