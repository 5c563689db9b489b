#pragma once
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/LiveOpsEvents/LuckyWheel/ILuckyWheelController.h"
#include "common/LiveOpsEvents/LuckyWheel/Saving/LuckyWheelSaveData.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

// Mirrors every wheel's two spin counters into a LuckyWheelSaveData, under the wheel's id.
//
// Initialize, wheel by wheel in the given order: an id without an entry in a map gets the wheel's
// current counter there; then the controller subscribes to AdSpinCount and then FreeSpinCount,
// and each value (the current one first) is stored under the id and signals a change while the
// controller is initialised. Then it marks itself initialised, which signals once. A counter set
// to the value it holds signals nothing; nothing ever removes an entry, so a wheel dropped from
// the configuration keeps its counts.
//
// Dispose ends the subscriptions and marks the controller not initialised.
class LuckyWheelSaveDataController final : public Saving::SaveDataController<LuckyWheelSaveData>,
                                           public IInitializable,
                                           public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" for a missing record, "luckyWheels" for a missing wheel.
    LuckyWheelSaveDataController(std::shared_ptr<LuckyWheelSaveData> saveData,
                                 std::vector<std::shared_ptr<ILuckyWheelController>> luckyWheels);
    ~LuckyWheelSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    Platform::Rx::CompositeDisposable subscriptions;
    std::vector<std::shared_ptr<ILuckyWheelController>> luckyWheels;
};

}  // namespace Qor::LiveOpsEvents::LuckyWheel
