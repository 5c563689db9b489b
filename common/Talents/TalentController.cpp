/*
 * Runs one talent as a chain of reactive values. The inventory's amounts feed the owned shards and
 * the affordability, and the level feeds the next cost, the shard need and the highest-level flag.
 * The constructor sets up this chain, which goes on working after Dispose until destruction.
 * Initialize adds the two effects that Dispose takes away again: the stat changes and the
 * automatic unlock. A purchase only pays and sets the level; its subscribers do the rest.
 */
#include "common/Talents/TalentController.h"

#include <utility>

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Talents {

namespace {

constexpr std::string_view ShardSuffix = "-shard";

}  // namespace

std::string TalentController::TalentToShardItemId(std::string_view talentId) {
    return std::string(talentId) + std::string(ShardSuffix);
}

bool TalentController::IsShardItemId(std::string_view itemId) {
    return itemId.ends_with(ShardSuffix);
}

std::string TalentController::ShardItemIdToTalentId(std::string_view shardItemId) {
    if (!IsShardItemId(shardItemId))
        throw Platform::ArgumentException(
            Platform::Format("Shard item ID '{0}' does not end with '-shard'.", shardItemId));
    // "fire-shard" has 10 characters and the suffix 6, so the first 4 remain: "fire".
    return std::string(shardItemId.substr(0, shardItemId.size() - ShardSuffix.size()));
}

// The body and the shard id go through this->config, because the parameter of the same name has
// been moved from by then. The field config is declared before shardItemId and so is set first.
TalentController::TalentController(std::shared_ptr<const TalentConfig> config,
                                   std::shared_ptr<Items::IInventory> inventory,
                                   StatPipelineMap statPipelines, std::int32_t savedLevel)
    : config(Platform::NotNull(std::move(config), "config")),
      inventory(Platform::NotNull(std::move(inventory), "inventory")),
      statPipelines(std::move(statPipelines)),
      shardItemId(TalentToShardItemId(this->config->Id())) {
    const std::int32_t maxLevel = MaxLevel();
    std::int32_t level = savedLevel;
    if (savedLevel < 0 || savedLevel > maxLevel) {
        Platform::Log::Warning(Platform::Format(
            "Saved level {0} for talent {1} exceeds max level {2}. Clamping to max level.",
            savedLevel, this->config->Id(), maxLevel));
        // With 4 entries in Levels() the highest level is 3: a saved 7 becomes 3, a saved -2
        // becomes 0.
        level = savedLevel < 0 ? 0 : maxLevel;
    }
    auto& shardAmount = this->inventory->GetItemAmount(shardItemId);
    derivedSubscriptions.Add(shardAmount.Subscribe([this](const BigDouble& amount) {
        ownedShards.Set(BigDoubleVexloExtensions::FloorToInt(amount));
    }));
    // Subscribed before the level is set, so a saved level above 0 reaches the derived values by
    // the same path as a purchase.
    derivedSubscriptions.Add(
        currentLevel.Subscribe([this](const std::int32_t& value) { OnLevelChanged(value); }));
    currentLevel.Set(level);
}

TalentController::~TalentController() {
    Dispose();
    // These callbacks capture this, so they have to end before the fields they write are
    // destroyed.
    derivedSubscriptions.Clear();
}

// With no entries, or just the one for level 0, the result is 0 and the talent counts as finished
// from the start.
std::int32_t TalentController::MaxLevel() const {
    const auto count = static_cast<std::int32_t>(config->Levels().size());
    return count > 0 ? count - 1 : 0;
}

// Derives the cost, the shard counts and the affordability of the next level.
void TalentController::OnLevelChanged(std::int32_t level) {
    const bool atMax = level >= MaxLevel();
    ItemList cost;
    BigDouble shards(0);
    // Guards the index below: with 4 entries, level 2 reads entry 3, while level 3 is the highest
    // and entry 4 is not touched.
    if (!atMax) {
        for (const auto& entry : config->Levels()[static_cast<std::size_t>(level) + 1].Cost) {
            cost.push_back(
                std::make_shared<const Items::InventoryItem>(entry.UniqueId(), entry.Amount()));
            // Several cost entries of the shard item add up: 5 and 10 ask for 15 shards.
            if (entry.UniqueId() == shardItemId) shards = shards + entry.Amount();
        }
    }
    // Goes before canAffordToUpgrade, whose subscriber in Initialize reads this flag and must find
    // the one for the new level.
    isMaxLevel.Set(atMax);
    shardsRequiredForNextLevel.Set(BigDoubleVexloExtensions::FloorToInt(shards));
    // Both questions to the inventory come before the cost is moved into upgradeCost, which leaves
    // the local list without its contents.
    const bool affordableNow = inventory->CanAfford(cost);
    auto affordability = inventory->CanAffordAsObservable(cost);
    upgradeCost.Set(std::move(cost));
    canAffordToUpgrade.Set(affordableNow);
    // Replaces the subscription for the previous level's cost, which would otherwise go on writing
    // canAffordToUpgrade.
    affordSubscription.Set(affordability.Subscribe(
        [this](const bool& affordable) { canAffordToUpgrade.Set(affordable); }));
}

void TalentController::Initialize() {
    // A repeated call replaces the subscriptions instead of doubling them.
    disposables.Clear();
    disposables.Add(
        currentLevel.Subscribe([this](const std::int32_t& level) { ApplyLevel(level); }));
    disposables.Add(canAffordToUpgrade.Subscribe([this](const bool& affordable) {
        // A talent without a level to buy has nothing to unlock.
        if (!affordable || currentLevel.Value() != 0 || isMaxLevel.Value() ||
            !config->AutoUnlockFirstLevelIfAvailable())
            return;
        // Affordability can switch on and off several times before the next frame; one waiting
        // purchase is enough.
        if (autoUnlockPending) return;
        autoUnlockPending = true;
        if (!autoUnlockCancellation) autoUnlockCancellation.emplace();
        // Buying right here would change the inventory and the level from inside their own
        // notifications, so the purchase waits for a frame.
        Platform::Tasks::Forget(UnlockAtNextFrame(this, autoUnlockCancellation->Token()));
    }));
}

void TalentController::ApplyLevel(std::int32_t level) {
    // The former level's changes go first, so levels replace each other: at level 3 only the
    // changes of entry 3 are in force, not those of 1 and 2.
    statSubscriptions.Clear();
    if (level <= 0) return;
    for (const auto& change : config->Levels()[static_cast<std::size_t>(level)].StatChanges) {
        const auto found = statPipelines.find(change.StatId());
        if (found == statPipelines.end())
            throw Platform::KeyNotFoundException(Platform::Format(
                "The given key '{0}' was not present in the dictionary.", change.StatId()));
        statSubscriptions.Add(found->second->Apply(change));
    }
}

Platform::Tasks::Task<void> TalentController::UnlockAtNextFrame(
    TalentController* self, Platform::Tasks::CancellationToken token) {
    Platform::Tasks::Task<void> frame =
        Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::Update, token);
    co_await frame;
    // Lowered before the checks, so that after an attempt without a purchase a later change of
    // affordability can start another wait.
    self->autoUnlockPending = false;
    // A purchase by hand may have come during the wait; without this test the talent would buy
    // level 2 by itself.
    if (self->currentLevel.Value() != 0 || self->isMaxLevel.Value()) co_return;
    self->TryUpgrade();
}

bool TalentController::TryUpgrade() {
    if (isMaxLevel.Value())
        throw Platform::InvalidOperationException(
            Platform::Format("Talent {0} is already at max level.", config->Id()));
    // A copy, so the removal keeps its list even if something that reacts to the inventory
    // replaces upgradeCost meanwhile.
    const ItemList cost = upgradeCost.Value();
    // Payment comes first; when it is refused the level stays as it was.
    if (!inventory->TryRemove(cost, std::string_view())) return false;
    currentLevel.Set(currentLevel.Value() + 1);
    return true;
}

void TalentController::Dispose() {
    if (autoUnlockCancellation) {
        autoUnlockCancellation->Cancel();
        autoUnlockCancellation.reset();
    }
    // A cancelled wait does not get to lower this flag, and a flag left up would block the
    // automatic unlock after another Initialize.
    autoUnlockPending = false;
    disposables.Clear();
    // Kept apart from disposables because ApplyLevel renews them at each level; they need their
    // own clearing here.
    statSubscriptions.Clear();
}

}  // namespace Qor::Talents
