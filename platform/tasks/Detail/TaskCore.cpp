#include "platform/tasks/Detail/TaskCore.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::Platform::Tasks::Detail {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    return HoldsError<OperationCanceledException>(error);
}

bool TaskCore::Succeed() noexcept {
    if (IsCompleted()) return false;
    Finish(TaskStatus::Succeeded);
    return true;
}

bool TaskCore::Fail(std::exception_ptr failure) noexcept {
    if (IsCompleted()) return false;
    if (!failure) return Cancel();
    const bool canceled = IsCancellation(failure);
    error = std::move(failure);
    Finish(canceled ? TaskStatus::Canceled : TaskStatus::Faulted);
    return true;
}

bool TaskCore::Cancel() noexcept {
    if (IsCompleted()) return false;
    try {
        error = std::make_exception_ptr(OperationCanceledException());
    } catch (...) {
        error = std::current_exception();
    }
    Finish(TaskStatus::Canceled);
    return true;
}

void TaskCore::RethrowIfFailed() const {
    switch (status) {
        case TaskStatus::Succeeded:
            return;
        case TaskStatus::Faulted:
        case TaskStatus::Canceled:
            std::rethrow_exception(error);
        case TaskStatus::Pending:
            break;
    }
    throw InvalidOperationException("The task has not completed yet.");
}

void TaskCore::Finish(TaskStatus final) noexcept {
    status = final;
    // Resuming an awaiter may release the last handle to this state, so nothing of `this` is
    // touched once the first awaiter runs. Each node lives in a frame that stays suspended until
    // its own turn comes, so reading `next` before resuming is safe.
    ContinuationNode* node = std::exchange(head, nullptr);
    tail = nullptr;
    while (node) {
        ContinuationNode* next = node->next;
        std::coroutine_handle<> handle = node->handle;
        try {
            handle.resume();
        } catch (...) {
            // Our own coroutines keep their errors in their tasks; only a foreign awaiter type
            // can throw here. Its error must not stop the awaiters after it.
            Log::Exception(std::current_exception());
        }
        node = next;
    }
}

}  // namespace Qor::Platform::Tasks::Detail
