#pragma once
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Ticks/CompositeTickable.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Ticks {

// Drives a composite of tickables from a frame source: after Initialize, on the source's Update
// stream, it ticks its own composite (which holds the tickables given at construction, in order)
// with the time multiplier's current value times the frame's scaled delta time. A time scale of
// 0 ticks with 0.
//
// Errors: an error that escapes a tick is written to the engine log by the stream, and the
// provider goes on ticking at the next frame.
//
// Initialize subscribes once: a second call while it ticks changes nothing. Dispose ends the
// subscription; it is idempotent and harmless before Initialize. Destroying the provider ends it
// too. A source whose engine is gone delivers nothing, so nothing is ticked then.
class TickProvider final : public IInitializable, public Platform::Rx::IDisposable {
public:
    using Multiplier = std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<float>>;

    // A multiplier fixed at 1. Null arguments are ArgumentNullExceptions naming them.
    TickProvider(std::shared_ptr<Platform::Engine::IFrameSource> frameSource,
                 std::vector<std::shared_ptr<ITickable>> tickables);
    TickProvider(std::shared_ptr<Platform::Engine::IFrameSource> frameSource,
                 Multiplier timeMultiplier, std::vector<std::shared_ptr<ITickable>> tickables);
    TickProvider(const TickProvider&) = delete;
    TickProvider& operator=(const TickProvider&) = delete;
    ~TickProvider() override = default;

    void Initialize() override;
    void Dispose() override;

    bool IsRunning() const noexcept { return updateSubscription.IsHeld(); }
    const std::shared_ptr<CompositeTickable>& Composite() const noexcept {
        return compositeTickable;
    }

private:
    std::shared_ptr<Platform::Engine::IFrameSource> frameSource;
    std::shared_ptr<CompositeTickable> compositeTickable = std::make_shared<CompositeTickable>();
    Multiplier timeMultiplier;
    Platform::Rx::Disposable updateSubscription;
};

}  // namespace Qor::Ticks
