#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Detail/TaskCore.h"

namespace Qor::Platform::Tasks {

template <class T = void>
class Task;

namespace Detail {

template <class T>
class TaskPromise;

// Hands the outcome to the task's state once the body has ended: the frame is destroyed first,
// then the awaiters resume inline. Nothing of the frame is used after destroy().
template <class Promise>
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
        auto state = std::move(frame.promise().state);
        auto error = std::move(frame.promise().error);
        frame.destroy();
        if (error) {
            state->Fail(std::move(error));
        } else {
            state->Succeed();
        }
    }
    void await_resume() const noexcept {}
};

template <class State>
class TaskPromiseBase {
public:
    std::suspend_never initial_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    Detail::TaskRef<State> state = Detail::TaskRef<State>::Make();
    std::exception_ptr error;
};

}  // namespace Detail

// The handle of an asynchronous operation that runs on the main thread: a coroutine returning
// Task, a CompletionSource's task, or a frame-loop wait.
//
// A coroutine returning Task starts at once and runs on the caller's stack until its first wait
// that does not complete synchronously; when it finishes without waiting, the returned task has
// already completed. When awaited work completes, the awaiter continues inline, on the stack of
// whoever completed it (the frame loop, a CompletionSource setter, a Cancel call), before that
// call returns. Awaiting a completed task does not suspend.
//
// Handles are copies of one shared state (like a reference): a task may be awaited by any number
// of awaiters, which resume in the order they began to await. A coroutine whose error is an
// OperationCanceledException ends Canceled; any other error ends it Faulted. Awaiting a failed
// task rethrows its error.
//
// Detach: destroying the last handle of an unfinished task does not stop it or leak it. The
// coroutine goes on until it ends and its frame is freed then; its outcome is discarded silently.
// Use Forget(task) to have a failure logged. Frames are owned by what they wait on (the frame
// loop, which cancels every wait when it shuts down; a CompletionSource, whose last copy cancels
// its task when dropped unset; another task), so every frame is eventually resumed and freed.
//
// A default-constructed handle is empty: querying or awaiting it is an InvalidOperationException.
//
// Threads: handles count their references without atomics; a task, its handles and everything it
// resumes belong to the main thread (other threads hand work over with the main-thread
// dispatcher).
//
// Writing coroutines: take parameters by value (a reference parameter dangles once the caller's
// statement ends); never make a capturing lambda a coroutine (its captures die with the lambda
// object). g++ 12 destroys twice some temporaries made inside a co_await expression: a value
// made by `?:`, and a lambda that captures by copy (its captures are released twice, whether or
// not the wait throws). Make such a value a named local, and start the task into a named Task
// before awaiting it; scripts/check-coroutine-temporaries finds capturing lambdas written inside
// co_await expressions and runs with the tests.
template <>
class [[nodiscard]] Task<void> {
public:
    using promise_type = Detail::TaskPromise<void>;

    Task() = default;
    // Wraps a state made by this library's producers.
    explicit Task(Detail::TaskRef<Detail::TaskCore> state) : core(std::move(state)) {}

