#pragma once
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/LiveOpsEvents/LuckyDraw/ILuckyDrawController.h"
#include "common/LiveOpsEvents/LuckyDraw/Saving/LuckyDrawSaveData.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::LuckyDraw {

// Mirrors every draw's won slots into a LuckyDrawSaveData, under the draw's id, in winning order.
//
// Initialize, draw by draw in the given order: an id without an entry gets an empty list; then
// the controller watches the number of the draw's won slots (the current number first), and at
// each the list under the id is refilled with the won slots in their order, which signals a
// change while the controller is initialised. Then it marks itself initialised, which signals
// once. Nothing ever removes an entry, so a draw dropped from the configuration keeps its list.
//
// Dispose ends the subscriptions and marks the controller not initialised.
class LuckyDrawSaveDataController final : public Saving::SaveDataController<LuckyDrawSaveData>,
                                          public IInitializable,
                                          public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" for a missing record, "luckyDraws" for a missing draw.
    LuckyDrawSaveDataController(std::shared_ptr<LuckyDrawSaveData> saveData,
                                std::vector<std::shared_ptr<ILuckyDrawController>> luckyDraws);
    ~LuckyDrawSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    Platform::Rx::CompositeDisposable subscriptions;
    std::vector<std::shared_ptr<ILuckyDrawController>> luckyDraws;
};

}  // namespace Qor::LuckyDraw
