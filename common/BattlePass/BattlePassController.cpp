/*
 * Runs a battle pass: progress and claims go in, and reactive values say which level is reached
 * and what can be claimed. Each list has a mirror set for fast lookup, and the two must change
 * together. Every change of progress, claims or tracks ends in OnProgressChanged, OnListsChanged
 * or RefreshRepeatable, which recompute the derived values from that state. Unlocking a track
 * waits for a store purchase, so it runs as a coroutine that keeps the controller alive.
 */
#include "common/BattlePass/BattlePassController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::BattlePass {

BattlePassController::BattlePassController(
    std::shared_ptr<const BattlePassConfig> config, std::shared_ptr<Items::IInventory> inventory,
    std::vector<ClaimedItem> savedClaimedItems, std::vector<std::int32_t> savedUnlockedTracks,
    std::int32_t savedProgress, std::int32_t savedRepeatableRewardsClaimedCount,
    std::shared_ptr<BattlePassControllerReactiveAsset> activeBattlePass, QuestList quests)
    : config(Platform::NotNull(std::move(config), "config")),
      inventory(Platform::NotNull(std::move(inventory), "inventory")),
      activeBattlePass(Platform::NotNull(std::move(activeBattlePass), "activeBattlePass")),
      claimedItems(savedClaimedItems),
      progress(savedProgress),
      unlockedTracks(savedUnlockedTracks),
      quests(std::move(quests)),
      repeatableRewardsClaimedCount(savedRepeatableRewardsClaimedCount) {
    // The saved lists are copied into the collections, not moved, because the mirror sets are
    // filled from them here.
    claimedSet.insert(savedClaimedItems.begin(), savedClaimedItems.end());
    unlockedSet.insert(savedUnlockedTracks.begin(), savedUnlockedTracks.end());
    const auto& tracks = this->config->Tracks;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const auto track = static_cast<std::int32_t>(t);
        if (tracks[t].IsUnlockedByDefault && !unlockedSet.contains(track))
            AppendUnlockedTrack(track);
    }
    // Both calls are needed: OnProgressChanged rescans the levels only when the reached level
    // differs, which a pass still at its starting level may not trigger.
    OnProgressChanged();
    OnListsChanged();
}

BattlePassController::~BattlePassController() = default;

// The set is filled first, so code that reacts to the list's change already finds the track
// unlocked.
void BattlePassController::AppendUnlockedTrack(std::int32_t track) {
    unlockedSet.insert(track);
    unlockedTracks.Add(track);
}

// The level's bounds are tested before its requirement is read, as the pair may come from a save
// or a caller and name a level or track the configuration lacks.
bool BattlePassController::IsClaimableNow(const ClaimedItem& item) const {
    const auto& required = config->RequiredProgressPerLevel;
    return !claimedSet.contains(item) && item.LevelIndex >= 0 &&
           static_cast<std::size_t>(item.LevelIndex) < required.size() &&
           progress.Value() >= required[item.LevelIndex] && unlockedSet.contains(item.TrackIndex) &&
           item.TrackIndex >= 0 &&
           static_cast<std::size_t>(item.TrackIndex) < config->Tracks.size();
}