    bool IsValid() const noexcept { return static_cast<bool>(core); }
    TaskStatus Status() const { return Core().Status(); }
    // True once the task has ended in any way: succeeded, faulted or canceled.
    bool IsCompleted() const { return Core().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The error of a faulted task, or the OperationCanceledException of a canceled one.
    std::exception_ptr Exception() const { return Core().Error(); }
    // Returns when the task succeeded; rethrows its error when it failed or was canceled; an
    // InvalidOperationException "The task has not completed yet." while it runs.
    void Get() const { Core().RethrowIfFailed(); }

    struct Awaiter : Detail::ContinuationNode {
        explicit Awaiter(Detail::TaskRef<Detail::TaskCore> state) : state(std::move(state)) {}
        bool await_ready() const noexcept { return state->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            handle = awaiting;
            state->AddContinuation(this);
        }
        void await_resume() const { state->RethrowIfFailed(); }

        Detail::TaskRef<Detail::TaskCore> state;
    };

    // Awaiting resumes with the task's outcome: nothing, or its error thrown. Awaiting an rvalue
    // handle (a call's result, or std::move(task)) takes its state over, leaving it empty.
    Awaiter operator co_await() const& { return Awaiter(CheckedCore()); }
    Awaiter operator co_await() && { return Awaiter(TakeCore()); }

    // An awaitable that ends when the task ends, whatever its outcome, and never throws. For
    // code that inspects the outcome itself instead of catching it.
    struct CompletionAwaiter : Awaiter {
        using Awaiter::Awaiter;
        void await_resume() const noexcept {}
    };
    CompletionAwaiter Completion() const { return CompletionAwaiter(CheckedCore()); }

    // The shared state; for the library's combinators.
    const Detail::TaskRef<Detail::TaskCore>& State() const { return core; }

protected:
    Detail::TaskCore& Core() const {
        if (!core) throw InvalidOperationException("The task handle is empty.");
        return *core;
    }
    const Detail::TaskRef<Detail::TaskCore>& CheckedCore() const {
        Core();
        return core;
    }
    Detail::TaskRef<Detail::TaskCore> TakeCore() {
        Core();
        return std::move(core);
    }

private:
    Detail::TaskRef<Detail::TaskCore> core;
};

// A task with a result. It converts to Task<void> (the same operation, result ignored), so tasks
// of different result types can be combined. T must be copyable: each awaiter and each
// Result() call gets the stored value.
template <class T>
class [[nodiscard]] Task : public Task<void> {
    static_assert(!std::is_reference_v<T>, "Task results are values");
    static_assert(std::is_copy_constructible_v<T>, "Task results are copied to each awaiter");

public:
    using promise_type = Detail::TaskPromise<T>;

    Task() = default;
    explicit Task(Detail::TaskRef<Detail::TaskState<T>> state) : Task<void>(std::move(state)) {}

    // The result of a task that succeeded; rethrows the error of one that failed or was
    // canceled; an InvalidOperationException "The task has not completed yet." while it runs.
    const T& Result() const {
        Core().RethrowIfFailed();
        return *static_cast<Detail::TaskState<T>&>(Core()).value;
    }

    struct ResultAwaiter : Task<void>::Awaiter {
        using Awaiter::Awaiter;
        T await_resume() const {
            state->RethrowIfFailed();
            return *static_cast<Detail::TaskState<T>&>(*state).value;
        }
    };

    ResultAwaiter operator co_await() const& { return ResultAwaiter(CheckedCore()); }
    ResultAwaiter operator co_await() && { return ResultAwaiter(TakeCore()); }
};

namespace Detail {

template <class T>
class TaskPromise final : public TaskPromiseBase<TaskState<T>> {
public:
    Task<T> get_return_object() { return Task<T>(this->state); }
    TaskFinalAwaiter<TaskPromise> final_suspend() const noexcept { return {}; }
    template <class U = T>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { this->state->value.emplace(std::forward<U>(value)); }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<TaskCore> {
public:
    Task<void> get_return_object() { return Task<void>(this->state); }
    TaskFinalAwaiter<TaskPromise> final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
};

}  // namespace Detail

// Tasks that have already ended.
inline Task<void> CompletedTask() {
    auto state = Detail::TaskRef<Detail::TaskCore>::Make();
    state->Succeed();
    return Task<void>(std::move(state));
}

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto state = Detail::TaskRef<Detail::TaskState<std::decay_t<T>>>::Make();
    state->value.emplace(std::forward<T>(value));
    state->Succeed();
    return Task<std::decay_t<T>>(std::move(state));
}

// An OperationCanceledException gives a canceled task, any other error a faulted one; a null
// error is an ArgumentNullException.
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    if (!error) throw ArgumentNullException("error");
    if constexpr (std::is_void_v<T>) {
        auto state = Detail::TaskRef<Detail::TaskCore>::Make();
        state->Fail(std::move(error));
        return Task<void>(std::move(state));
    } else {
        auto state = Detail::TaskRef<Detail::TaskState<T>>::Make();
        state->Fail(std::move(error));
        return Task<T>(std::move(state));
    }
}

template <class T = void>
Task<T> FromCanceled() {
    return FromException<T>(std::make_exception_ptr(OperationCanceledException()));
}

}  // namespace Qor::Platform::Tasks
