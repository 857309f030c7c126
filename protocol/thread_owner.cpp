/*
 * Runs a worker object on a thread of its own and, on destruction, lets it finish and waits for
 * the thread.
 */
#include "thread_owner.h"

#include <QThread>

ThreadOwner::ThreadOwner(QObject* worker, const QString& threadName, QObject* parent)
    : QObject(parent)
    , thread_(new QThread(this))
    , worker_(worker) {
    thread_->setObjectName(threadName);
    worker_->moveToThread(thread_);
    // Runs on the worker's thread as it finishes, which deletes deferred objects last of all.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
}

ThreadOwner::~ThreadOwner() {
    finish();
}

void ThreadOwner::finish() {
    // A thread that never ran emits no finished signal, so the worker's deleteLater would not be
    // called; it is started just to end.
    if (!thread_->isRunning() && !thread_->isFinished())
        start();
    quit();
    wait();
}

void ThreadOwner::start() {
    thread_->start();
}

void ThreadOwner::quit() {
    if (quitRequested_ || !thread_->isRunning())
        return;
    quitRequested_ = true;
    QThread* const thread = thread_;
    // Queued behind calls already waiting for the worker, which therefore run first.
    QMetaObject::invokeMethod(
        worker_, [thread] { thread->quit(); }, Qt::QueuedConnection);
}

bool ThreadOwner::wait(unsigned long ms) {
    return thread_->wait(ms);
}
