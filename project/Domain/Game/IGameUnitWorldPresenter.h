#pragma once
#include <memory>

#include "platform/core/Vector2.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// A unit's place in the world. Units move, and are found by area searches, only through their
// presenter: every rule of the battle that needs a unit's position reads Position here.
class IGameUnitWorldPresenter {
public:
    virtual ~IGameUnitWorldPresenter() = default;

    // The unit it shows; empty when it shows none.
    virtual std::shared_ptr<IGameUnitController> GameUnit() const = 0;
    // The unit's position in world units.
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& Position() = 0;

protected:
    IGameUnitWorldPresenter() = default;
};

}  // namespace Qor::Falvenor::Game
