// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A queue of at most `capacity` items between one producer and one consumer thread: the
// producer waits for room, the consumer waits for an item up to a time limit, and closing
// releases both.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace soundshift {

template <class T>
class BoundedQueue {
public:
    explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}

    // Waits for room; false when the queue was closed.
    bool push(T item) {
        std::unique_lock lock(mutex_);
        roomOrClosed_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
        if (closed_)
            return false;
        items_.push_back(std::move(item));
        itemOrClosed_.notify_one();
        return true;
    }

    // The next item, or nothing when none came within `wait` or the queue was closed.
    std::optional<T> popFor(std::chrono::steady_clock::duration wait) {
        std::unique_lock lock(mutex_);
        if (!itemOrClosed_.wait_for(lock, wait, [&] { return closed_ || !items_.empty(); }) || closed_)
            return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        roomOrClosed_.notify_one();
        return item;
    }

    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        roomOrClosed_.notify_all();
        itemOrClosed_.notify_all();
    }

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable roomOrClosed_;
    std::condition_variable itemOrClosed_;
    std::deque<T> items_;
    bool closed_ = false;
};

}  // namespace soundshift
