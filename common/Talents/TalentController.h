#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/ProcessingPipelines/IProcessingPipelineStat.h"
#include "common/Talents/ITalentController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::Talents {

using StatPipelineMap =
    std::map<std::string, std::shared_ptr<ProcessingPipelines::IProcessingPipelineStat<>>,
             std::less<>>;

// A talent over an inventory and the game's stats. A saved level outside 0..highest is clamped
// with a warning. From Initialize to Dispose the stat changes of the current level (only those)
// are applied to the stats of statPipelines; a talent set to unlock by itself buys level 1 at
// the first frame update after its cost becomes affordable (the affordability is tested again
// then), never a higher level and never when it has no level to buy.
class TalentController final : public ITalentController,
                               public IInitializable,
                               public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "config" or "inventory" for a missing one.
    TalentController(std::shared_ptr<const TalentConfig> config,
                     std::shared_ptr<Items::IInventory> inventory, StatPipelineMap statPipelines,
                     std::int32_t savedLevel);
    ~TalentController() override;
    TalentController(const TalentController&) = delete;
    TalentController& operator=(const TalentController&) = delete;

    void Initialize() override;
    void Dispose() override;

    const TalentConfig& Config() const override { return *config; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() override {
        return currentLevel;
    }
    Platform::Rx::IReadOnlyReactiveProperty<ItemList>& UpgradeCost() override {
        return upgradeCost;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& ShardsRequiredForNextLevel() override {
        return shardsRequiredForNextLevel;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& OwnedShards() override {
        return ownedShards;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsMaxLevel() override { return isMaxLevel; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordToUpgrade() override {
        return canAffordToUpgrade;
    }
    bool TryUpgrade() override;

    // talentId + "-shard".
    static std::string TalentToShardItemId(std::string_view talentId);
    static std::string TalentToShardItemId(const ITalentController& talent) {
        return TalentToShardItemId(talent.Config().Id());
    }
    static std::string TalentToShardItemId(const TalentConfig& talent) {
        return TalentToShardItemId(talent.Id());
    }
    static bool IsShardItemId(std::string_view itemId);
    // The id without its "-shard" ending; any other text is an ArgumentException "Shard item ID
    // '<text>' does not end with '-shard'.".
    static std::string ShardItemIdToTalentId(std::string_view shardItemId);

private:
    std::int32_t MaxLevel() const;
    void OnLevelChanged(std::int32_t level);
    void ApplyLevel(std::int32_t level);
    static Platform::Tasks::Task<void> UnlockAtNextFrame(TalentController* self,
                                                         Platform::Tasks::CancellationToken token);

    std::shared_ptr<const TalentConfig> config;
    std::shared_ptr<Items::IInventory> inventory;
    StatPipelineMap statPipelines;
    std::string shardItemId;
    Platform::Rx::ReactiveProperty<std::int32_t> currentLevel;
    Platform::Rx::ReactiveProperty<ItemList> upgradeCost;
    Platform::Rx::ReactiveProperty<bool> isMaxLevel;
    Platform::Rx::ReactiveProperty<bool> canAffordToUpgrade;
    Platform::Rx::ReactiveProperty<std::int32_t> shardsRequiredForNextLevel;
    Platform::Rx::ReactiveProperty<std::int32_t> ownedShards;
    Platform::Rx::CompositeDisposable derivedSubscriptions;
    Platform::Rx::SerialDisposable affordSubscription;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::CompositeDisposable statSubscriptions;
    std::optional<Platform::Tasks::CancellationSource> autoUnlockCancellation;
    bool autoUnlockPending = false;
};

}  // namespace Qor::Talents
