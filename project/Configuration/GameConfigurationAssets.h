#pragma once
#include <memory>
#include <vector>

#include "common/BattlePass/BattlePassConfigReactiveAsset.h"
#include "common/BattlePass/BattlePassQuestConfigReactiveAsset.h"
#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/LiveOpsEvents/LiveOpsEventConfigCollectionReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfigCollectionReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfigCollectionReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameLevelConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameTapDamageConfigReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitActionConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitEnemyAIConfigReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitLootConfigReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitStatsConfigReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Gear/GearConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Heroes/HeroConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Inventory/StartingInventoryConfigReactiveAsset.h"

namespace Qor::Falvenor::Configuration {

// The configuration assets of the game's data, each loaded (reset once) with its record or list as
// its default and the empty id, so that a container built from them binds every record under its
// type and the empty key: Get<Game::GameUnitLootConfig>(), Get<Game::GameLevelConfigList>() and
// so on.
struct GameConfigurationAssets {
    std::shared_ptr<Game::GameUnitStatsConfigReactiveAsset> unitStats;
    std::shared_ptr<Game::GameUnitEnemyAIConfigReactiveAsset> enemyAI;
    std::shared_ptr<Game::GameTapDamageConfigReactiveAsset> tapDamage;
    std::shared_ptr<Game::GameUnitLootConfigReactiveAsset> loot;
    std::shared_ptr<Game::GameUnitActionConfigListReactiveAsset> actions;
    std::shared_ptr<Game::GameUnitConfigListReactiveAsset> units;
    std::shared_ptr<Heroes::HeroConfigListReactiveAsset> heroes;
    std::shared_ptr<Gear::GearConfigListReactiveAsset> gear;
    std::shared_ptr<Game::GameLevelConfigListReactiveAsset> levels;
    std::shared_ptr<Grubbletin::Inventory::StartingInventoryConfigReactiveAsset> startingInventory;
    // The local live-ops schedules. Not among All(): the live-ops install step binds each schedule
    // under its own id.
    std::shared_ptr<LiveOpsEvents::LiveOpsEventConfigCollectionReactiveAsset> liveOpsEvents;
    // The lucky wheels and draws, null when their files are not there. Not among All(): the
    // start-up does not install live operations.
    std::shared_ptr<LiveOpsEvents::LuckyWheel::LuckyWheelConfigCollectionReactiveAsset> luckyWheels;
    std::shared_ptr<LuckyDraw::LuckyDrawConfigCollectionReactiveAsset> luckyDraws;
    // The battle pass, null when its file is not there. Not among All(): the start-up does not
    // install the battle pass.
    std::shared_ptr<BattlePass::BattlePassConfigReactiveAsset> battlePass;
    // The battle pass's quests, one asset each under the quest's id, in the file's order; none
    // when their file is not there. Not among All() either.
    std::vector<std::shared_ptr<BattlePass::BattlePassQuestConfigReactiveAsset>> battlePassQuests;

    // The ten assets in the order above, for a BootstrappingContainer.
    Qor::Bootstrapping::BootstrappingContainer::AssetList All() const {
        return {unitStats, enemyAI, tapDamage, loot,   actions,
                units,     heroes,  gear,      levels, startingInventory};
    }
};

}  // namespace Qor::Falvenor::Configuration
