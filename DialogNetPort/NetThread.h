#pragma once

#include "thread_owner.h"

class NetAssistant;

// The network thread's worker: every socket of the network link is made on the network thread
// as a child of the host, so that a socket still open when the thread ends goes with it there.
class NetSocketHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

// Owns the network thread with its socket host, and the network worker NetAssistant. The
// worker is not on the network thread: it stays on the GUI thread beside the dialog and the
// parsers it serves, and has its sockets made on the network thread. It is deleted after the
// thread has ended, so the sockets go first.
class NetThread : public ThreadOwner {
    Q_OBJECT
public:
    explicit NetThread(QObject* parent = nullptr);

    NetAssistant* assistant() const { return assistant_; }
    NetSocketHost* socketHost() const { return workerAs<NetSocketHost>(); }
    void stop() { quit(); }

private:
    NetAssistant* assistant_;
};
