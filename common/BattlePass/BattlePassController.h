#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/BattlePass/BattlePassControllerReactiveAsset.h"
#include "common/BattlePass/IBattlePassController.h"
#include "common/Inventory/IInventory.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::BattlePass {

// The running battle pass over its saved claims, unlocked tracks, progress and repeatable-reward
// count. Make it with std::make_shared (the active-pass holder and the purchase flow share it).
// Main thread only.
//
// Construction copies the saved lists in their order and appends every track unlocked by
// default that the saved tracks lack, in track order.
//
// Derived values, kept up to date synchronously:
//   ReachedLevel: the number of requirements <= Progress, minus 1 (0 before level 1);
//   GetIsClaimable(pair): not claimed, Progress >= the level's requirement and the track is
//     unlocked (a track the configuration lacks is never claimable); one observable per pair,
//     kept for the controller's lifetime; a level beyond the levels is an
//     ArgumentOutOfRangeException "index";
//   CanClaimRepeatableReward: (Progress - last requirement) / RepeatableRewardsRequiredProgress
//     (truncated) > RepeatableRewardsClaimedCount; never with a step of 0 or less;
//   IsAnyRewardClaimable: some level from 1 on some track is claimable (recomputed when claims,
//     unlocked tracks or ReachedLevel change), or the repeatable reward is.
//
// ClaimReward grants the level's items into the inventory with the source "battle_pass" and
// records the pair; an unclaimable pair is "Level is not claimable" and changes nothing.
// ClaimRepeatableReward does the same with the repeatable reward ("Cannot claim repeatable
// reward"). AddProgress adds without a cap (a sum beyond the 32-bit range stops at its end).
//
// TryUnlockTrack buys the track's consumable product: an unlocked track fails the task with
// "Track is already unlocked", a track without a product with "Track {0} has no purchase";
// while one purchase of a track is running, another call for that track yields false without
// asking the store again. Success appends the track and yields true; Failed yields false.
//
// The event side: OnEventEnable makes this the active pass and enables every quest;
// OnEventDisable disables them; OnEventRestarted clears the claims, sets progress to 0, locks
// the bought tracks again (the default ones stay), then raises OnReset. The repeatable count
// is never reset.
class BattlePassController final : public IBattlePassController,
                                   public std::enable_shared_from_this<BattlePassController> {
public:
    static constexpr const char* RewardSource = "battle_pass";

    // ArgumentNullException "config", "inventory" or "activeBattlePass" for a missing one.
    BattlePassController(std::shared_ptr<const BattlePassConfig> config,
                         std::shared_ptr<Items::IInventory> inventory,
                         std::vector<ClaimedItem> savedClaimedItems,
                         std::vector<std::int32_t> savedUnlockedTracks, std::int32_t savedProgress,
                         std::int32_t savedRepeatableRewardsClaimedCount,
                         std::shared_ptr<BattlePassControllerReactiveAsset> activeBattlePass,
                         QuestList quests);
    ~BattlePassController() override;
    BattlePassController(const BattlePassController&) = delete;
    BattlePassController& operator=(const BattlePassController&) = delete;

    const std::shared_ptr<const BattlePassConfig>& Config() const override { return config; }
    const QuestList& Quests() const override { return quests; }
    Platform::Rx::IReadOnlyReactiveCollection<std::int32_t>& UnlockedTracks() override {
        return unlockedTracks;
    }
    Platform::Rx::IReadOnlyReactiveCollection<ClaimedItem>& ClaimedItems() override {
        return claimedItems;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& Progress() override { return progress; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& ReachedLevel() override {
        return reachedLevel;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnyRewardClaimable() override {
        return isAnyRewardClaimable;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& RepeatableRewardsClaimedCount()
        override {
        return repeatableRewardsClaimedCount;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanClaimRepeatableReward() override {
        return canClaimRepeatableReward;
    }
    void AddProgress(std::int32_t amount) override;
    using IBattlePassController::ClaimReward;
    Items::SerializableInventoryItemCollection ClaimReward(ClaimedItem claimedItem) override;
    using IBattlePassController::GetIsClaimable;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& GetIsClaimable(ClaimedItem claimedItem) override;
    Platform::Tasks::Task<bool> TryUnlockTrack(std::int32_t trackIndex) override;
    Platform::Rx::IObservable<Platform::Rx::Unit>& OnReset() override { return onReset; }
    void ClaimRepeatableReward() override;

    // The event side. The battle pass never raises the event's notification flag.
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
        return isNotificationActive;
    }
    bool ShowInDefaultEventsUI() const override { return false; }
    const std::string& Title() const override { return config->Title; }
    const Platform::UI::Sprite& Icon() const override { return config->Icon; }
    void OnEventEnable() override;
    void OnEventRestarted() override;
    void OnEventDisable() override;
    void OpenEvent() override {}

private:
    static Platform::Tasks::Task<bool> Unlock(std::shared_ptr<BattlePassController> self,
                                              std::int32_t trackIndex);

    bool IsClaimableNow(const ClaimedItem& item) const;
    void OnProgressChanged();
    void OnListsChanged();
    void RefreshClaimables();
    void RefreshAnyLevelClaimable();
    void RefreshRepeatable();
    void RefreshIsAnyRewardClaimable();
    void AppendUnlockedTrack(std::int32_t track);

    std::shared_ptr<const BattlePassConfig> config;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<BattlePassControllerReactiveAsset> activeBattlePass;
    Platform::Rx::ReactiveCollection<ClaimedItem> claimedItems;
    Platform::Rx::ReactiveProperty<std::int32_t> progress;
    Platform::Rx::ReactiveCollection<std::int32_t> unlockedTracks;
    Platform::Rx::ReactiveProperty<std::int32_t> reachedLevel;
    Platform::Rx::ReactiveProperty<bool> isAnyRewardClaimable{false};
    Platform::Rx::ReactiveProperty<bool> isNotificationActive{false};
    Platform::Rx::Subject<Platform::Rx::Unit> onReset;
    QuestList quests;
    Platform::Rx::ReactiveProperty<std::int32_t> repeatableRewardsClaimedCount;
    Platform::Rx::ReactiveProperty<bool> canClaimRepeatableReward{false};
    std::unordered_map<ClaimedItem, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>>
        isClaimableDictionary;

    // Mirrors of the two lists for the claimability rule.
    std::unordered_set<ClaimedItem> claimedSet;
    std::unordered_set<std::int32_t> unlockedSet;
    bool anyLevelClaimable = false;
    // The tracks whose purchase is running.
    std::set<std::int32_t> purchasesRunning;
};

}  // namespace Qor::BattlePass
