/*
 * A mutex-guarded flag that stays set once any thread raises it.
 */
#include "StopRequest.h"

#include <QMutexLocker>

void StopRequest::request() {
    QMutexLocker locker(&mutex);
    requested = true;
}

bool StopRequest::isRequested() const {
    QMutexLocker locker(&mutex);
    return requested;
}
