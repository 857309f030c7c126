#pragma once

#include <QMutex>

// Lets one thread tell another, which looks for it between its waits, to stop.
class StopRequest {
public:
    void request();
    bool isRequested() const;

private:
    mutable QMutex mutex;
    bool requested = false;
};
