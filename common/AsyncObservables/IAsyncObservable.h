#pragma once
#include <cstdint>
#include <functional>

#include "platform/rx/Disposable.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::AsyncObservables {

// An event source whose delivery its subscribers can hold up. When a value is delivered, every
// subscriber is told at once; a subscriber with work to finish first registers it with Block under
// an order; the delivery then runs the registered work group by group in ascending order (the
// work of one group together) and only then tells the after-subscribers.
template <class T>
class IAsyncObservable : public Platform::Rx::IObservable<T> {
public:
    // Starts one piece of blocking work and returns its task.
    using BlockingTask = std::function<Platform::Tasks::Task<void>()>;

    // True while a delivery (or a buffer) is in progress.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsExecuting() = 0;
    // Registers `blockingTask` in the group `order` of the delivery in progress;
    // InvalidOperationException "Cannot block while not executing" when there is none.
    virtual void Block(BlockingTask blockingTask, std::int32_t order) = 0;
    // `onNext` is told each delivered value after the delivery's blocking work has completed.
    virtual Platform::Rx::Disposable SubscribeAfter(std::function<void(const T&)> onNext) = 0;
};

}  // namespace Qor::AsyncObservables
