#include "NetThread.h"

#include "NetAssistant.h"

#include <QThread>

NetThread::NetThread(QObject* parent)
    : QObject(parent)
    , thread_(new QThread(this))
    , worker_(new NetAssistant(thread_, this)) {
    thread_->setObjectName(QStringLiteral("network"));
}

NetThread::~NetThread() {
    // The sockets still open end with the thread, before the worker lets go of its links.
    stop();
    wait();
}

void NetThread::start() {
    thread_->start();
}

void NetThread::stop() {
    thread_->quit();
}

bool NetThread::wait(unsigned long ms) {
    return thread_->wait(ms);
}
