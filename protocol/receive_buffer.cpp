/*
 * Queues received pieces in arrival order and joins them again on reading, with size_ as the count
 * of unread bytes.
 */
#include "receive_buffer.h"

QByteArray ReceiveBuffer::read(qint64 maxBytes) {
    QByteArray bytes;
    while (bytes.size() < maxBytes && !pieces_.isEmpty()) {
        const QByteArray& front = pieces_.head();
        const int count = int(qMin<qint64>(front.size() - frontTaken_, maxBytes - bytes.size()));
        if (bytes.isEmpty() && frontTaken_ == 0 && count == front.size()) {
            // Dequeuing ends the life of what front refers to, hence the continue.
            bytes = pieces_.dequeue(); // whole, without a copy
            continue;
        }
        // With pieces of 5 and 4 bytes, read(7) copies 2 here and leaves frontTaken_ at 2.
        bytes.append(front.constData() + frontTaken_, count);
        frontTaken_ += count;
        if (frontTaken_ == front.size()) {
            pieces_.dequeue();
            frontTaken_ = 0;
        }
    }
    size_ -= bytes.size();
    if (!bytes.isEmpty())
        emit taken(bytes.size());
    return bytes;
}

void ReceiveBuffer::append(const QByteArray& bytes) {
    if (!bytes.isEmpty()) {
        pieces_.enqueue(bytes);
        size_ += bytes.size();
    }
    emit readyRead();
}
