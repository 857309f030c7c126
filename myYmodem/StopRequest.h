#pragma once

#include <QMutex>
#include <QWaitCondition>

// Lets one thread tell another, which spends its time sleeping between polls, to stop. A sleep
// ends at once when the stop is requested, so the sleeper never keeps its owner waiting for the
// rest of a poll interval.
class StopRequest {
public:
    void request();
    bool isRequested() const;
    // Sleeps for `ms` unless a stop is or becomes requested; true when no stop came.
    bool sleepFor(int ms) const;

private:
    mutable QMutex mutex;
    mutable QWaitCondition stopped;
    bool requested = false;
};
