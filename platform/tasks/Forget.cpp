/*
 * Marks the task's shared state first, then either logs a fault at once or starts a detached
 * coroutine that waits on Completion before it looks at the outcome.
 */
#include "platform/tasks/Forget.h"

#include "platform/core/Log.h"
#include "platform/tasks/Detail/Detached.h"

namespace Qor::Platform::Tasks {

namespace Detail {

void Detached::promise_type::unhandled_exception() const noexcept {
    Log::Exception(std::current_exception());
}

}  // namespace Detail

namespace {

void LogIfFaulted(const Task<void>& task) {
    if (task.IsFaulted()) Log::Exception(task.Exception());
}

Detail::Detached LogWhenFaulted(Task<void> task) {
    co_await task.Completion();
    LogIfFaulted(task);
}

}  // namespace

void Forget(Task<void> task) {
    if (!task.IsValid()) return;
    auto& state = *task.State();
    if (state.IsForgotten()) return;
    // The mark lives in the shared state, so a later call through another copy returns above.
    state.MarkForgotten();
    if (task.IsCompleted()) {
        LogIfFaulted(task);
    } else {
        LogWhenFaulted(std::move(task));
    }
}

}  // namespace Qor::Platform::Tasks
