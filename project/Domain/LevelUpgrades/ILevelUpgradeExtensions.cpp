/*
 * Turns an upgrade's two level properties into live streams. Each method combines the current and
 * the maximum level, so a change of either produces a new pair, with the current level at index 0
 * and the maximum at index 1, and then maps that pair to a flag, a cost or an affordability
 * stream. A null argument is rejected at the call, before a stream is built.
 */
#include "project/Domain/LevelUpgrades/ILevelUpgradeExtensions.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::Falvenor::LevelUpgrades {

namespace {

using Level = Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>;

// The upgrade's level properties as sources that keep the upgrade alive.
std::shared_ptr<Level> CurrentOf(const std::shared_ptr<ILevelUpgrade>& upgrade) {
    // The aliasing constructor points at the property but shares ownership of the whole upgrade,
    // so holding this source keeps the property valid.
    return std::shared_ptr<Level>(upgrade, &upgrade->CurrentLevel());
}
std::shared_ptr<Level> MaxOf(const std::shared_ptr<ILevelUpgrade>& upgrade) {
    return std::shared_ptr<Level>(upgrade, &upgrade->MaxLevel());
}

}  // namespace

Platform::Rx::Observable<bool> ILevelUpgradeExtensions::IsMaxLevel(
    std::shared_ptr<ILevelUpgrade> levelUpgrade) {
    if (!levelUpgrade) throw Platform::ArgumentNullException("levelUpgrade");
    return Platform::Rx::Select(
        Platform::Rx::CombineLatest(CurrentOf(levelUpgrade), MaxOf(levelUpgrade)),
        [](const std::vector<std::int32_t>& levels) { return levels[0] >= levels[1]; });
}

Platform::Rx::Observable<Items::SerializableInventoryItemCollection>
ILevelUpgradeExtensions::GetCostForNextLevel(std::shared_ptr<ILevelUpgrade> levelUpgrade) {
    if (!levelUpgrade) throw Platform::ArgumentNullException("levelUpgrade");
    const std::weak_ptr<ILevelUpgrade> weak = levelUpgrade;
    // The selector holds the upgrade only weakly, since the combined sources already own it. At
    // level 2 of 5 this yields the cost of level 3; at 5 of 5 it asks for no cost, because level 6
    // would be out of range.
    return Platform::Rx::Select(
        Platform::Rx::CombineLatest(CurrentOf(levelUpgrade), MaxOf(levelUpgrade)),
        [weak](const std::vector<std::int32_t>& levels) {
            const auto upgrade = weak.lock();
            if (!upgrade || levels[0] >= levels[1])
                return Items::SerializableInventoryItemCollection();
            return upgrade->GetCostForLevel(levels[0] + 1);
        });
}

Platform::Rx::Observable<bool> ILevelUpgradeExtensions::CanAfford(
    std::shared_ptr<ILevelUpgrade> levelUpgrade,
    std::shared_ptr<Items::IReadOnlyInventory> inventory) {
    if (!levelUpgrade) throw Platform::ArgumentNullException("levelUpgrade");
    if (!inventory) throw Platform::ArgumentNullException("inventory");
    const std::weak_ptr<ILevelUpgrade> weak = levelUpgrade;
    // Each level pair produces a new affordability stream, and Switch drops the one before it, so
    // inventory changes are never judged against the cost of a level already passed.
    return Platform::Rx::Switch(Platform::Rx::Select(
        Platform::Rx::CombineLatest(CurrentOf(levelUpgrade), MaxOf(levelUpgrade)),
        [weak, inventory](const std::vector<std::int32_t>& levels) {
            const auto upgrade = weak.lock();
            // At the maximum level there is nothing to buy.
            if (!upgrade || levels[0] >= levels[1]) return Platform::Rx::Return(false);
            return inventory->CanAffordAsObservable(
                upgrade->GetCostForLevel(levels[0] + 1).Items());
        }));
}

}  // namespace Qor::Falvenor::LevelUpgrades
