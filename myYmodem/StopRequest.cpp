#include "StopRequest.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

void StopRequest::request() {
    QMutexLocker locker(&mutex);
    requested = true;
    stopped.wakeAll();
}

bool StopRequest::isRequested() const {
    QMutexLocker locker(&mutex);
    return requested;
}

bool StopRequest::sleepFor(int ms) const {
    QMutexLocker locker(&mutex);
    // A wait condition may wake spuriously: sleep on until the deadline.
    const QDeadlineTimer deadline(ms);
    while (!requested && !deadline.hasExpired())
        stopped.wait(&mutex, deadline);
    return !requested;
}
