#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a signal on the event loop. The handler only writes a byte into
// a pipe, which is all a handler may safely do; the rest happens on the event loop.
class InterruptSignals : public QObject {
    Q_OBJECT
public:
    explicit InterruptSignals(QObject* parent = nullptr);
    ~InterruptSignals() override;

signals:
    void interrupted();

private:
    static void onSignal(int signalNumber);
    void readPipe();

    static int pipeWriteEnd;
    int pipeEnds[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
};
