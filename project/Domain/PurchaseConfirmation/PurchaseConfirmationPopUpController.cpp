/*
 * Runs a yes-or-no purchase question as an awaitable task. The public request methods differ in
 * how they describe the reward, and all end in Request, which publishes the values, opens the
 * scene and hands the pending task to Await. ConfirmPurchase or CancelPurchase completes that
 * task; Await then clears the shared state and passes the answer on. An engaged
 * purchaseCompletionSource is what marks a request as pending.
 */
#include "project/Domain/PurchaseConfirmation/PurchaseConfirmationPopUpController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::PurchaseConfirmation {

using Platform::Tasks::Task;

namespace {
constexpr const char* AlreadyInProgress = "A purchase confirmation is already in progress.";
constexpr const char* NoneInProgress = "No purchase confirmation is in progress.";
}  // namespace

PurchaseConfirmationPopUpController::PurchaseConfirmationPopUpController(
    std::shared_ptr<Items::IInventory> inventory,
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader)
    : inventory(std::move(inventory)), sceneLoader(std::move(sceneLoader)) {
    // The checks go through this-> because the parameters of the same names have already been
    // moved from.
    if (!this->inventory) throw Platform::ArgumentNullException("inventory");
    if (!this->sceneLoader) throw Platform::ArgumentNullException("sceneLoader");
}

Task<bool> PurchaseConfirmationPopUpController::AwaitPurchaseConfirmation(ItemPointer cost,
                                                                          ItemPointer reward,
                                                                          std::string title,
                                                                          std::string sinkName) {
    // Request checks this too, but only after rewardList would have been overwritten, so a refused
    // call has to stop here.
    if (purchaseCompletionSource)
        return Platform::Tasks::FromException<bool>(
            std::make_exception_ptr(Platform::InvalidOperationException(AlreadyInProgress)));
    rewardList.clear();
    rewardList.push_back(std::move(reward));
    // rewardList is passed as a copy, so the published list does not change when a later call
    // reuses the member.
    return Request(std::move(cost), rewardList, std::nullopt, std::move(title),
                   std::move(sinkName));
}

Task<bool> PurchaseConfirmationPopUpController::AwaitPurchaseConfirmation(
    ItemPointer cost, std::vector<ItemPointer> rewards, std::string title, std::string sinkName) {
    return Request(std::move(cost), std::move(rewards), std::nullopt, std::move(title),
                   std::move(sinkName));
}

Task<bool> PurchaseConfirmationPopUpController::AwaitPurchaseConfirmationWithText(
    ItemPointer cost, std::string rewardText, std::string title, std::string sinkName) {
    // The absent reward list is what makes the presenter show the text instead.
    return Request(std::move(cost), std::nullopt, std::move(rewardText), std::move(title),
                   std::move(sinkName));
}

Task<bool> PurchaseConfirmationPopUpController::Request(
    ItemPointer requestCost, std::optional<std::vector<ItemPointer>> requestRewards,
    std::optional<std::string> requestRewardText, std::string requestTitle,
    std::string requestSinkName) {
    // The refusal comes back as a failed task, so the caller meets it when awaiting, like the
    // answer itself.
    if (purchaseCompletionSource)
        return Platform::Tasks::FromException<bool>(
            std::make_exception_ptr(Platform::InvalidOperationException(AlreadyInProgress)));
    // The values and the completion source must be in place before Load: the pop-up reads the
    // values once, and its buttons throw when nothing is pending.
    cost.Set(std::move(requestCost));
    rewards.Set(std::move(requestRewards));
    title.Set(std::move(requestTitle));
    rewardText.Set(std::move(requestRewardText));
    sinkName = std::move(requestSinkName);
    purchaseCompletionSource.emplace();
    Task<bool> answer = purchaseCompletionSource->Task();
    sceneLoader->Load();
    return Await(this, std::move(answer));
}

// The coroutine does not own self, so the controller has to outlive the wait.
Task<bool> PurchaseConfirmationPopUpController::Await(PurchaseConfirmationPopUpController* self,
                                                      Task<bool> answer) {
    const bool confirmed = co_await answer;
    // Reset before returning, so a caller that asks again right after its answer finds nothing
    // pending.
    self->purchaseCompletionSource.reset();
    self->cost.Set(nullptr);
    self->rewards.Set(std::nullopt);
    self->title.Set(std::nullopt);
    self->rewardText.Set(std::nullopt);
    co_return confirmed;
}

void PurchaseConfirmationPopUpController::ConfirmPurchase() {
    if (!purchaseCompletionSource) throw Platform::InvalidOperationException(NoneInProgress);
    // Payment comes before the answer is set, because Await clears cost when it resumes. A null
    // cost short-circuits to false without touching the inventory.
    const bool paid = cost.Value() && inventory->TryRemove(*cost.Value(), sinkName);
    // A copy is completed, not the member, because setting the result can resume Await, which
    // destroys the member.
    Platform::Tasks::CompletionSource<bool> answer = *purchaseCompletionSource;
    answer.TrySetResult(paid);
    sceneLoader->Unload();
}

void PurchaseConfirmationPopUpController::CancelPurchase() {
    if (!purchaseCompletionSource) throw Platform::InvalidOperationException(NoneInProgress);
    // Copied for the same reason as in ConfirmPurchase.
    Platform::Tasks::CompletionSource<bool> answer = *purchaseCompletionSource;
    answer.TrySetResult(false);
    sceneLoader->Unload();
}

}  // namespace Qor::Falvenor::PurchaseConfirmation
