/*
 * Mirrors upgrade levels into the save record, in one direction only: levels flow from the
 * upgrades to LevelsPerId and are not read back here. The work is done by subscriptions made in
 * the constructor, not by Initialize.
 */
#include "project/Domain/LevelUpgrades/LevelUpgradesSaveDataController.h"

#include <string>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::LevelUpgrades {

LevelUpgradesSaveDataController::LevelUpgradesSaveDataController(
    std::shared_ptr<LevelUpgradesSaveData> saveData,
    std::vector<std::shared_ptr<ILevelUpgradeLevel>> levelUpgrades)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      levelUpgrades(std::move(levelUpgrades)) {
    // The whole list is checked before the first subscription, because subscribing writes the
    // current level at once; a rejected list therefore leaves the save data untouched.
    for (const auto& upgrade : this->levelUpgrades)
        if (!upgrade) throw Platform::ArgumentNullException("levelUpgrades");
    for (const auto& upgrade : this->levelUpgrades) {
        // The id is copied into the handler, while the controller is captured as a plain pointer,
        // so the handler must not run after the controller is gone.
        subscriptions.Add(upgrade->CurrentLevel().Subscribe(
            [this, id = upgrade->Id()](const std::int32_t& level) {
                OnSaveDataChanged(level, [this, &id](std::int32_t value) {
                    SaveData()->LevelsPerId.Set(id, value);
                });
            }));
    }
}

void LevelUpgradesSaveDataController::Initialize() { SetIsInitialized(true); }

void LevelUpgradesSaveDataController::Dispose() {
    subscriptions.Clear();
    SetIsInitialized(false);
}

LevelUpgradesSaveDataController::~LevelUpgradesSaveDataController() = default;

}  // namespace Qor::Falvenor::LevelUpgrades
