#pragma once
#include "common/AsyncObservables/IAsyncObservable.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/Task.h"

namespace Qor::Falvenor::Gear {

// Opens gear chests with keys from the player's inventory.
class IGearChestController : public virtual Object {
public:
    // Raised once per chest that opens, after its key was taken and before its piece is rolled;
    // subscribers may hold the opening up (the chest's animation).
    virtual AsyncObservables::IAsyncObservable<Platform::Rx::Unit>& OnChestOpen() = 0;
    // Opens one chest; the task ends when the pop-up with its piece has closed.
    virtual Platform::Tasks::Task<void> OpenChest() = 0;

protected:
    IGearChestController() = default;
};

}  // namespace Qor::Falvenor::Gear
