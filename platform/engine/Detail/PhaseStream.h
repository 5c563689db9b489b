#pragma once
#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/rx/FrameTick.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SubscriberList.h"

namespace Qor::Platform::Engine::Detail {

// The per-frame stream of one phase. Delivery follows SubscriberList (subscription order, over
// the subscribers present when the phase starts; one disposed during the delivery is skipped),
// except that an error thrown by a subscriber is written to the engine log and the delivery goes
// on with the next one: one faulty subscriber does not stop the frame.
class PhaseStream final : public Rx::IFrameTickSource, public Rx::IObservable<Rx::FrameTick> {
public:
    PhaseStream() = default;
    ~PhaseStream() override { EndLifetime(); }

    // Refers to this stream; subscribing after the engine is gone does nothing.
    Rx::Observable<Rx::FrameTick> EveryFrame() override {
        return Rx::Observable<Rx::FrameTick>(static_cast<Rx::IObservable<Rx::FrameTick>&>(*this));
    }

    Rx::Disposable Subscribe(Rx::Observer<Rx::FrameTick> observer) override {
        return subscribers.Add(Rx::Observer<Rx::FrameTick>(
            [observer = std::move(observer)](const Rx::FrameTick& tick) {
                try {
                    observer.OnNext(tick);
                } catch (...) {
                    Log::Exception(std::current_exception(), "frame stream");
                }
            }));
    }

    void Deliver(const Rx::FrameTick& tick) { subscribers.OnNext(tick); }
    std::size_t SubscriberCount() const noexcept { return subscribers.Count(); }

private:
    Rx::SubscriberList<Rx::FrameTick> subscribers;
};

}  // namespace Qor::Platform::Engine::Detail
