#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace Qor::Platform::Tasks {

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

namespace Detail {

// One suspended awaiter of a task. The node lives inside the awaiting coroutine's frame (it is
// the awaiter object), so linking it costs no allocation; the frame stays alive while suspended.
struct ContinuationNode {
    std::coroutine_handle<> handle;
    ContinuationNode* next = nullptr;
};

// The shared state behind every Task handle: status, error and the awaiters to resume. Produced
// by a coroutine's promise, a CompletionSource or a frame-loop wait; main thread only.
//
// Completion resumes the awaiters inline, in the order they began to await, before Succeed or
// Fail returns. An awaiter that arrives after completion does not suspend at all.
//
// Its handles count references without atomics (TaskRef): tasks, like everything they resume,
// belong to the main thread.
class TaskCore {
public:
    TaskCore() = default;
    TaskCore(const TaskCore&) = delete;
    TaskCore& operator=(const TaskCore&) = delete;
    virtual ~TaskCore() = default;

    void AddRef() noexcept { ++references; }
    void Release() noexcept {
        if (--references == 0) delete this;
    }

    TaskStatus Status() const noexcept { return status; }
    bool IsCompleted() const noexcept { return status != TaskStatus::Pending; }
    // The failure (Faulted) or the OperationCanceledException (Canceled); null otherwise.
    const std::exception_ptr& Error() const noexcept { return error; }

    void AddContinuation(ContinuationNode* node) noexcept {
        node->next = nullptr;
        if (tail) {
            tail->next = node;
        } else {
            head = node;
        }
        tail = node;
    }

    // Completes the task; false (and nothing changes) when it had already completed.
    bool Succeed() noexcept;
    // An OperationCanceledException (of any derived kind) makes the task Canceled, any other
    // error Faulted. A null error is treated as a plain cancellation.
    bool Fail(std::exception_ptr failure) noexcept;
    bool Cancel() noexcept;

    // Throws the stored error when Faulted or Canceled; an InvalidOperationException when the
    // task has not completed.
    void RethrowIfFailed() const;

    // Set once a detached task's failure has been handed to the log, so it is logged once.
    bool IsForgotten() const noexcept { return forgotten; }
    void MarkForgotten() noexcept { forgotten = true; }

private:
    void Finish(TaskStatus final) noexcept;

    std::uint32_t references = 1;  // the first handle adopts the new state
    TaskStatus status = TaskStatus::Pending;
    bool forgotten = false;
    std::exception_ptr error;
    ContinuationNode* head = nullptr;
    ContinuationNode* tail = nullptr;
};

template <class T>
class TaskState final : public TaskCore {
public:
    std::optional<T> value;
};

// A counted reference to a task state (TaskCore or a type derived from it).
template <class T>
class TaskRef {
public:
    TaskRef() = default;
    TaskRef(std::nullptr_t) noexcept {}
    TaskRef(const TaskRef& other) noexcept : state(other.state) {
        if (state) state->AddRef();
    }
    TaskRef(TaskRef&& other) noexcept : state(std::exchange(other.state, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TaskRef(const TaskRef<U>& other)
    noexcept : state(other.Get()) {
        if (state) state->AddRef();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> TaskRef(TaskRef<U>&& other)
    noexcept : state(other.Detach()) {}
    TaskRef& operator=(TaskRef other) noexcept {
        std::swap(state, other.state);
        return *this;
    }
    ~TaskRef() {
        if (state) state->Release();
    }

    // A new state, held by the returned reference alone.
    template <class... Args>
    static TaskRef Make(Args&&... args) {
        TaskRef made;
        made.state = new T(std::forward<Args>(args)...);
        return made;
    }

    T* Get() const noexcept { return state; }
    T& operator*() const noexcept { return *state; }
    T* operator->() const noexcept { return state; }
    explicit operator bool() const noexcept { return state != nullptr; }
    // Gives up the reference without releasing it (for a converting move).
    T* Detach() noexcept { return std::exchange(state, nullptr); }

private:
    T* state = nullptr;
};

// True when the error is an OperationCanceledException.
bool IsCancellation(const std::exception_ptr& error) noexcept;

}  // namespace Detail
}  // namespace Qor::Platform::Tasks
