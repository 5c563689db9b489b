#pragma once
#include <memory>

#include "platform/core/Vector2.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// The AI of one life of a unit: where the unit should go (the world presenter walks it there)
// and which action to use against whom.
class IGameUnitAIController {
public:
    virtual ~IGameUnitAIController() = default;

    // The point the unit steers to, world units.
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& SteeringTarget() = 0;
    // Starts the AI for the owner's current life; every handle goes into `disposables`, so the
    // AI stops when the life ends.
    virtual void Enable(Platform::Rx::CompositeDisposable& disposables,
                        const std::shared_ptr<IGameUnitController>& owner) = 0;

protected:
    IGameUnitAIController() = default;
};

}  // namespace Qor::Falvenor::Game
