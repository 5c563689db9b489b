#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Qor::Platform::Tasks {

// Work handed to the main thread from any thread. The frame loop runs the pending work at the
// start of each frame's EarlyUpdate phase, before that phase's waits, in the order it was posted
// (the order in which Post calls took the dispatcher's lock). Work posted while that runs, from
// the work itself or from another thread, waits for the next frame.
//
// Lifetime: the loop shares the dispatcher (FrameLoop::Dispatcher), so a thread may keep posting
// after the loop is gone; once the loop has shut down, Post refuses work and returns false, and
// work still pending then is dropped without running.
class MainThreadDispatcher {
public:
    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Any thread. False when the dispatcher is closed: the work is then destroyed here, on the
    // posting thread, so work posted that late must not own main-thread objects whose destruction
    // resumes coroutines (a CompletionSource's last copy). Empty work is an
    // ArgumentNullException.
    bool Post(std::function<void()> work);

    // Main thread: runs the work posted before this call, in post order, and returns how much
    // ran. A failing piece of work is logged (Log::Exception) and the rest still runs.
    std::size_t RunPending();

    // Refuses further work and drops what is pending (destroyed outside the lock).
    void Close();
    bool IsClosed() const;
    std::size_t PendingCount() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
    bool closed = false;
};

}  // namespace Qor::Platform::Tasks
