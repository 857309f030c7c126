#include "YModemMorvik.h"

#include <QThread>

YmodemThread::YmodemThread(QObject* parent)
    : QObject(parent)
    , thread(new QThread(this)) {
    // Also the system's name for the thread, which shows who it belongs to in a debugger.
    thread->setObjectName(QStringLiteral("ymodem-sender"));
}

YmodemThread::~YmodemThread() {
    stop();
}

void YmodemThread::threadInit() {
    _worker = std::make_unique<Ymodem>(filePath, *rcvBuf, *sendBuf, stopRequest);
    _worker->moveToThread(thread);
    // Relayed through the owner, which lives on the GUI thread: the signals are queued to it and
    // dropped with it.
    connect(_worker.get(), &Ymodem::showText, this, &YmodemThread::showText);
    connect(_worker.get(), &Ymodem::UpgradeEnd, this, &YmodemThread::UpgradeEnd);
    connect(_worker.get(), &Ymodem::progress, this, &YmodemThread::progress);
}

void YmodemThread::start() {
    // Connected before the thread starts, so the transfer cannot be missed.
    connect(thread, &QThread::started, _worker.get(), &Ymodem::senFile);
    thread->start();
}

void YmodemThread::stop() {
    stopRequest.request();
    thread->quit();
    thread->wait();
}

bool YmodemThread::isRunning() const {
    return thread->isRunning();
}