void BattlePassController::AddProgress(std::int32_t amount) {
    // Summed in 64 bits so that the addition cannot overflow before the clamp.
    const std::int64_t sum = static_cast<std::int64_t>(progress.Value()) + amount;
    progress.Set(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    OnProgressChanged();
}

void BattlePassController::OnProgressChanged() {
    const auto& required = config->RequiredProgressPerLevel;
    // With requirements 0, 100, 250 and progress 120, two are met, so the reached level is 1.
    const auto reached = std::count_if(required.begin(), required.end(),
                                       [&](std::int32_t r) { return r <= progress.Value(); });
    // Compared before the new level is stored, or the two would always be equal. Progress within
    // one level cannot change which levels are claimable, so the scan over the tracks is skipped
    // then.
    const bool levelChanged = static_cast<std::int32_t>(reached) - 1 != reachedLevel.Value();
    reachedLevel.Set(static_cast<std::int32_t>(reached) - 1);
    RefreshClaimables();
    if (levelChanged) RefreshAnyLevelClaimable();
    RefreshRepeatable();
}

void BattlePassController::OnListsChanged() {
    RefreshClaimables();
    RefreshAnyLevelClaimable();
    RefreshRepeatable();
}

// Only pairs that were asked for through GetIsClaimable have an entry to update.
void BattlePassController::RefreshClaimables() {
    for (auto& [item, claimable] : isClaimableDictionary) claimable->Set(IsClaimableNow(item));
}

void BattlePassController::RefreshAnyLevelClaimable() {
    // A plain flag, so the temporary false during the scan is not published; observers see only
    // the combined value set at the end.
    anyLevelClaimable = false;
    const auto& tracks = config->Tracks;
    for (std::size_t t = 0; t < tracks.size() && !anyLevelClaimable; ++t) {
        const auto track = static_cast<std::int32_t>(t);
        if (!unlockedSet.contains(track)) continue;
        // Starts at 1 because level 0 carries no reward.
        for (std::size_t l = 1; l < tracks[t].RewardsPerLevel.size(); ++l) {
            if (IsClaimableNow(ClaimedItem{track, static_cast<std::int32_t>(l)})) {
                anyLevelClaimable = true;
                break;
            }
        }
    }
    RefreshIsAnyRewardClaimable();
}

void BattlePassController::RefreshRepeatable() {
    const std::int32_t step = config->RepeatableRewardsRequiredProgress;
    const auto& required = config->RequiredProgressPerLevel;
    std::int64_t earned = 0;
    // With a last requirement of 250, a step of 50 and progress 370, 120 / 50 gives 2 earned
    // rewards, claimable while fewer than 2 are claimed. Progress short of the last requirement
    // gives 0 or less. The step test also prevents a division by zero.
    if (step > 0 && !required.empty())
        earned = (static_cast<std::int64_t>(progress.Value()) - required.back()) / step;
    canClaimRepeatableReward.Set(earned > repeatableRewardsClaimedCount.Value());
    RefreshIsAnyRewardClaimable();
}

void BattlePassController::RefreshIsAnyRewardClaimable() {
    isAnyRewardClaimable.Set(anyLevelClaimable || canClaimRepeatableReward.Value());
}

// The returned reference stays valid as the map grows, since each property is allocated on its own
// and no entry is removed. Only the level is range-checked; an unknown track gets a property that
// stays false.
Platform::Rx::IReadOnlyReactiveProperty<bool>& BattlePassController::GetIsClaimable(
    ClaimedItem claimedItem) {
    if (auto found = isClaimableDictionary.find(claimedItem); found != isClaimableDictionary.end())
        return *found->second;
    if (claimedItem.LevelIndex < 0 ||
        static_cast<std::size_t>(claimedItem.LevelIndex) >= config->RequiredProgressPerLevel.size())
        throw Platform::ArgumentOutOfRangeException("index");
    auto made = std::make_unique<Platform::Rx::ReactiveProperty<bool>>(IsClaimableNow(claimedItem));
    auto& result = *made;
    isClaimableDictionary.emplace(claimedItem, std::move(made));
    return result;
}

Items::SerializableInventoryItemCollection BattlePassController::ClaimReward(
    ClaimedItem claimedItem) {
    // Going through GetIsClaimable means a level out of range raises its range error instead of
    // this one.
    if (!GetIsClaimable(claimedItem).Value())
        throw Platform::InvalidOperationException("Level is not claimable");
    const auto& rewards = config->Tracks.at(claimedItem.TrackIndex).RewardsPerLevel;
    if (static_cast<std::size_t>(claimedItem.LevelIndex) >= rewards.size())
        throw Platform::ArgumentOutOfRangeException("index");
    Items::SerializableInventoryItemCollection granted = rewards[claimedItem.LevelIndex];
    // The items are added before the claim is recorded, so if the inventory throws, the pair
    // remains unclaimed.
    inventory->Add(granted, RewardSource);
    claimedSet.insert(claimedItem);
    claimedItems.Add(claimedItem);
    OnListsChanged();
    return granted;
}

void BattlePassController::ClaimRepeatableReward() {
    if (!canClaimRepeatableReward.Value())
        throw Platform::InvalidOperationException("Cannot claim repeatable reward");
    inventory->Add(config->RepeatableRewards, RewardSource);
    // Each call claims one reward; the refresh then leaves the flag true while more earned ones
    // remain.
    repeatableRewardsClaimedCount.Set(repeatableRewardsClaimedCount.Value() + 1);
    RefreshRepeatable();
}

Platform::Tasks::Task<bool> BattlePassController::TryUnlockTrack(std::int32_t trackIndex) {
    return Unlock(shared_from_this(), trackIndex);
}

// Static with an owning pointer as parameter: the coroutine's copy keeps the controller alive
// while the store is awaited, even if its other owners let go.
Platform::Tasks::Task<bool> BattlePassController::Unlock(std::shared_ptr<BattlePassController> self,
                                                         std::int32_t trackIndex) {
    if (self->unlockedSet.contains(trackIndex))
        throw Platform::InvalidOperationException("Track is already unlocked");
    if (self->purchasesRunning.contains(trackIndex)) co_return false;
    const auto& tracks = self->config->Tracks;
    std::shared_ptr<InAppPurchases::ConsumableInAppPurchase> product;
    if (trackIndex >= 0 && static_cast<std::size_t>(trackIndex) < tracks.size() &&
        tracks[trackIndex].Purchase && tracks[trackIndex].Purchase->HasValue())
        product = tracks[trackIndex].Purchase->Value();
    if (!product)
        throw Platform::InvalidOperationException(
            Platform::Format("Track {0} has no purchase", trackIndex));

    // Marked before the wait, so a second call for this track during it returns false at the check
    // above.
    self->purchasesRunning.insert(trackIndex);
    InAppPurchases::PurchaseResultState result = InAppPurchases::PurchaseResultState::Failed;
    try {
        auto purchase = product->PurchaseAsync();
        result = co_await purchase;
    } catch (...) {
        // The mark must go on failure too, or later attempts at this track would keep returning
        // false.
        self->purchasesRunning.erase(trackIndex);
        throw;
    }
    self->purchasesRunning.erase(trackIndex);
    if (result != InAppPurchases::PurchaseResultState::Success) co_return false;
    // The event may have restarted during the wait and rebuilt the list, so membership is tested
    // again to keep a track from being listed twice.
    if (!self->unlockedSet.contains(trackIndex)) {
        self->AppendUnlockedTrack(trackIndex);
        self->OnListsChanged();
    }
    co_return true;
}

void BattlePassController::OnEventEnable() {
    // Requires that a shared_ptr already owns the controller, so this cannot be called from the
    // constructor.
    activeBattlePass->SetValue(shared_from_this());
    for (const auto& quest : quests) quest->SetIsEnabled(true);
}

// Only the quests are switched off; the active-pass holder is left as it is.
void BattlePassController::OnEventDisable() {
    for (const auto& quest : quests) quest->SetIsEnabled(false);
}

// Sets and lists are emptied in pairs and the default tracks put back before anything is
// recomputed. The reset signal comes last, so its subscribers read the finished state.
void BattlePassController::OnEventRestarted() {
    claimedSet.clear();
    claimedItems.Clear();
    progress.Set(0);
    unlockedSet.clear();
    unlockedTracks.Clear();
    const auto& tracks = config->Tracks;
    for (std::size_t t = 0; t < tracks.size(); ++t)
        if (tracks[t].IsUnlockedByDefault) AppendUnlockedTrack(static_cast<std::int32_t>(t));
    OnProgressChanged();
    OnListsChanged();
    onReset.OnNext(Platform::Rx::Unit{});
}

}  // namespace Qor::BattlePass
