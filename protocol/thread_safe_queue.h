#pragma once

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QWaitCondition>

#include <optional>

// An unbounded FIFO that several threads may fill and empty at once; a taker may block until an
// item comes.
template <typename T> class ThreadSafeQueue {
public:
    void put(T item) {
        QMutexLocker locker(&mutex_);
        items_.enqueue(std::move(item));
        queued_.wakeOne();
    }

    // The first item, as soon as there is one; none once the deadline has passed.
    std::optional<T> waitGet(QDeadlineTimer deadline) {
        QMutexLocker locker(&mutex_);
        // A wait condition may wake spuriously: wait on until an item or the deadline.
        while (items_.isEmpty() && !deadline.hasExpired())
            queued_.wait(&mutex_, deadline);
        if (items_.isEmpty())
            return std::nullopt;
        return items_.dequeue();
    }

    std::optional<T> tryGet() {
        QMutexLocker locker(&mutex_);
        if (items_.isEmpty())
            return std::nullopt;
        return items_.dequeue();
    }

    bool isEmpty() const {
        QMutexLocker locker(&mutex_);
        return items_.isEmpty();
    }

    int size() const {
        QMutexLocker locker(&mutex_);
        return items_.size();
    }

    void clear() {
        QMutexLocker locker(&mutex_);
        items_.clear();
    }

private:
    mutable QMutex mutex_;
    QWaitCondition queued_;
    QQueue<T> items_;
};
