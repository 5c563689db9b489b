/*
 * Hands callables between threads by swapping a whole queue under one mutex. Posting, draining and
 * closing hold the lock only to touch `pending` and `closed`. The callables run, and are
 * destroyed, after it is released.
 */
#include "platform/tasks/MainThreadDispatcher.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::Platform::Tasks {

bool MainThreadDispatcher::Post(std::function<void()> work) {
    if (!work) throw ArgumentNullException("work");
    {
        std::lock_guard lock(mutex);
        if (!closed) {
            pending.push_back(std::move(work));
            return true;
        }
    }
    return false;  // `work` is destroyed here, outside the lock
}

std::size_t MainThreadDispatcher::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Leaves `pending` empty, so work that posts again neither deadlocks nor lengthens the
        // loop below.
        batch.swap(pending);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    return batch.size();
}

void MainThreadDispatcher::Close() {
    // Declared outside the locked block to outlive the lock: a destructor that called Post would
    // otherwise lock the mutex twice.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex);
        closed = true;
        dropped.swap(pending);
    }
}

bool MainThreadDispatcher::IsClosed() const {
    std::lock_guard lock(mutex);
    return closed;
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex);
    return pending.size();
}

}  // namespace Qor::Platform::Tasks
