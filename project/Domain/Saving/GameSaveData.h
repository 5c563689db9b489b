#pragma once
#include <memory>

#include "common/BattlePass/Saving/BattlePassSaveDataCollection.h"
#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveData.h"
#include "common/LiveOpsEvents/LuckyDraw/Saving/LuckyDrawSaveData.h"
#include "common/LiveOpsEvents/LuckyWheel/Saving/LuckyWheelSaveData.h"
#include "common/LiveOpsEvents/Saving/LiveOpsEventsSaveData.h"
#include "common/NotificationBadges/Saving/NotificationBadgeSaveData.h"
#include "common/RandomShop/Saving/RandomShopSaveDataCollection.h"
#include "platform/serialization/Record.h"
#include "project/Domain/IdleIncome/IdleIncomeSaveData.h"
#include "project/Domain/Inventory/InventorySaveData.h"
#include "project/Domain/LevelUpgrades/LevelUpgradesSaveData.h"
#include "project/Domain/Saving/MetaSaveData.h"
#include "project/Domain/Shop/ShopSaveData.h"

namespace Qor::Falvenor::Saving {

// The player's whole saved game: one record per feature, written to the device as one
// version-tolerant object of 13 members in this order (the file holds nothing else: no magic
// number, version or checksum). Any record may be absent (null) after a read: a file from a
// version with fewer members, or a record stored as FF. CreateIfNull gives absent records empty
// ones.
//
// Ownership: the records are shared, never copied. Feature save-data controllers hold the same
// record objects and change them in place; Set makes this object share another's records.
struct GameSaveData {
    // True only in a cloud copy that must replace the local saved game; false in every saved
    // game written to the device.
    bool ForceOverwriteLocalSaveGame = false;
    std::shared_ptr<Saving::MetaSaveData> MetaSaveData;
    std::shared_ptr<Shop::ShopSaveData> ShopSaveData;
    std::shared_ptr<IdleIncome::IdleIncomeSaveData> IdleIncomeSaveData;
    std::shared_ptr<Inventory::InventorySaveData> InventorySaveData;
    std::shared_ptr<DailyLoginRewards::DailyLoginRewardsSaveData> DailyLoginRewardsSaveData;
    std::shared_ptr<LevelUpgrades::LevelUpgradesSaveData> LevelUpgradesSaveData;
    std::shared_ptr<Qor::LiveOpsEvents::LiveOpsEventsSaveData> LiveOpsEventsSaveData;
    std::shared_ptr<LuckyDraw::LuckyDrawSaveData> LuckyDrawSaveData;
    std::shared_ptr<BattlePass::BattlePassSaveDataCollection> BattlePassSaveDataCollection;
    std::shared_ptr<RandomShop::RandomShopSaveDataCollection> RandomShopSaveDataCollection;
    std::shared_ptr<Qor::LiveOpsEvents::LuckyWheel::LuckyWheelSaveData> LuckyWheelSaveData;
    std::shared_ptr<NotificationBadges::NotificationBadgeSaveData> NotificationBadgeSaveData;

    // Gives every absent record a new empty one, member by member in order (a new MetaSaveData
    // has its user id already). ForceOverwriteLocalSaveGame keeps its value.
    void CreateIfNull();

    // Makes this object share the twelve records of `other` (ForceOverwriteLocalSaveGame is not
    // copied). Setting an object to itself changes nothing.
    void Set(const GameSaveData& other);

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(GameSaveData, ForceOverwriteLocalSaveGame),
            QOR_MEMBER(GameSaveData, MetaSaveData), QOR_MEMBER(GameSaveData, ShopSaveData),
            QOR_MEMBER(GameSaveData, IdleIncomeSaveData),
            QOR_MEMBER(GameSaveData, InventorySaveData),
            QOR_MEMBER(GameSaveData, DailyLoginRewardsSaveData),
            QOR_MEMBER(GameSaveData, LevelUpgradesSaveData),
            QOR_MEMBER(GameSaveData, LiveOpsEventsSaveData),
            QOR_MEMBER(GameSaveData, LuckyDrawSaveData),
            QOR_MEMBER(GameSaveData, BattlePassSaveDataCollection),
            QOR_MEMBER(GameSaveData, RandomShopSaveDataCollection),
            QOR_MEMBER(GameSaveData, LuckyWheelSaveData),
            QOR_MEMBER(GameSaveData, NotificationBadgeSaveData));
    }
};

}  // namespace Qor::Falvenor::Saving
