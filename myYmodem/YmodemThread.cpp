#include "YModemMorvik.h"

#include <QCoreApplication>
#include <QThread>

YmodemThread::YmodemThread(const QString& filePath, ThreadSafeQueue<char>& rcvBuf,
                           ThreadSafeQueue<QByteArray>& sendBuf, int answerTimeoutMs,
                           QObject* parent)
    // Also the system's name for the thread, which shows who it belongs to in a debugger.
    : ThreadOwner(new Ymodem(filePath, rcvBuf, sendBuf, stopRequest, outcome, answerTimeoutMs),
                  QStringLiteral("ymodem-sender"), parent) {
    Ymodem* const sender = workerAs<Ymodem>();
    // Connected before the thread starts, so the transfer cannot be missed; it runs on the thread.
    connect(thread(), &QThread::started, sender, &Ymodem::senFile);
    connect(sender, &Ymodem::done, this, &ThreadOwner::quit);
    // Relayed through the owner, which lives on the GUI thread: the signals are queued to it and
    // dropped with it.
    connect(sender, &Ymodem::showText, this, &YmodemThread::showText);
    connect(sender, &Ymodem::UpgradeEnd, this, &YmodemThread::UpgradeEnd);
    connect(sender, &Ymodem::UpgradeFailed, this, &YmodemThread::UpgradeFailed);
    connect(sender, &Ymodem::progress, this, &YmodemThread::progress);
    connect(sender, &Ymodem::packetQueued, this, &YmodemThread::packetQueued);
}

YmodemThread::~YmodemThread() {
    stopRequest.request();
    finish(); // while the sender's stop request and outcome still exist
}

void YmodemThread::stop() {
    stopRequest.request();
    quit();
    wait();
    // A sender cut short may have said things that are not relayed yet (a block queued, its
    // progress): they are out of date, and whoever stopped it tells what happened. The abort it
    // left in place of its packets goes with the scheduler's tick, while whoever stopped it waits
    // for that. A sender that ended by itself keeps its last words.
    if (outcome.result == Ymodem::kStopped)
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}

bool YmodemThread::isRunning() const {
    return thread()->isRunning();
}
