#include "platform/rx/SubscriberList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Qor::Platform::Rx::Detail {

namespace {

// Tells the subscribers present now, from the first on, until the list is interrupted (every
// subscriber detached) or, for the latest value, a newer value is being told (`latest` is
// bumped already).
template <bool Latest>
[[gnu::noinline]] void RunAll(SubscriberListState& s, const void* value) {
    const SubscriberListState::Delivery delivery(s);
    // Both counters only grow: their sum changes as soon as either does.
    const std::uint64_t stamp = s.interruptions + (Latest ? s.latest : 0);
    const std::size_t count = s.slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SubscriberListState::Slot& slot = s.slots[i];
        if (slot.dead) continue;
        slot.observer->Next(value);
        if (s.interruptions + (Latest ? s.latest : 0) != stamp) return;
    }
}

// The same for the common list of one, kept apart so that it saves no more registers than it
// needs: with no later subscriber to stop before, there is no stamp to keep.
template <bool Latest>
void Run(SubscriberListState& s, const void* value) {
    if constexpr (Latest) ++s.latest;
    if (s.slots.size() != 1) [[unlikely]] {
        RunAll<Latest>(s, value);
        return;
    }
    const SubscriberListState::Slot& only = s.slots.front();
    if (only.dead) return;
    const SubscriberListState::Delivery delivery(s);
    only.observer->Next(value);
}

}  // namespace

void SubscriberListState::MarkAllDead() noexcept {
    for (Slot& slot : slots)
        if (!slot.dead) Kill(slot);
}

// Runs at depth 1, as a delivery of its own, so that whatever an observer's destructor does to
// this list (subscribe, dispose, emit) only marks or appends, and never moves slots under this
// loop.
void SubscriberListState::ReleaseDead() noexcept {
    while (tombstones != 0) {
        tombstones = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].dead || !slots[i].observer) continue;
            NodePtr released = std::move(slots[i].observer);
            released.reset();
        }
    }
    std::erase_if(slots, [](const Slot& slot) { return slot.dead; });
}

void SubscriberListState::Unwind() noexcept {
    if (tombstones != 0) ReleaseDead();
    depth = 0;
    if (self) {
        const std::shared_ptr<SubscriberListState> last = std::move(self);  // frees the state
    }
}

void SubscriberListState::Unsubscribe(std::uint64_t id) noexcept {
    const auto at =
        std::lower_bound(slots.begin(), slots.end(), id,
                         [](const Slot& slot, std::uint64_t key) { return slot.id < key; });
    if (at == slots.end() || at->id != id || at->dead) return;
    const Delivery delivery(*this);
    Kill(*at);
}

SubscriberListCore::~SubscriberListCore() {
    if (!state) return;
    State& s = *state;
    ++s.interruptions;
    s.MarkAllDead();
    if (s.depth > 0) {
        // A delivery of this list is running further up the stack: the state keeps itself until
        // that delivery unwinds.
        s.self = std::move(state);
    } else {
        const std::shared_ptr<State> dying = std::move(state);
        // The observers are released here; the member is already empty, so nothing they reach
        // from their destructors touches the dying state.
    }
}

Disposable SubscriberListCore::Add(NodePtr observer) {
    if (!state) state = std::make_shared<State>();
    State& s = *state;
    const std::uint64_t id = s.nextId++;
    s.slots.push_back(State::Slot{id, false, std::move(observer)});
    ++s.live;
    return Disposable(std::weak_ptr<SubscriptionSource>(state), id);
}

Disposable SubscriberListCore::AddAndSend(NodePtr observer, const void* first) {
    ObserverNode* const added = observer.get();
    Disposable handle = Add(std::move(observer));
    const State::Delivery delivery(*state);
    added->Next(first);
    return handle;
}

void SubscriberListCore::Terminate(const std::exception_ptr* error) {
    if (!state) return;
    State& s = *state;
    const State::Delivery delivery(s);
    const std::uint64_t interruptions = ++s.interruptions;
    struct DetachAll {
        State& s;
        ~DetachAll() { s.MarkAllDead(); }
    } detach{s};
    const std::size_t count = s.slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        const State::Slot& slot = s.slots[i];
        if (slot.dead) continue;
        if (error != nullptr)
            slot.observer->Error(*error);
        else
            slot.observer->Completed();
        if (s.interruptions != interruptions) return;
    }
}

void SubscriberListCore::Deliver(const void* value) { Run<false>(*state, value); }
void SubscriberListCore::DeliverLatest(const void* value) { Run<true>(*state, value); }

void SubscriberListCore::OnError(const std::exception_ptr& error) { Terminate(&error); }
void SubscriberListCore::OnCompleted() { Terminate(nullptr); }

void SubscriberListCore::Clear() noexcept {
    if (!state) return;
    State& s = *state;
    ++s.interruptions;
    const State::Delivery delivery(s);
    s.MarkAllDead();
}

std::size_t SubscriberListCore::Count() const noexcept { return state ? state->live : 0; }

}  // namespace Qor::Platform::Rx::Detail
