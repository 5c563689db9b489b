/*
 * Pays out a collected quest: the constructor passes state and condition to the quest base and
 * keeps the configuration and the observable, which OnCollect reads to add the progress.
 */
#include "common/BattlePass/BattlePassQuestController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::BattlePass {

BattlePassQuestController::BattlePassQuestController(
    std::shared_ptr<const BattlePassQuestConfig> config,
    std::shared_ptr<BattlePassObservable> battlePassController, Quests::QuestState savedState,
    std::shared_ptr<Quests::FulfillableCondition> condition)
    : QuestController(savedState, std::move(condition)),
      config(Platform::NotNull(std::move(config), "config")),
      battlePassController(
          Platform::NotNull(std::move(battlePassController), "battlePassController")) {}

void BattlePassQuestController::OnCollect() {
    // An observable without a value and one that holds null both give null here, so one test
    // covers both. The local pointer also keeps the pass alive through AddProgress.
    const std::shared_ptr<IBattlePassController> pass =
        battlePassController->HasValue() ? battlePassController->Value() : nullptr;
    if (!pass) {
        Platform::Log::Error(
            Platform::Format("Quest {0} was collected without a battle pass", config->Id));
        return;
    }
    pass->AddProgress(config->RewardedBattlePassProgress);
}

}  // namespace Qor::BattlePass
