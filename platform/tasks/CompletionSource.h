#pragma once
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Tasks {

namespace Detail {

// Shared by the copies of one CompletionSource. When the last copy goes while the task is still
// pending, nobody can complete it any more: the task then ends canceled, so its awaiters resume
// (with an OperationCanceledException) instead of staying suspended for ever.
template <class State>
class CompletionGuard {
public:
    CompletionGuard() : state(Detail::TaskRef<State>::Make()) {}
    CompletionGuard(const CompletionGuard&) = delete;
    CompletionGuard& operator=(const CompletionGuard&) = delete;
    ~CompletionGuard() { state->Cancel(); }

    Detail::TaskRef<State> state;
};

inline constexpr const char* AlreadyCompletedMessage =
    "An attempt was made to transition a task to a final state when it had already completed.";

}  // namespace Detail

// The producer side of a task that is completed by hand. Copies share one task. Setting an
// outcome resumes the task's awaiters inline, before the setter returns; only the first outcome
// counts. Dropping the last copy while the task is pending cancels the task (see above).
// Main thread only; work on other threads posts its outcome through the main-thread dispatcher.
template <class T = void>
class CompletionSource {
    using State = std::conditional_t<std::is_void_v<T>, Detail::TaskCore, Detail::TaskState<T>>;

public:
    CompletionSource() : guard(std::make_shared<Detail::CompletionGuard<State>>()) {}

    Tasks::Task<T> Task() const { return Tasks::Task<T>(guard->state); }

    // Each returns false, changing nothing, when the task has already completed.
    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (guard->state->IsCompleted()) return false;
        guard->state->value.emplace(std::move(value));
        return guard->state->Succeed();
    }
    bool TrySetResult() requires std::is_void_v<T> { return guard->state->Succeed(); }
    // An OperationCanceledException cancels the task; any other error faults it.
    // A null error is an ArgumentNullException.
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw ArgumentNullException("error");
        return guard->state->Fail(std::move(error));
    }
    bool TrySetCanceled() { return guard->state->Cancel(); }

    // As the Try forms; an InvalidOperationException when the task has already completed.
    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) {
        if (!TrySetResult<U>(std::move(value))) Throw();
    }
    void SetResult() requires std::is_void_v<T> {
        if (!TrySetResult()) Throw();
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) Throw();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) Throw();
    }

private:
    [[noreturn]] static void Throw() {
        throw InvalidOperationException(Detail::AlreadyCompletedMessage);
    }

    std::shared_ptr<Detail::CompletionGuard<State>> guard;
};

}  // namespace Qor::Platform::Tasks
