#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"

namespace Qor::ActionQueues {

namespace Detail {
template <class R>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Platform::Tasks::Task<T>> : std::true_type {
    using Result = T;
};
}  // namespace Detail

// Runs pieces of work in an order decided by priority within a frame (a lower priority runs
// earlier). Work enqueued during one frame is gathered into a batch that the queue resolves at
// that frame's post-late-update point; a batch opened while that point is being processed is
// resolved at the same point of the next frame. How a resolved batch runs is the queue's own
// (SequentialActionQueue, ParallelActionQueue).
//
// Every enqueue returns a task that ends when the work has run: with the work's result, or
// faulted with the error the work raised (the queue then goes on with the next entry). The
// caller may drop the task. Main thread only; the queue needs a running frame loop.
class IActionQueue {
public:
    using AsyncWork = std::function<Platform::Tasks::Task<void>()>;
    using SyncWork = std::function<void()>;

    // An entry of a queue: one piece of work and the completion its enqueuer awaits.
    class IEnqeuedAction {
    public:
        virtual ~IEnqeuedAction() = default;
        // Runs the work and completes the entry's task with its outcome. Never throws; the
        // returned task ends when the work has ended, whatever its outcome, and never faults.
        virtual Platform::Tasks::Task<void> Run() = 0;
    };

    virtual ~IActionQueue() = default;

    // True from the moment a resolved batch is handed to the runner until the runner finds
    // nothing left to run.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsRunning() = 0;
    // False from the first enqueue until the runner finds both its waiting entries and the
    // current batch empty.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsEmpty() = 0;

    // The two kinds of entry: asynchronous work (awaited to its end) and a plain action.
    virtual Platform::Tasks::Task<void> EnqueueTask(AsyncWork work, int priority) = 0;
    virtual Platform::Tasks::Task<void> EnqueueAction(SyncWork work, int priority) = 0;

    // Enqueues any callable by what it returns: Task<void> (asynchronous work), Task<T>
    // (asynchronous work with a result), void (a plain action) or a value (a function with a
    // result). The returned task carries the result, or the error the work raised.
    template <class F>
    requires std::invocable<F&>
    auto Enqueue(F work, int priority) {
        using R = std::invoke_result_t<F&>;
        if constexpr (std::is_same_v<R, Platform::Tasks::Task<void>>) {
            return EnqueueTask(AsyncWork(std::move(work)), priority);
        } else if constexpr (Detail::IsTask<R>::value) {
            using T = typename Detail::IsTask<R>::Result;
            Platform::Tasks::CompletionSource<T> result;
            static_cast<void>(EnqueueTask(AsyncWork([work = std::move(work), result]() mutable {
                                              return RunWithResult<T>(work(), result);
                                          }),
                                          priority));
            return result.Task();
        } else if constexpr (std::is_void_v<R>) {
            return EnqueueAction(SyncWork(std::move(work)), priority);
        } else {
            Platform::Tasks::CompletionSource<R> result;
            static_cast<void>(EnqueueAction(
                [work = std::move(work), result]() mutable {
                    try {
                        result.TrySetResult(work());
                    } catch (...) {
                        result.TrySetException(std::current_exception());
                        throw;
                    }
                },
                priority));
            return result.Task();
        }
    }

protected:
    IActionQueue() = default;

private:
    template <class T>
    static Platform::Tasks::Task<void> RunWithResult(Platform::Tasks::Task<T> work,
                                                     Platform::Tasks::CompletionSource<T> result) {
        try {
            result.TrySetResult(co_await work);
        } catch (...) {
            result.TrySetException(std::current_exception());
            throw;
        }
    }
};

}  // namespace Qor::ActionQueues
