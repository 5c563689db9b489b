#pragma once
#include <cstdint>
#include <memory>

#include "common/AsyncObservables/IAsyncObservable.h"
#include "common/BigNumbers/BigDouble.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/GameUnitActionConfig.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// One action of one owner unit.
class IGameUnitActionController {
public:
    virtual ~IGameUnitActionController() = default;

    // The configuration of the current owner's action; empty while the action is pooled.
    virtual const std::shared_ptr<GameUnitActionConfig>& Config() const = 0;
    // Seconds until the action can be used again; 0 when ready.
    virtual Platform::Rx::IReadOnlyReactiveProperty<float>& CooldownRemaining() = 0;
    // Raised with the target at the start of each use; subscribers may block the use.
    virtual AsyncObservables::IAsyncObservable<std::shared_ptr<IGameUnitController>>& OnUse() = 0;
    // Whether the AI may pick it.
    virtual bool CanBeUsedAutomatically() const = 0;
    // Uses the action against the target; the task fails with InvalidOperationException
    // "Action is on cooldown." while CooldownRemaining is above 0.
    virtual Platform::Tasks::Task<void> UseAgainst(std::shared_ptr<IGameUnitController> target) = 0;
    // The configured value at `index`, scaled by the owner's attribute when so configured.
    virtual BigDouble GetValue(std::int32_t index) const = 0;

protected:
    IGameUnitActionController() = default;
};

}  // namespace Qor::Falvenor::Game
