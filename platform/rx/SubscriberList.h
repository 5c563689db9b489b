#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"

namespace Qor::Platform::Rx {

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
// Cost: subscribing allocates; delivering does not (no snapshot copy: the count at the start of
// a delivery is the snapshot, and disposed subscribers are tombstones removed once no delivery
// runs). Not thread-safe; no locks.
template <class T>
class SubscriberList {
public:
    SubscriberList() = default;
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    ~SubscriberList() {
        if (!state) return;
        State& s = *state;
        ++s.interruptions;
        s.MarkAllDead();
        if (s.depth > 0) {
            // A delivery of this list is running further up the stack: the state keeps itself
            // until that delivery unwinds.
            s.self = std::move(state);
        } else {
            const std::shared_ptr<State> dying = std::move(state);
            // The observers are released here; the member is already empty, so nothing they
            // reach from their destructors touches the dying state.
        }
    }

    // Appends the observer; it is told every later delivery until its handle is disposed.
    Disposable Add(Observer<T> observer) {
        if (!state) state = std::make_shared<State>();
        State& s = *state;
        const std::uint64_t id = s.nextId++;
        s.slots.push_back(Slot{id, false, std::make_unique<Observer<T>>(std::move(observer))});
        ++s.live;
        return Disposable(std::weak_ptr<Detail::SubscriptionSource>(state), id);
    }

    // Appends the observer and tells it `first` at once (the value a property has now). The
    // first value counts as a delivery: an observer disposed meanwhile is safe, a re-entrant
    // emit reaches the new observer too. If telling it throws, the subscription is removed and
    // the error reaches the caller.
    Disposable AddAndSend(Observer<T> observer, const T& first) {
        Disposable handle = Add(std::move(observer));
        State& s = *state;
        Observer<T>* const added = s.slots.back().observer.get();
        const Delivery delivery(s);
        added->OnNext(first);
        return handle;
    }

    void OnNext(const T& value) { Deliver<false>(value); }

    // Like OnNext, for a value that replaces the previous one (a property): if a later OnNextLatest
    // starts while this one runs (a handler set the property again), this delivery ends when
    // that handler returns, since every subscriber it had still to tell was told the newer
    // value by then. So no subscriber is told an outdated value after the current one.
    void OnNextLatest(const T& value) { Deliver<true>(value); }

    void OnError(const std::exception_ptr& error) {
        Terminate([&error](const Observer<T>& observer) { observer.OnError(error); });
    }
    void OnCompleted() {
        Terminate([](const Observer<T>& observer) { observer.OnCompleted(); });
    }

    // Detaches every subscriber without telling them; a delivery in progress ends.
    void Clear() noexcept {
        if (!state) return;
        State& s = *state;
        ++s.interruptions;
        const Delivery delivery(s);
        s.MarkAllDead();
    }

    // The subscribers not disposed.
    std::size_t Count() const noexcept { return state ? state->live : 0; }
    bool IsEmpty() const noexcept { return Count() == 0; }

private:
    struct Slot {
        std::uint64_t id;
        bool dead;
        std::unique_ptr<Observer<T>> observer;  // stable while the slots grow during a delivery
    };

    struct State final : Detail::SubscriptionSource {
        std::vector<Slot> slots;  // ascending ids
        std::uint64_t nextId = 1;
        std::uint64_t interruptions = 0;  // bumped when every subscriber is detached
        std::uint64_t latest = 0;         // bumped by each OnNextLatest
        std::size_t live = 0;
        std::size_t tombstones = 0;   // dead slots whose observer is not released yet
        unsigned depth = 0;           // deliveries running
        std::shared_ptr<State> self;  // set while the owner is gone and a delivery runs

        void Unsubscribe(std::uint64_t id) noexcept override {
            const auto at =
                std::lower_bound(slots.begin(), slots.end(), id,
                                 [](const Slot& slot, std::uint64_t key) { return slot.id < key; });
            if (at == slots.end() || at->id != id || at->dead) return;
            const Delivery delivery(*this);
            Kill(*at);
        }

        void Kill(Slot& slot) noexcept {
            slot.dead = true;
            --live;
            ++tombstones;
        }

        void MarkAllDead() noexcept {
            for (Slot& slot : slots)
                if (!slot.dead) Kill(slot);
        }

        // Releases the dead observers and drops their slots. Runs at depth 1, as a delivery of
        // its own, so that whatever an observer's destructor does to this list (subscribe,
        // dispose, emit) only marks or appends, and never moves slots under this loop.
        void ReleaseDead() noexcept {
            while (tombstones != 0) {
                tombstones = 0;
                for (std::size_t i = 0; i < slots.size(); ++i) {
                    if (!slots[i].dead || !slots[i].observer) continue;
                    std::unique_ptr<Observer<T>> released = std::move(slots[i].observer);
                    released.reset();
                }
            }
            std::erase_if(slots, [](const Slot& slot) { return slot.dead; });
        }
    };

    // One running delivery: the depth count, and the clean-up when the outermost one unwinds.
    class Delivery {
    public:
        explicit Delivery(State& state) noexcept : state(state) { ++state.depth; }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        ~Delivery() {
            if (state.depth > 1) {
                --state.depth;
                return;
            }
            if (state.tombstones != 0) state.ReleaseDead();
            state.depth = 0;
            if (state.self) {
                const std::shared_ptr<State> last = std::move(state.self);  // frees the state
            }
        }

    private:
        State& state;
    };

    template <bool Latest>
    void Deliver(const T& value) {
        State* const s = state.get();
        if (s == nullptr) return;
        const Delivery delivery(*s);
        const std::uint64_t interruptions = s->interruptions;
        std::uint64_t latest = 0;
        if constexpr (Latest) latest = ++s->latest;
        const std::size_t count = s->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = s->slots[i];
            if (slot.dead) continue;
            Observer<T>* const observer = slot.observer.get();
            observer->OnNext(value);
            if (s->interruptions != interruptions) return;
            if constexpr (Latest)
                if (s->latest != latest) return;
        }
    }

    template <class Tell>
    void Terminate(Tell tell) {
        State* const s = state.get();
        if (s == nullptr) return;
        const Delivery delivery(*s);
        const std::uint64_t interruptions = ++s->interruptions;
        struct DetachAll {
            State& s;
            ~DetachAll() { s.MarkAllDead(); }
        } detach{*s};
        const std::size_t count = s->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = s->slots[i];
            if (slot.dead) continue;
            Observer<T>* const observer = slot.observer.get();
            tell(*observer);
            if (s->interruptions != interruptions) return;
        }
    }

    std::shared_ptr<State> state;  // made on the first subscription
};

}  // namespace Qor::Platform::Rx
