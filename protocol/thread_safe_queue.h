#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QQueue>

#include <optional>

// An unbounded FIFO that several threads may fill and empty at once.
template <typename T> class ThreadSafeQueue {
public:
    void put(T item) {
        QMutexLocker locker(&mutex_);
        items_.enqueue(std::move(item));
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
    QQueue<T> items_;
};
