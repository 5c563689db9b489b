#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Detail/SubscriberListCore.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"

namespace Qor::Platform::Rx {

namespace Detail {

// What a subscriber list keeps once it had a subscriber (SubscriberListCore's state), compiled
// with the list (SubscriberList.cpp). Only the list's own sources include this header: the
// observables that hold a list see Detail/SubscriberListCore.h alone.
class SubscriberListState final : public SubscriptionSource {
public:
    struct Slot {
        std::uint64_t id;
        bool dead;
        NodePtr observer;  // the node stays in place while the slots grow
    };

    std::vector<Slot> slots;  // ascending ids
    std::uint64_t nextId = 1;
    std::uint64_t interruptions = 0;  // bumped when every subscriber is detached
    std::uint64_t latest = 0;         // bumped by each OnNextLatest
    std::size_t live = 0;
    std::size_t tombstones = 0;                 // dead slots whose observer is not released yet
    unsigned depth = 0;                         // deliveries running
    std::shared_ptr<SubscriberListState> self;  // set while the owner is gone and a delivery runs

    void Unsubscribe(std::uint64_t id) noexcept override;

    void Kill(Slot& slot) noexcept {
        slot.dead = true;
        --live;
        ++tombstones;
    }
    void MarkAllDead() noexcept;

    // One running delivery: the depth count, and the clean-up when the outermost one unwinds.
    // The common end (nothing to release) stays inline; the clean-up does not.
    class Delivery {
    public:
        explicit Delivery(SubscriberListState& state) noexcept : state(state) { ++state.depth; }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        ~Delivery() {
            if ((state.tombstones == 0 && !state.self) || state.depth > 1) [[likely]] {
                --state.depth;
                return;
            }
            state.Unwind();
        }

    private:
        SubscriberListState& state;
    };

private:
    // Releases the dead observers and drops their slots (see the source).
    void ReleaseDead() noexcept;
    [[gnu::noinline, gnu::cold]] void Unwind() noexcept;
};

}  // namespace Detail

// The subscribers of one observable, and the delivery rules every observable of this library
// shares. Implementations of IObservable keep one as a member.
//
// Delivery (OnNext, OnError, OnCompleted) is synchronous, in subscription order, over the
// subscribers present when the delivery starts:
//  - a subscriber added during a delivery is not told that value (it is told later ones);
//  - a subscriber disposed during a delivery is skipped if it was not told yet, and its observer
//    is not called again; the observer object itself is destroyed only once no delivery of this
//    list is running, so an observer may dispose its own subscription from its handler;
//  - a delivery started from inside another (a re-entrant emit) runs to its end first, over the
//    subscribers present at its own start; then the outer delivery continues where it was
//    (OnNextLatest instead ends the outer delivery, see there);
//  - an error thrown by an observer leaves the delivery at once and reaches the caller; the
//    observers after it are not told; the list stays usable.
// OnError and OnCompleted tell the subscribers, then detach every one of them: a delivery in
// progress ends, and the handles do nothing any more.
//
// Lifetime: handles refer to the list weakly, so a handle may outlive it. Destroying the list
// detaches every subscriber without telling them; if that happens during one of its deliveries
// (a handler destroys the observable), the delivery ends after that handler returns and the
// observers are released when the outermost delivery unwinds. Nothing is leaked either way.
//
// Cost: subscribing allocates the observer's node (once, when the Observer is made; the list
// keeps that node; none for an observer a ReusableObserver lent) and the list's state on the
// first subscription; delivering does not (no snapshot copy: the count at the start of a
// delivery is the snapshot, and disposed subscribers are tombstones removed once no delivery
// runs). Each value is one call into the compiled delivery loop, then one virtual call per
// subscriber. Not thread-safe; no locks.
//
// Shape: this template is only the typed face of Detail::SubscriberListCore; it adds nothing
// per value type but the check that observers and values agree. The observables of this library
// hold the core itself (Detail/SubscriberListCore.h) and do not include this header, so that the
// list's state and delivery loop (here and in SubscriberList.cpp) change without recompiling
// what uses them.
template <class T>
class SubscriberList {
public:
    SubscriberList() = default;
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    // Appends the observer; it is told every later delivery until its handle is disposed.
    Disposable Add(Observer<T> observer) { return core.Add(std::move(observer).TakeNode()); }

    // Appends the observer and tells it `first` at once (the value a property has now). The
    // first value counts as a delivery: an observer disposed meanwhile is safe, a re-entrant
    // emit reaches the new observer too. If telling it throws, the subscription is removed and
    // the error reaches the caller.
    Disposable AddAndSend(Observer<T> observer, const T& first) {
        return core.AddAndSend(std::move(observer).TakeNode(), &first);
    }

    void OnNext(const T& value) { core.OnNext(&value); }

    // Like OnNext, for a value that replaces the previous one (a property): if a later OnNextLatest
    // starts while this one runs (a handler set the property again), this delivery ends when
    // that handler returns, since every subscriber it had still to tell was told the newer
    // value by then. So no subscriber is told an outdated value after the current one.
    void OnNextLatest(const T& value) { core.OnNextLatest(&value); }

    void OnError(const std::exception_ptr& error) { core.OnError(error); }
    void OnCompleted() { core.OnCompleted(); }

    // Detaches every subscriber without telling them; a delivery in progress ends.
    void Clear() noexcept { core.Clear(); }

    // The subscribers not disposed.
    std::size_t Count() const noexcept { return core.Count(); }
    bool IsEmpty() const noexcept { return Count() == 0; }

private:
    Detail::SubscriberListCore core;
};

}  // namespace Qor::Platform::Rx
