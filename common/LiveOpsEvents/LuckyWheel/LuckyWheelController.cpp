/*
 * Runs a weighted wheel whose spins are free, paid or earned by an advertisement. The three kinds
 * differ only in what is checked and counted first; each then goes through the same roll. A roll
 * does not credit the inventory directly: the processed items are held in a list until the rewards
 * pop-up reports that it is closed, or until Dispose. Initialize must have run for the pop-up to
 * trigger the grant.
 */
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

namespace {

// Whether the inventory affords the item, for every amount of the item's stack.
Platform::Rx::Observable<bool> AffordsEveryAmount(Items::IInventory& inventory,
                                                  const Items::SerializableInventoryItem& cost) {
    // The callback keeps a raw pointer to the inventory and its own copy of the cost, so the
    // inventory has to outlive the observable; the controller holds it by shared_ptr.
    Items::IInventory* const owner = &inventory;
    return Platform::Rx::Select(inventory.GetItemAmount(cost.UniqueId()),
                                [owner, cost](const BigDouble&) { return owner->CanAfford(cost); });
}

// The limit is copied into the callback. With an amount of 2, counts 0 and 1 give true and 2 gives
// false, so an amount of 0 allows no spin.
Platform::Rx::Observable<bool> IsBelow(Platform::Rx::ReactiveProperty<std::int32_t>& counter,
                                       std::int32_t amount) {
    return Platform::Rx::Select(counter,
                                [amount](const std::int32_t& count) { return count < amount; });
}

}  // namespace

// Members are read through this-> where the parameter of the same name has been moved from and is
// empty. The two counts are plain integers, so the parameters still serve for the starting values
// of the flags.
LuckyWheelController::LuckyWheelController(
    std::shared_ptr<const LuckyWheelConfig> config,
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
    std::shared_ptr<LuckyWheelControllerReactiveAsset> activeLuckyWheel,
    std::shared_ptr<Items::IInventory> inventory,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController,
    std::int32_t adSpinCount, std::int32_t freeSpinCount,
    std::shared_ptr<Platform::Services::IRandom> random)
    : config(Platform::NotNull(std::move(config), "config")),
      sceneLoader(Platform::NotNull(std::move(sceneLoader), "sceneLoader")),
      activeLuckyWheel(Platform::NotNull(std::move(activeLuckyWheel), "activeLuckyWheel")),
      inventory(Platform::NotNull(std::move(inventory), "inventory")),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      random(Platform::NotNull(std::move(random), "random")),
      adSpinCount(adSpinCount),
      freeSpinCount(freeSpinCount),
      canAffordSpin(AffordsEveryAmount(*this->inventory, this->config->CostPerSpin),
                    this->inventory->CanAfford(this->config->CostPerSpin)),
      canWatchAd(IsBelow(this->adSpinCount, this->config->AdSpinAmount),
                 adSpinCount < this->config->AdSpinAmount),
      canDoFreeSpin(IsBelow(this->freeSpinCount, this->config->FreeSpinAmount),
                    freeSpinCount < this->config->FreeSpinAmount),
      rewardProcessor(this->random),
      rewardsPopUpController(
          Platform::NotNull(std::move(rewardsPopUpController), "rewardsPopUpController")) {}

// Only disconnects the callback that captures this. Held rewards are not granted here, so Dispose
// has to run first.
LuckyWheelController::~LuckyWheelController() { subscriptions.Clear(); }

void LuckyWheelController::Initialize() {
    subscriptions.Add(rewardsPopUpController->IsPopUpOpen().Subscribe([this](const bool& open) {
        // The held list may be empty when this fires, which GrantUnclaimedRewards treats as
        // nothing to do.
        if (!open) GrantUnclaimedRewards();
    }));
}

void LuckyWheelController::Dispose() {
    // Grants what is still held, since after the subscriptions end no closing pop-up will do it.
    GrantUnclaimedRewards();
    subscriptions.Clear();
}

void LuckyWheelController::ThrowWhenEmpty() const {
    if (config->Rewards.empty())
        throw Platform::InvalidOperationException(
            "LuckyWheelController: No reward found, this should not happen.");
}

