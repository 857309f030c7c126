#pragma once

#include "unique_fd.h"

#include <QObject>

class QSocketNotifier;

namespace sim {

// Ends the event loop on SIGINT or SIGTERM. The handler only writes the signal number into a
// socket pair; the quit happens on the event loop, where it is safe.
class QuitOnSignal : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

signals:
    void quitting(int signalNumber);

private:
    static void onSignal(int signalNumber);
    void onNotified();

    static int writeEnd_;
    UniqueFd readEnd_;
    UniqueFd writeEndOwner_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sim
