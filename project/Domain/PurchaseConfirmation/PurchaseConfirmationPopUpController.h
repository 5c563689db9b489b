#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "project/Domain/PurchaseConfirmation/IPurchaseConfirmationPopUpController.h"

namespace Qor::Falvenor::PurchaseConfirmation {

// One confirmation at a time. A request sets the shown values, opens the pop-up and waits; a
// second request meanwhile is an InvalidOperationException "A purchase confirmation is already in
// progress." (the first keeps waiting, its values stay). Confirm takes the price from the
// inventory with the request's sink name and answers whether it could; cancel answers false and
// takes nothing; both close the pop-up, and either with nothing pending is an
// InvalidOperationException "No purchase confirmation is in progress.". The shown values are
// cleared when the waiting request resumes.
class PurchaseConfirmationPopUpController final : public IPurchaseConfirmationPopUpController {
public:
    // A null inventory or loader is an ArgumentNullException.
    PurchaseConfirmationPopUpController(std::shared_ptr<Items::IInventory> inventory,
                                        std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader);

    Platform::Tasks::Task<bool> AwaitPurchaseConfirmation(ItemPointer cost, ItemPointer reward,
                                                          std::string title,
                                                          std::string sinkName) override;
    Platform::Tasks::Task<bool> AwaitPurchaseConfirmation(ItemPointer cost,
                                                          std::vector<ItemPointer> rewards,
                                                          std::string title,
                                                          std::string sinkName) override;
    Platform::Tasks::Task<bool> AwaitPurchaseConfirmationWithText(ItemPointer cost,
                                                                  std::string rewardText,
                                                                  std::string title,
                                                                  std::string sinkName) override;
    Platform::Rx::IReadOnlyReactiveProperty<ItemPointer>& Cost() override { return cost; }
    Platform::Rx::IReadOnlyReactiveProperty<std::optional<std::vector<ItemPointer>>>& Rewards()
        override {
        return rewards;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::optional<std::string>>& Title() override {
        return title;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::optional<std::string>>& RewardText() override {
        return rewardText;
    }
    void CancelPurchase() override;
    void ConfirmPurchase() override;

private:
    Platform::Tasks::Task<bool> Request(ItemPointer cost,
                                        std::optional<std::vector<ItemPointer>> rewards,
                                        std::optional<std::string> rewardText, std::string title,
                                        std::string sinkName);
    static Platform::Tasks::Task<bool> Await(PurchaseConfirmationPopUpController* self,
                                             Platform::Tasks::Task<bool> answer);

    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    Platform::Rx::ReactiveProperty<ItemPointer> cost;
    Platform::Rx::ReactiveProperty<std::optional<std::vector<ItemPointer>>> rewards;
    Platform::Rx::ReactiveProperty<std::optional<std::string>> title;
    Platform::Rx::ReactiveProperty<std::optional<std::string>> rewardText;
    std::optional<Platform::Tasks::CompletionSource<bool>> purchaseCompletionSource;
    std::vector<ItemPointer> rewardList;
    std::string sinkName;
};

}  // namespace Qor::Falvenor::PurchaseConfirmation