bool LuckyWheelController::TrySpin() {
    // Checked before a free spin is counted or a payment taken, so a wheel without segments costs
    // the player nothing.
    ThrowWhenEmpty();
    if (canDoFreeSpin.Value()) {
        // Raising the count is what moves canDoFreeSpin. With one free spin per cycle, the first
        // call sets the count to 1, and the next finds 1 < 1 false and has to pay.
        freeSpinCount.Set(freeSpinCount.Value() + 1);
    } else if (!inventory->TryRemove(config->CostPerSpin, SinkAndSource)) {
        return false;
    }
    Spin();
    return true;
}

Platform::Tasks::Task<bool> LuckyWheelController::TrySpinWithAd() {
    return SpinWithAd(weak_from_this(), config->RewardedAd);
}

Platform::Tasks::Task<bool> LuckyWheelController::SpinWithAd(
    Weak self, std::shared_ptr<Ads::IRewardedAd> rewardedAd) {
    {
        // The strong pointer is dropped at the end of this block, so a running advertisement does
        // not keep the wheel alive. The advertisement itself is held by the coroutine's own
        // parameter.
        const auto wheel = self.lock();
        if (!wheel || !wheel->canWatchAd.Value() || !rewardedAd) co_return false;
        wheel->ThrowWhenEmpty();
    }
    Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> showing = rewardedAd->Show();
    const Ads::IRewardedAd::ShowResult result = co_await std::move(showing);
    const auto wheel = self.lock();
    // The wheel may have been destroyed while the advertisement ran, and any result but Success
    // neither counts nor spins.
    if (!wheel || result != Ads::IRewardedAd::ShowResult::Success) co_return false;
    wheel->adSpinCount.Set(wheel->adSpinCount.Value() + 1);
    wheel->Spin();
    co_return true;
}

void LuckyWheelController::Spin() {
    const auto& segments = config->Rewards;
    float total = 0.0f;
    for (const auto& segment : segments) total += segment.Weight;
    // The roll is compared with the running sum of the weights, and a roll equal to a sum belongs
    // to that segment. With weights 1 and 3, the total is 4: rolls from 0 to 1 pick segment 0, and
    // rolls above 1 up to 4 pick segment 1.
    const float r = random->Range(0.0f, total);
    float runningSum = 0.0f;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        runningSum += segments[i].Weight;
        if (r > runningSum) continue;
        for (const auto& item : segments[i].RewardItems) {
            ItemPointer rolled = std::make_shared<const Items::SerializableInventoryItem>(item);
            // Runs before the item is stored, so that the pipeline acts on a reward before it is
            // held.
            rewardProcessor.Process(rolled);
            unclaimedRewards.push_back(std::move(rolled));
        }
        // Raised after the whole segment is held, so a listener that reacts by closing the pop-up
        // gets all of its items granted.
        onRewardIndexRolled.OnNext(static_cast<std::int32_t>(i));
        return;
    }
    // Reached only when the roll lies above every running sum.
    throw Platform::InvalidOperationException(
        "LuckyWheelController: No reward found, this should not happen.");
}

void LuckyWheelController::GrantUnclaimedRewards() {
    if (unclaimedRewards.empty()) return;
    // The list is emptied before the inventory is told, so a nested call triggered by the Add
    // finds nothing and cannot grant the same items twice. The explicit clear is needed because a
    // moved-from vector has no guaranteed content.
    std::vector<ItemPointer> granted = std::move(unclaimedRewards);
    unclaimedRewards.clear();
    inventory->Add(granted, SinkAndSource);
}

// Both limits open again through the flags that watch these counts. Rewards still held from the
// last cycle stay held.
void LuckyWheelController::OnEventRestarted() {
    adSpinCount.Set(0);
    freeSpinCount.Set(0);
}

void LuckyWheelController::OpenEvent() {
    // The page reads the wheel from the holder, so it is set before the scene is requested.
    // shared_from_this requires the controller to be owned by a shared_ptr.
    if (const auto holder = activeLuckyWheel.lock()) holder->Set(shared_from_this());
    sceneLoader->Load();
}

}  // namespace Qor::LiveOpsEvents::LuckyWheel
