#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Falvenor::Game {

class IGameController;

// Restarts the level when the player's unit dies.
class IGameOverController : public virtual Object {
public:
    // Starts one game-over watch over the run `gameController` has just started.
    virtual void Enable(std::shared_ptr<IGameController> gameController,
                        Platform::Rx::CompositeDisposable& disposables) = 0;

protected:
    IGameOverController() = default;
};

}  // namespace Qor::Falvenor::Game
