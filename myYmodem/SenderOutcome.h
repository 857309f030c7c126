#pragma once

#include "YMTask.h"

// What one transfer leaves behind once its sender is gone. The sender fills it in on its own
// thread; its owner keeps it and reads it only after that thread has ended.
struct SenderOutcome {
    SendTask task;
    bool completed = false; // the whole exchange completed and UpgradeEnd was emitted
    // How it ended: the acknowledged file bytes, or one of Ymodem's kCancelledByReceiver,
    // kTooManyNaks, kStopped, kNoAnswer or kUnreadableFile.
    qint64 result = 0;
};
