#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/AsyncObservables/IAsyncObservable.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/FramePhase.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::AsyncObservables {

// An event source whose delivery the raiser awaits (see IAsyncObservable). One delivery at a time.
//
// OnNext(value):
//   1. While a delivery or buffer is in progress, the returned task fails with
//      InvalidOperationException "Cannot execute Invoke while it is already executing", and the
//      delivery in progress is not affected.
//   2. IsExecuting becomes true; the subscribers are told the value, in subscription order (this
//      is where they call Block).
//   3. Blocking phase: the groups run in ascending order (negative first). A group's functions are
//      called in registration order, each running until its task first waits, and their tasks are
//      awaited together; the function of a later group is called only after every task of the
//      earlier groups has completed. A group that is empty, or whose tasks all completed at once,
//      is passed without waiting for a frame. Each group's list is emptied once the group has
//      run; the group itself stays. Work registered during this phase under a later order runs
//      with that group; work registered under the order of the group being awaited is dropped
//      when that group is emptied; work registered under the order of a group already passed
//      stays in it and runs in the next delivery (or flush).
//   4. IsExecuting becomes false; the after-subscribers are told the value, in subscription order;
//      the task completes.
// Without waiting work the whole delivery is over, and the task completed, when OnNext returns.
//
// Failure: an error of a subscriber, of a blocking function or of a blocking task ends the
// delivery there (within a group, the first task in registration order to fail decides; the
// others go on unobserved). The subject then drops every registered function and any buffered
// values and becomes idle (IsExecuting false), so that later deliveries work, and the returned
// task fails with the error; the after-subscribers are not told. An after-subscriber's error
// fails the task too (the subject is idle by then) and the after-subscribers after it are not
// told.
//
// Buffer(value, autoFlushTiming) tells the subscribers at once but puts the blocking phase and
// the after-subscribers off until FlushBuffer, so that several values are released together; see
// there. The subject takes no locks: main thread only. Destroying it during a delivery is safe:
// the delivery goes on to its end.
template <class T>
class AwaitableSubject final : public IAsyncObservable<T> {
public:
    using typename IAsyncObservable<T>::BlockingTask;

    AwaitableSubject() = default;
    AwaitableSubject(const AwaitableSubject&) = delete;
    AwaitableSubject& operator=(const AwaitableSubject&) = delete;
    ~AwaitableSubject() override { this->EndLifetime(); }

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsExecuting() override {
        return state->isExecuting;
    }

    void Block(BlockingTask blockingTask, std::int32_t order) override {
        if (!state->isExecuting.Value())
            throw Platform::InvalidOperationException("Cannot block while not executing");
        state->blockingTasks[order].push_back(std::move(blockingTask));
    }

    Platform::Rx::Disposable SubscribeAfter(std::function<void(const T&)> onNext) override {
        return state->onAfter.Subscribe(Platform::Rx::Observer<T>(std::move(onNext)));
    }

    Platform::Rx::Disposable Subscribe(Platform::Rx::Observer<T> observer) override {
        return state->subject.Subscribe(std::move(observer));
    }

    Platform::Tasks::Task<void> OnNext(T value) {
        const std::shared_ptr<State> keep = state;  // the subscribers may destroy this subject
        State& s = *keep;
        if (s.isExecuting.Value())
            return Fail(Platform::InvalidOperationException(
                "Cannot execute Invoke while it is already executing"));
        try {
            s.isExecuting.Set(true);
            s.subject.OnNext(value);
            if (auto pending = RunGroups(s, std::nullopt)) {
                return ContinueDelivery(keep, std::optional<T>(std::move(value)), pending->first,
                                        std::move(pending->second));
            }
        } catch (...) {
            Abort(s);
            return Platform::Tasks::FromException(std::current_exception());
        }
        return Finish(s, &value);
    }

    // Tells the subscribers `value` now and keeps it for FlushBuffer, which runs the blocking phase
    // once for every value buffered before it and then tells the after-subscribers each value in
    // buffer order. While values are buffered IsExecuting is true, OnNext fails, and more values
    // may be buffered. With `autoFlushTiming`, the value that starts a buffer also schedules a
    // FlushBuffer at the next run of that frame phase (a FlushBuffer made by hand before then
    // leaves the scheduled one to fail). Nothing is returned: failures go to the log
    // (Log::Exception), among them InvalidOperationException "Cannot buffer while executing" for a
    // Buffer during an OnNext delivery; a subscriber's error does not undo the buffering.
    void Buffer(T value, std::optional<Platform::Tasks::FramePhase> autoFlushTiming = {}) {
        const std::shared_ptr<State> keep = state;
        State& s = *keep;
        if (s.buffer.empty() && s.isExecuting.Value()) {
            Platform::Log::Exception(std::make_exception_ptr(
                Platform::InvalidOperationException("Cannot buffer while executing")));
            return;
        }
        try {
            s.isExecuting.Set(true);
            s.buffer.push_back(value);
            s.subject.OnNext(value);
        } catch (...) {
            Platform::Log::Exception(std::current_exception());
        }
        if (s.buffer.size() == 1 && autoFlushTiming)
            Platform::Tasks::Forget(FlushAt(keep, *autoFlushTiming));
    }

