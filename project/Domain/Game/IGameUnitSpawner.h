#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// Puts the player's unit and the enemies into the battle.
class IGameUnitSpawner : public virtual Object {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;

    // Every unit in play, the player's unit included.
    virtual Platform::Rx::IReadOnlyReactiveCollection<UnitPtr>& ActiveUnits() = 0;
    // The player's unit; empty between runs.
    virtual Platform::Rx::IReadOnlyReactiveProperty<UnitPtr>& PlayerUnit() = 0;
    // Creates the player's unit and starts the refill; its handles go into `disposables`.
    virtual void Enable(Platform::Rx::CompositeDisposable& disposables) = 0;
    // Disposes every active unit and empties PlayerUnit.
    virtual void Disable() = 0;

protected:
    IGameUnitSpawner() = default;
};

}  // namespace Qor::Falvenor::Game
