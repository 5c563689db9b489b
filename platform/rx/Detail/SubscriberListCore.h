#pragma once
#include <cstddef>
#include <exception>
#include <memory>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"

namespace Qor::Platform::Rx::Detail {

class SubscriberListState;

// The body of every SubscriberList, whatever its value type: the slots, their handles, the
// delivery rules (see SubscriberList.h) and the lifetime rules. Values travel as the address of
// the caller's value; observers are the nodes of Observer<T>, so only the observer's own Next
// knows the type.
//
// This is all that the observables holding a list (subjects, properties, collections) need to
// see of it: the state, the slots and the delivery loop are compiled once (SubscriberList.cpp)
// and declared in SubscriberList.h, which only the list's own sources include. A list that never
// had a subscriber costs a test per value; one with subscribers costs one call into the compiled
// loop, then one virtual call per subscriber.
class SubscriberListCore {
public:
    SubscriberListCore() noexcept = default;
    SubscriberListCore(const SubscriberListCore&) = delete;
    SubscriberListCore& operator=(const SubscriberListCore&) = delete;
    ~SubscriberListCore();

    // `observer` must not be null (Observer<T>::TakeNode never gives a null one).
    Disposable Add(NodePtr observer);
    Disposable AddAndSend(NodePtr observer, const void* first);

    void OnNext(const void* value) {
        if (state) [[unlikely]]
            Deliver(value);
    }
    void OnNextLatest(const void* value) {
        if (state) [[unlikely]]
            DeliverLatest(value);
    }
    void OnError(const std::exception_ptr& error);
    void OnCompleted();
    void Clear() noexcept;

    std::size_t Count() const noexcept;

private:
    using State = SubscriberListState;

    void Deliver(const void* value);
    void DeliverLatest(const void* value);
    void Terminate(const std::exception_ptr* error);

    std::shared_ptr<State> state;  // made on the first subscription
};

}  // namespace Qor::Platform::Rx::Detail
