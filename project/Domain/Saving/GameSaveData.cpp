/*
 * Fills in and shares the feature records that make up a saved game. CreateIfNull completes a new
 * or decoded game so that later code can dereference its records; Set points an existing game
 * object at another's records, so holders of the object itself see the new ones.
 */
#include "project/Domain/Saving/GameSaveData.h"

namespace Qor::Falvenor::Saving {

namespace {

template <class R>
void CreateIfAbsent(std::shared_ptr<R>& record) {
    // A record that is present stays, so a second call changes nothing.
    if (!record) record = std::make_shared<R>();
}

}  // namespace

void GameSaveData::CreateIfNull() {
    CreateIfAbsent(MetaSaveData);
    CreateIfAbsent(ShopSaveData);
    CreateIfAbsent(IdleIncomeSaveData);
    CreateIfAbsent(InventorySaveData);
    CreateIfAbsent(DailyLoginRewardsSaveData);
    CreateIfAbsent(LevelUpgradesSaveData);
    CreateIfAbsent(LiveOpsEventsSaveData);
    CreateIfAbsent(LuckyDrawSaveData);
    CreateIfAbsent(BattlePassSaveDataCollection);
    CreateIfAbsent(RandomShopSaveDataCollection);
    CreateIfAbsent(LuckyWheelSaveData);
    CreateIfAbsent(NotificationBadgeSaveData);
}

void GameSaveData::Set(const GameSaveData& other) {
    if (&other == this) return;
    // A record that is null in `other` becomes null here too. A record added to the struct needs a
    // line here, or the old one would stay in place.
    MetaSaveData = other.MetaSaveData;
    ShopSaveData = other.ShopSaveData;
    IdleIncomeSaveData = other.IdleIncomeSaveData;
    InventorySaveData = other.InventorySaveData;
    DailyLoginRewardsSaveData = other.DailyLoginRewardsSaveData;
    LevelUpgradesSaveData = other.LevelUpgradesSaveData;
    LiveOpsEventsSaveData = other.LiveOpsEventsSaveData;
    LuckyDrawSaveData = other.LuckyDrawSaveData;
    BattlePassSaveDataCollection = other.BattlePassSaveDataCollection;
    RandomShopSaveDataCollection = other.RandomShopSaveDataCollection;
    LuckyWheelSaveData = other.LuckyWheelSaveData;
    NotificationBadgeSaveData = other.NotificationBadgeSaveData;
}

}  // namespace Qor::Falvenor::Saving
