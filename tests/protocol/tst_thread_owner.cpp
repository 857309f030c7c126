// The one way a worker thread is owned: the worker works on its thread, handles what was queued
// before the quit, and ends on its thread however the owner ends.

#include "thread_owner.h"

#include <QMutex>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// What a worker did, kept outside it so that it can be read once the worker is gone.
struct Trace {
    std::atomic<int> calls{0};
    std::atomic<QThread*> calledOn{nullptr};
    std::atomic<QThread*> destroyedOn{nullptr};
};

class Worker : public QObject {
    Q_OBJECT
public:
    explicit Worker(Trace& trace)
        : trace(trace) {}
    ~Worker() override { trace.destroyedOn = QThread::currentThread(); }

public slots:
    void work() {
        QThread::msleep(2); // long enough for the quit to be asked while calls are waiting
        trace.calledOn = QThread::currentThread();
        ++trace.calls;
    }

private:
    Trace& trace;
};

class WorkerOwner : public ThreadOwner {
public:
    explicit WorkerOwner(Worker* worker)
        : ThreadOwner(worker, QStringLiteral("worker")) {}
    Worker* worker() const { return workerAs<Worker>(); }
};

QStringList warnings;
QMutex warningsLock;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) {
        QMutexLocker lock(&warningsLock);
        warnings << message;
    }
}

} // namespace

class tst_thread_owner : public QObject {
    Q_OBJECT

private slots:
    void init() { warnings.clear(); }

    void callsQueuedBeforeTheQuitAreHandled() {
        Trace trace;
        auto owner = std::make_unique<WorkerOwner>(new Worker(trace));
        Worker* worker = owner->worker();
        owner->start();
        constexpr int kCalls = 20;
        for (int i = 0; i < kCalls; ++i)
            QMetaObject::invokeMethod(worker, "work", Qt::QueuedConnection);

        owner->quit();
        owner->quit(); // a second request is harmless
        QVERIFY(owner->wait(10000));

        QCOMPARE(trace.calls.load(), kCalls);
        QCOMPARE(trace.calledOn.load(), owner->thread());
        QCOMPARE(trace.destroyedOn.load(), owner->thread());
    }

    void theWorkerEndsOnItsThreadHoweverTheOwnerEnds_data() {
        QTest::addColumn<bool>("started");
        QTest::newRow("owner destroyed while the thread runs") << true;
        QTest::newRow("thread never started") << false;
    }

    void theWorkerEndsOnItsThreadHoweverTheOwnerEnds() {
        QFETCH(bool, started);
        Trace trace;
        QThread* workerThread = nullptr;
        qInstallMessageHandler(collectWarnings);
        {
            auto* worker = new Worker(trace);
            // A timer started before the move can only be stopped on the worker's thread.
            auto* timer = new QTimer(worker);
            timer->start(1000);
            WorkerOwner owner(worker);
            workerThread = owner.thread();
            if (started) {
                owner.start();
                QMetaObject::invokeMethod(worker, "work", Qt::BlockingQueuedConnection);
                QCOMPARE(trace.calledOn.load(), workerThread);
            }
        }
        qInstallMessageHandler(nullptr);
        QCOMPARE(trace.destroyedOn.load(), workerThread);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_thread_owner)
#include "tst_thread_owner.moc"
