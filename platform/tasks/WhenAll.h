#pragma once
#include <functional>
#include <vector>

#include "platform/tasks/Task.h"

namespace Qor::Platform::Tasks {

namespace Detail {
// Completes `result` when every task has succeeded (after `fill`, which stores a result), or
// fails it with the first failure.
void StartWhenAll(const std::vector<Task<void>>& tasks, Detail::TaskRef<TaskCore> result,
                  std::function<void()> fill);
}  // namespace Detail

// Ends when every task has succeeded, or fails as soon as the first of them fails, with that
// task's error (canceled when that task was canceled); the other tasks go on running, and their
// later outcomes are not observed. Among tasks that have already failed at the call, the first
// in list order decides. No tasks: already completed. Tasks of any result type may be mixed
// (WhenAll({load, save})). An empty handle is an ArgumentException.
Task<void> WhenAll(std::vector<Task<void>> tasks);

// As above, with the results in the order of `tasks`.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    auto result = Detail::TaskRef<Detail::TaskState<std::vector<T>>>::Make();
    std::vector<Task<void>> plain(tasks.begin(), tasks.end());
    // `fill` runs only while the WhenAll machinery still holds the result state.
    Detail::TaskState<std::vector<T>>* state = result.Get();
    Detail::StartWhenAll(plain, result, [state, tasks = std::move(tasks)] {
        std::vector<T> values;
        values.reserve(tasks.size());
        for (const auto& task : tasks) values.push_back(task.Result());
        state->value.emplace(std::move(values));
    });
    return Task<std::vector<T>>(std::move(result));
}

// The index of the first task to end, whatever its outcome (inspect tasks[index] for it); the
// others go on running. Among tasks that have already ended at the call, the lowest index wins.
// The returned task never fails. No tasks is an ArgumentException
// "The tasks argument contains no tasks."; an empty handle is an ArgumentException.
Task<int> WhenAny(std::vector<Task<void>> tasks);

template <class T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
    return WhenAny(std::vector<Task<void>>(tasks.begin(), tasks.end()));
}

}  // namespace Qor::Platform::Tasks
