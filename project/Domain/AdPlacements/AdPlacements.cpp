/*
 * Implements the game's two advertisement rewards as hooks that their base classes call: one
 * multiplies income for as long as a buff is active, the other pays out a fixed amount after a
 * successful watch. Both constructors reject null collaborators before the object can be used.
 */
#include <string>
#include <utility>
#include <vector>

#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"
#include "project/Domain/AdPlacements/InstantIncomeTimedAdPlacement.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::AdPlacements {

// config is copied to the base and moved only into the member: the base is initialised first, so
// moving it there would leave the member null.
IncomeBuffAdPlacement::IncomeBuffAdPlacement(
    std::shared_ptr<Ads::IRewardedAd> rewardedAd,
    std::shared_ptr<const IncomeBuffAdPlacementConfig> config,
    std::shared_ptr<ProcessingPipelines::IProcessingPipeline<BigDouble>> incomeProcessingPipeline,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : ExtendableBuffAdPlacement(std::move(rewardedAd), config, std::move(frames)),
      incomeProcessingPipeline(std::move(incomeProcessingPipeline)),
      config(std::move(config)) {
    if (!this->incomeProcessingPipeline)
        throw Platform::ArgumentNullException("incomeProcessingPipeline");
}

// The factor is captured by value, so the processor needs nothing from this object. With a factor
// of 2, an income of 500 leaves this step as 1000. The serial disposable holds one processor at a
// time, so the factor is not stacked.
void IncomeBuffAdPlacement::OnActive() {
    const BigDouble multiplier(static_cast<double>(config->IncomeMultiplier));
    incomeMultiplierProcessor.Set(incomeProcessingPipeline->AddFunctionProcessor(
        [multiplier](BigDouble value) { return value * multiplier; },
        Platform::Rx::Observable<Platform::Rx::Unit>(),
        ProcessingPipelines::IProcessingPipeline<BigDouble>::PostAdditiveMultiplyPriority));
}

// Setting an empty disposable disposes the held one, which takes the multiplier out of the
// pipeline.
void IncomeBuffAdPlacement::OnInactive() { incomeMultiplierProcessor.Set({}); }

InstantIncomeTimedAdPlacement::InstantIncomeTimedAdPlacement(
    std::shared_ptr<Ads::IRewardedAd> rewardedAd,
    std::shared_ptr<Items::IInventory> playerInventory,
    std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController)
    : TimedAdPlacement(std::move(rewardedAd)),
      playerInventory(std::move(playerInventory)),
      rewardsPopUpController(std::move(rewardsPopUpController)),
      reward(std::make_shared<const Items::InventoryItem>(
          std::string(ItemIds::Currencies::SoftCurrency), BigDouble(RewardAmount))) {
    if (!this->playerInventory) throw Platform::ArgumentNullException("playerInventory");
    if (!this->rewardsPopUpController)
        throw Platform::ArgumentNullException("rewardsPopUpController");
}

// The same item goes to the inventory and the pop-up, so the amount shown is the amount added.
// Adding comes first, so the payout does not wait for the pop-up.
void InstantIncomeTimedAdPlacement::OnSuccessfulWatch() {
    const Items::IReadOnlyInventory::ItemPointer item = reward.Value();
    playerInventory->Add(item, {});
    std::vector<Items::IReadOnlyInventory::ItemPointer> rewards{item};
    Platform::Tasks::Forget(rewardsPopUpController->Show(std::move(rewards)));
}

}  // namespace Qor::Falvenor::AdPlacements
