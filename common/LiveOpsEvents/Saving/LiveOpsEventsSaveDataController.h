#pragma once
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"
#include "common/LiveOpsEvents/Saving/LiveOpsEventsSaveData.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::LiveOpsEvents {

// Mirrors every local schedule's restart cycle index into the saved game's live-ops record.
//
// Initialize, for each schedule in order: a schedule whose id the map lacks is entered with its
// current index; then its index is followed, the current value included, each value stored under
// the id and signalled (only while initialised). Then the controller marks itself initialised,
// which signals once. Entries of schedules no longer configured stay in the map.
//
// Dispose ends the subscriptions and marks the controller not initialised.
class LiveOpsEventsSaveDataController final
    : public Saving::SaveDataController<LiveOpsEventsSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" for a missing record, "localActiveControllers" for a
    // missing controller in the list.
    LiveOpsEventsSaveDataController(
        std::shared_ptr<LiveOpsEventsSaveData> saveData,
        std::vector<std::shared_ptr<LiveOpsEventLocalActiveController>> localActiveControllers);
    ~LiveOpsEventsSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    Platform::Rx::CompositeDisposable subscriptions;
    std::vector<std::shared_ptr<LiveOpsEventLocalActiveController>> localActiveControllers;
};

}  // namespace Qor::LiveOpsEvents
