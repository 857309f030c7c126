#pragma once

#include <QObject>
#include <QString>

#include <climits>

class QThread;

// Owns one worker object and the thread it works on, and ends both in one order, so that no
// owner can get shutdown wrong on its own:
//
// 1. The worker arrives configured and without a parent; the owner moves it into a new thread
//    (a child of the owner) and from then on the worker is reached only through queued calls.
// 2. start() starts the thread.
// 3. quit() asks the thread to end after the calls already queued for the worker: the request
//    itself is queued behind them, so a record or a close sent just before is still handled.
// 4. wait() waits for the thread to end. As it ends, the worker is deleted on its own thread,
//    together with its children (timers, sockets), where they were created and used.
// 5. finish() - and so the destructor - does 3 and 4 if nobody did. A thread that never ran is
//    started for this: a worker may have started timers before it was moved, and those can only
//    be stopped on the worker's own thread, so every worker ends the same way.
//
// Owners of a particular worker derive from this class, name their worker type and keep their
// own method names as one-line forwarders. An owner that lends the worker members of its own
// calls finish() in its destructor, while those members still exist. Only the owner ends the
// thread: a worker that is done says so by signal and its owner quits, so the worker is still
// there whenever a quit is queued to it.
class ThreadOwner : public QObject {
    Q_OBJECT
public:
    ThreadOwner(QObject* worker, const QString& threadName, QObject* parent = nullptr);
    ~ThreadOwner() override;

    void start();
    void quit();
    bool wait(unsigned long ms = ULONG_MAX);
    void finish();

    QThread* thread() const { return thread_; }

protected:
    template <typename Worker> Worker* workerAs() const { return static_cast<Worker*>(worker_); }

private:
    QThread* thread_;
    QObject* worker_;
    // Once the quit is queued the worker may be gone at any moment; it is queued only once.
    bool quitRequested_ = false;
};
