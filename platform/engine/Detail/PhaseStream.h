#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/FrameTick.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

namespace Qor::Platform::Engine::Detail {

// The per-frame stream of one phase. Delivery is synchronous, in subscription order, over the
// subscribers present when the phase's delivery starts: one added during it is told from the next
// frame on, one disposed during it is skipped if it was not told yet (an observer may dispose its
// own subscription). An error thrown by a subscriber is written to the engine log and the
// delivery goes on with the next one, so one faulty subscriber does not stop the frame.
//
// Handles refer to the stream weakly: disposing one after the engine is gone does nothing.
// The stream never completes; destroying it detaches every subscriber without telling them.
class PhaseStream final : public Rx::IFrameTickSource, public Rx::IObservable<Rx::FrameTick> {
public:
    PhaseStream() = default;
    ~PhaseStream() override { EndLifetime(); }

    // Refers to this stream; subscribing after the engine is gone does nothing.
    Rx::Observable<Rx::FrameTick> EveryFrame() override {
        return Rx::Observable<Rx::FrameTick>(static_cast<Rx::IObservable<Rx::FrameTick>&>(*this));
    }

    Rx::Disposable Subscribe(Rx::Observer<Rx::FrameTick> observer) override {
        const std::uint64_t id = state->nextId++;
        state->slots.push_back(
            Slot{id, std::make_unique<Rx::Observer<Rx::FrameTick>>(std::move(observer))});
        return Rx::Disposable::Create([owner = std::weak_ptr<State>(state), id] {
            if (auto alive = owner.lock()) alive->Kill(id);
        });
    }

    void Deliver(const Rx::FrameTick& tick) {
        const std::shared_ptr<State> keep = state;  // a subscriber may destroy the engine
        State& s = *keep;
        ++s.depth;
        const std::size_t count = s.slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Rx::Observer<Rx::FrameTick>* observer = s.slots[i].observer.get();
            if (s.slots[i].dead) continue;
            try {
                observer->OnNext(tick);
            } catch (...) {
                Log::Exception(std::current_exception(), "frame stream");
            }
        }
        if (--s.depth == 0 && s.dead != 0) s.Purge();
    }

    std::size_t SubscriberCount() const noexcept { return state->slots.size() - state->dead; }

private:
    struct Slot {
        std::uint64_t id;
        // Boxed so that it stays in place while the slots grow during a delivery.
        std::unique_ptr<Rx::Observer<Rx::FrameTick>> observer;
        bool dead = false;
    };

    struct State {
        std::vector<Slot> slots;  // ascending ids
        std::uint64_t nextId = 1;
        std::size_t dead = 0;
        int depth = 0;

        void Kill(std::uint64_t id) {
            const auto at =
                std::lower_bound(slots.begin(), slots.end(), id,
                                 [](const Slot& slot, std::uint64_t key) { return slot.id < key; });
            if (at == slots.end() || at->id != id || at->dead) return;
            if (depth == 0) {
                std::unique_ptr<Rx::Observer<Rx::FrameTick>> released = std::move(at->observer);
                slots.erase(at);
                return;
            }
            at->dead = true;  // released once the delivery is over
            ++dead;
        }

        void Purge() {
            std::vector<std::unique_ptr<Rx::Observer<Rx::FrameTick>>> released;
            for (Slot& slot : slots)
                if (slot.dead) released.push_back(std::move(slot.observer));
            std::erase_if(slots, [](const Slot& slot) { return slot.dead; });
            dead = 0;
        }
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Qor::Platform::Engine::Detail
