#include "YMTask.h"

namespace {

constexpr qint64 kBlockSize = 1024;

// A file of `size` bytes travels in `packets` blocks of 1 KiB, the last one carrying `lastSize`
// bytes (0 when the size is a whole number of blocks).
void deriveBlocks(qint64 size, qint64& packets, qint64& lastSize) {
    packets = (size + kBlockSize - 1) / kBlockSize;
    lastSize = size % kBlockSize;
}

} // namespace

void SendTask::set_task_size(qint64 size) {
    _task_size = size;
    deriveBlocks(size, _task_packets, _last_valid_packets_size);
}

void ReceiveTask::set_task_size(qint64 size) {
    _task_size = size;
    deriveBlocks(size, _task_packets, _last_valid_packets_size);
}
