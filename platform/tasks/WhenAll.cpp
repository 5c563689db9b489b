/*
 * Combines several tasks into one by giving each unfinished task a small watcher coroutine that
 * reports into a shared result. Tasks already ended at the call are settled first, without
 * watchers. The result can complete only once, so each watcher checks it after waking and leaves
 * if another has decided it.
 */
#include "platform/tasks/WhenAll.h"

#include "platform/core/Exceptions.h"
#include "platform/tasks/Detail/Detached.h"

namespace Qor::Platform::Tasks {

namespace Detail {

namespace {

struct WhenAllShared {
    Detail::TaskRef<TaskCore> result;
    // Watched tasks that have not yet succeeded. With three tasks, one already done, it starts at
    // 2 and the second success brings it to 0.
    std::size_t remaining = 0;
    std::function<void()> fill;
};

// `fill` must run before Succeed, which resumes awaiters inline, and they read the value at once.
// If `fill` throws, say while copying a result, the combined task fails with that error.
void Succeed(TaskCore& result, std::function<void()> fill) {
    if (fill) {
        try {
            fill();
        } catch (...) {
            result.Fail(std::current_exception());
            return;
        }
    }
    result.Succeed();
}

// `task` is taken by value so that the coroutine's own handle is still there to inspect after the
// wait.
Detached WatchForWhenAll(Task<void> task, std::shared_ptr<WhenAllShared> shared) {
    co_await task.Completion();
    if (shared->result->IsCompleted()) co_return;  // an earlier failure decided
    if (!task.IsCompletedSuccessfully()) {
        // Releases the task handles `fill` may hold now, not when the last watcher ends.
        shared->fill = nullptr;
        shared->result->Fail(task.Exception());
        co_return;
    }
    if (--shared->remaining == 0) Succeed(*shared->result, std::move(shared->fill));
}

Detached WatchForWhenAny(Task<void> task, Detail::TaskRef<TaskState<int>> result, int index) {
    co_await task.Completion();
    if (result->IsCompleted()) co_return;
    result->value.emplace(index);
    result->Succeed();
}

void CheckHandles(const std::vector<Task<void>>& tasks) {
    for (const auto& task : tasks) {
        if (!task.IsValid()) {
            throw ArgumentException("The tasks argument included an empty task.", "tasks");
        }
    }
}

}  // namespace

void StartWhenAll(const std::vector<Task<void>>& tasks, Detail::TaskRef<TaskCore> result,
                  std::function<void()> fill) {
    // Checked before any watcher starts, so a bad list throws without leaving some tasks watched.
    CheckHandles(tasks);
    std::size_t pending = 0;
    for (const auto& task : tasks) {
        if (task.IsFaulted() || task.IsCanceled()) {
            result->Fail(task.Exception());
            return;
        }
        if (!task.IsCompleted()) ++pending;
    }
    if (pending == 0) {
        Succeed(*result, std::move(fill));
        return;
    }
    auto shared = std::make_shared<WhenAllShared>();
    shared->result = std::move(result);
    // Set to the full count before the first watcher starts, so it cannot reach 0 early. An
    // unfinished task listed twice counts twice and gets two watchers, which keeps the two in
    // step.
    shared->remaining = pending;
    shared->fill = std::move(fill);
    for (const auto& task : tasks) {
        if (!task.IsCompleted()) WatchForWhenAll(task, shared);
    }
}

}  // namespace Detail

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    auto result = Detail::TaskRef<Detail::TaskCore>::Make();
    Detail::StartWhenAll(tasks, result, nullptr);
    return Task<void>(std::move(result));
}

Task<int> WhenAny(std::vector<Task<void>> tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
    Detail::CheckHandles(tasks);
    auto result = Detail::TaskRef<Detail::TaskState<int>>::Make();
    // This pass finishes before any watcher is started, so the lowest ended index wins and no
    // watcher is left behind.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].IsCompleted()) {
            result->value.emplace(static_cast<int>(i));
            result->Succeed();
            return Task<int>(std::move(result));
        }
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Detail::WatchForWhenAny(tasks[i], result, static_cast<int>(i));
    }
    return Task<int>(std::move(result));
}

}  // namespace Qor::Platform::Tasks
