/*
 * Connects a frame source to a composite of tickables. The constructor fills the composite,
 * Initialize subscribes to the Update stream, and each delivered frame ticks the composite until
 * Dispose ends the subscription.
 */
#include "common/Ticks/TickProvider.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Ticks {

TickProvider::TickProvider(std::shared_ptr<Platform::Engine::IFrameSource> frameSource,
                           std::vector<std::shared_ptr<ITickable>> tickables)
    : TickProvider(std::move(frameSource),
                   std::make_shared<Platform::Rx::ReactiveProperty<float>>(1.0f),
                   std::move(tickables)) {}

TickProvider::TickProvider(std::shared_ptr<Platform::Engine::IFrameSource> frameSource,
                           Multiplier timeMultiplier,
                           std::vector<std::shared_ptr<ITickable>> tickables)
    : frameSource(std::move(frameSource)), timeMultiplier(std::move(timeMultiplier)) {
    // this-> is needed: the parameter of the same name has been moved from and is empty by now.
    if (!this->frameSource) throw Platform::ArgumentNullException("frameSource");
    if (!this->timeMultiplier) throw Platform::ArgumentNullException("timeMultiplier");
    // An empty pointer in the list makes Add throw, so construction fails.
    for (auto& tickable : tickables) compositeTickable->Add(std::move(tickable));
}

void TickProvider::Initialize() {
    if (updateSubscription.IsHeld()) return;
    // The callback shares ownership of the composite and the multiplier and does not capture this.
    // The multiplier is read at each frame: 0.5 with a delta of 0.02 ticks with 0.01.
    updateSubscription = frameSource->EveryFrame(Platform::Tasks::FramePhase::Update)
                             .Subscribe(Platform::Rx::Observer<Platform::Rx::FrameTick>(
                                 [composite = compositeTickable, multiplier = timeMultiplier](
                                     const Platform::Rx::FrameTick& tick) {
                                     composite->Tick(multiplier->Value() * tick.deltaTime);
                                 }));
}

void TickProvider::Dispose() { updateSubscription.Dispose(); }

}  // namespace Qor::Ticks