    // Runs the blocking phase for the buffered values, then makes the subject idle and tells the
    // after-subscribers each value in buffer order. The task fails with InvalidOperationException
    // "Cannot flush buffer while it is empty" when nothing is buffered, and with
    // "Cannot flush buffer while it is already flushing" while a flush is under way. Failures
    // follow OnNext's rules.
    Platform::Tasks::Task<void> FlushBuffer() { return Flush(state); }

    // How many values are buffered.
    std::size_t BufferedCount() const noexcept { return state->buffer.size(); }

private:
    struct State {
        Platform::Rx::ReactiveProperty<bool> isExecuting{false};
        std::map<std::int32_t, std::vector<BlockingTask>> blockingTasks;
        Platform::Rx::Subject<T> subject;
        Platform::Rx::Subject<T> onAfter;
        std::vector<T> buffer;
        bool flushing = false;
    };

    using PendingGroup = std::pair<std::int32_t, Platform::Tasks::Task<void>>;

    template <class E>
    static Platform::Tasks::Task<void> Fail(E error) {
        return Platform::Tasks::FromException(std::make_exception_ptr(error));
    }

    // Runs the groups after `after` (all groups when none) until one must be awaited; returns that
    // group's order and combined task, or nothing when every group has passed. A group's list is
    // taken out before its functions are called, so what they register under its own order is
    // dropped with it.
    static std::optional<PendingGroup> RunGroups(State& s, std::optional<std::int32_t> after) {
        auto group = after ? s.blockingTasks.upper_bound(*after) : s.blockingTasks.begin();
        while (group != s.blockingTasks.end()) {
            const std::int32_t order = group->first;
            std::vector<BlockingTask> functions = std::move(group->second);
            group->second.clear();
            if (!functions.empty()) {
                std::vector<Platform::Tasks::Task<void>> tasks;
                tasks.reserve(functions.size());
                for (BlockingTask& function : functions) tasks.push_back(function());
                Platform::Tasks::Task<void> all = Platform::Tasks::WhenAll(std::move(tasks));
                if (!all.IsCompleted()) return PendingGroup(order, std::move(all));
                all.Get();  // the first failure in registration order, if any
                s.blockingTasks[order].clear();
            }
            group = s.blockingTasks.upper_bound(order);
        }
        return std::nullopt;
    }

    static void ClearGroups(State& s) {
        for (auto& group : s.blockingTasks) group.second.clear();
    }

    // Makes the subject idle after a failed delivery.
    static void Abort(State& s) {
        ClearGroups(s);
        s.buffer.clear();
        s.flushing = false;
        s.isExecuting.Set(false);
    }

    // The end of a delivery: idle, then the after-subscribers are told `value` (or, for a flush,
    // each buffered value). Every group has been emptied as it ran; what was registered since in
    // a group already passed stays for the next delivery.
    static Platform::Tasks::Task<void> Finish(State& s, const T* value) {
        std::vector<T> values;
        if (value == nullptr) {
            values = std::move(s.buffer);
            s.buffer.clear();
            s.flushing = false;
        }
        try {
            s.isExecuting.Set(false);
            if (value != nullptr) {
                s.onAfter.OnNext(*value);
            } else {
                for (const T& buffered : values) s.onAfter.OnNext(buffered);
            }
        } catch (...) {
            return Platform::Tasks::FromException(std::current_exception());
        }
        return Platform::Tasks::CompletedTask();
    }

    static Platform::Tasks::Task<void> ContinueDelivery(std::shared_ptr<State> keep,
                                                        std::optional<T> value, std::int32_t order,
                                                        Platform::Tasks::Task<void> pending) {
        State& s = *keep;
        try {
            co_await std::move(pending);
            s.blockingTasks[order].clear();
            for (auto next = RunGroups(s, order); next; next = RunGroups(s, order)) {
                order = next->first;
                co_await std::move(next->second);
                s.blockingTasks[order].clear();
            }
        } catch (...) {
            Abort(s);
            throw;
        }
        const T* delivered = nullptr;
        if (value) delivered = &*value;
        co_await Finish(s, delivered);
    }

    static Platform::Tasks::Task<void> Flush(std::shared_ptr<State> keep) {
        State& s = *keep;
        if (s.buffer.empty())
            return Fail(
                Platform::InvalidOperationException("Cannot flush buffer while it is empty"));
        if (s.flushing)
            return Fail(Platform::InvalidOperationException(
                "Cannot flush buffer while it is already flushing"));
        s.flushing = true;
        try {
            if (auto pending = RunGroups(s, std::nullopt))
                return ContinueDelivery(keep, std::nullopt, pending->first,
                                        std::move(pending->second));
        } catch (...) {
            Abort(s);
            return Platform::Tasks::FromException(std::current_exception());
        }
        return Finish(s, nullptr);
    }

    static Platform::Tasks::Task<void> FlushAt(std::shared_ptr<State> keep,
                                               Platform::Tasks::FramePhase phase) {
        co_await Platform::Tasks::WaitForPhase(phase);
        co_await Flush(std::move(keep));
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Qor::AsyncObservables
