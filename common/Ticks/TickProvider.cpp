#include "common/Ticks/TickProvider.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Ticks {

TickProvider::TickProvider(std::vector<std::shared_ptr<ITickable>> tickables)
    : TickProvider(std::make_shared<Platform::Rx::ReactiveProperty<float>>(1.0f),
                   std::move(tickables)) {}

TickProvider::TickProvider(Multiplier timeMultiplier,
                           std::vector<std::shared_ptr<ITickable>> tickables)
    : timeMultiplier(std::move(timeMultiplier)) {
    if (!this->timeMultiplier) throw Platform::ArgumentNullException("timeMultiplier");
    for (auto& tickable : tickables) compositeTickable->Add(std::move(tickable));
}

void TickProvider::Initialize() {
    if (updateSubscription.IsHeld()) return;
    updateSubscription = Platform::Engine::Engine::Current().EveryUpdate().Subscribe(
        Platform::Rx::Observer<Platform::Rx::FrameTick>(
            [composite = compositeTickable,
             multiplier = timeMultiplier](const Platform::Rx::FrameTick& tick) {
                composite->Tick(multiplier->Value() * tick.deltaTime);
            }));
}

void TickProvider::Dispose() { updateSubscription.Dispose(); }

}  // namespace Qor::Ticks
