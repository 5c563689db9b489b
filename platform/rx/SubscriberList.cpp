#include "platform/rx/SubscriberList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Qor::Platform::Rx::Detail {

class SubscriberListCore::State final : public SubscriptionSource {
public:
    struct Slot {
        std::uint64_t id;
        bool dead;
        std::unique_ptr<ObserverNode> observer;  // the node stays in place while the slots grow
    };

    std::vector<Slot> slots;  // ascending ids
    std::uint64_t nextId = 1;
    std::uint64_t interruptions = 0;  // bumped when every subscriber is detached
    std::uint64_t latest = 0;         // bumped by each OnNextLatest
    std::size_t live = 0;
    std::size_t tombstones = 0;   // dead slots whose observer is not released yet
    unsigned depth = 0;           // deliveries running
    std::shared_ptr<State> self;  // set while the owner is gone and a delivery runs

    void Unsubscribe(std::uint64_t id) noexcept override;

    void Kill(Slot& slot) noexcept {
        slot.dead = true;
        --live;
        ++tombstones;
    }

    void MarkAllDead() noexcept {
        for (Slot& slot : slots)
            if (!slot.dead) Kill(slot);
    }

    // Releases the dead observers and drops their slots. Runs at depth 1, as a delivery of its
    // own, so that whatever an observer's destructor does to this list (subscribe, dispose,
    // emit) only marks or appends, and never moves slots under this loop.
    void ReleaseDead() noexcept {
        while (tombstones != 0) {
            tombstones = 0;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if (!slots[i].dead || !slots[i].observer) continue;
                std::unique_ptr<ObserverNode> released = std::move(slots[i].observer);
                released.reset();
            }
        }
        std::erase_if(slots, [](const Slot& slot) { return slot.dead; });
    }
};

// One running delivery: the depth count, and the clean-up when the outermost one unwinds. The
// common end (nothing to release) stays inline on the delivery path; the clean-up does not.
class SubscriberListCore::Delivery {
public:
    explicit Delivery(State& state) noexcept : state(state) { ++state.depth; }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() {
        if ((state.tombstones == 0 && !state.self) || state.depth > 1) [[likely]] {
            --state.depth;
            return;
        }
        Unwind(state);
    }

private:
    [[gnu::noinline, gnu::cold]] static void Unwind(State& state) noexcept {
        if (state.tombstones != 0) state.ReleaseDead();
        state.depth = 0;
        if (state.self) {
            const std::shared_ptr<State> last = std::move(state.self);  // frees the state
        }
    }

    State& state;
};

void SubscriberListCore::State::Unsubscribe(std::uint64_t id) noexcept {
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

Disposable SubscriberListCore::Add(std::unique_ptr<ObserverNode> observer) {
    if (!state) state = std::make_shared<State>();
    State& s = *state;
    const std::uint64_t id = s.nextId++;
    s.slots.push_back(State::Slot{id, false, std::move(observer)});
    ++s.live;
    return Disposable(std::weak_ptr<SubscriptionSource>(state), id);
}

Disposable SubscriberListCore::AddAndSend(std::unique_ptr<ObserverNode> observer,
                                          const void* first) {
    ObserverNode* const added = observer.get();
    Disposable handle = Add(std::move(observer));
    const Delivery delivery(*state);
    added->Next(first);
    return handle;
}

// Tells the subscribers present now, from the first on, until the list is interrupted (every
// subscriber detached) or, for the latest value, a newer value is being told. The common case of
// one subscriber has nothing to check after telling it, and keeps its path short.
template <bool Latest>
void SubscriberListCore::Run(const void* value) {
    State& s = *state;
    if constexpr (Latest) ++s.latest;
    const Delivery delivery(s);
    const std::size_t count = s.slots.size();
    if (count == 1) {
        const State::Slot& only = s.slots.front();
        if (!only.dead) only.observer->Next(value);
        return;
    }
    RunMany<Latest>(s, value, count);
}

template <bool Latest>
void SubscriberListCore::RunMany(State& s, const void* value, std::size_t count) {
    // Both counters only grow: their sum changes as soon as either does.
    const std::uint64_t stamp = s.interruptions + (Latest ? s.latest : 0);
    for (std::size_t i = 0; i < count; ++i) {
        const State::Slot& slot = s.slots[i];
        if (slot.dead) continue;
        slot.observer->Next(value);
        if (s.interruptions + (Latest ? s.latest : 0) != stamp) return;
    }
}

void SubscriberListCore::Deliver(const void* value) { Run<false>(value); }
void SubscriberListCore::DeliverLatest(const void* value) { Run<true>(value); }

void SubscriberListCore::Terminate(const std::exception_ptr* error) {
    if (!state) return;
    State& s = *state;
    const Delivery delivery(s);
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

void SubscriberListCore::OnError(const std::exception_ptr& error) { Terminate(&error); }
void SubscriberListCore::OnCompleted() { Terminate(nullptr); }

void SubscriberListCore::Clear() noexcept {
    if (!state) return;
    State& s = *state;
    ++s.interruptions;
    const Delivery delivery(s);
    s.MarkAllDead();
}

std::size_t SubscriberListCore::Count() const noexcept { return state ? state->live : 0; }

}  // namespace Qor::Platform::Rx::Detail
