/*
 * Moves a level through its stages by counting enemy defeats reported by the damage service.
 * Enable publishes the index, the stage and then the count before it subscribes, so the first
 * defeat already finds a full counter. From then on CountDefeat drives everything from inside that
 * subscription. Index changes go through SetIndex, which keeps the published stage matched to the
 * index.
 */
#include "project/Domain/Game/GameStageController.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

namespace {
GameStageController::StagePtr StageAt(const std::vector<GameStageController::StagePtr>& stages,
                                      std::int32_t index) {
    // Entry 0 is never playable: of 3 stages only indexes 1 and 2 can give one. A null entry is
    // returned as it is and so counts as unplayable too.
    if (index < 1 || static_cast<std::size_t>(index) >= stages.size()) return nullptr;
    return stages[static_cast<std::size_t>(index)];
}
}  // namespace

GameStageController::GameStageController(std::shared_ptr<IGameDamageService> attackService)
    : attackService(std::move(attackService)) {
    if (!this->attackService) throw Platform::ArgumentNullException("attackService");
}

void GameStageController::SetIndex(std::int32_t index) {
    currentStageIndex.Set(index);
    currentStage.Set(StageAt(stages, index));
}

void GameStageController::ThrowIfNotPlayable(const std::vector<StagePtr>& stages,
                                             std::int32_t stageIndex) {
    if (!StageAt(stages, stageIndex))
        throw Platform::ArgumentOutOfRangeException(
            "stageIndex",
            Platform::Format("Stage index {0} is not a playable stage of a level with {1} stages.",
                             stageIndex, static_cast<std::int32_t>(stages.size())));
}

void GameStageController::Enable(std::vector<StagePtr> newStages, std::int32_t stageIndex,
                                 Platform::Rx::CompositeDisposable& disposables) {
    ThrowIfNotPlayable(newStages, stageIndex);
    stages = std::move(newStages);
    SetIndex(stageIndex);
    unitsLeftToDefeat.Set(currentStage.Value()->TargetEnemyKillCount);
    // The callback holds a bare this, so the caller must clear the disposables before this
    // controller is destroyed, and before another Enable, or each defeat would count twice.
    disposables.Add(attackService->OnUnitDefeated().Subscribe(
        [this](const std::shared_ptr<IGameUnitController>& unit) {
            if (unit->Side() == GameUnitSide::Enemy) CountDefeat();
        }));
}

void GameStageController::CountDefeat() {
    BigDouble left = unitsLeftToDefeat.Value();
    --left;
    unitsLeftToDefeat.Set(left);
    if (left > BigDouble::Zero) return;
    const auto last = static_cast<std::int32_t>(stages.size()) - 1;
    // With 3 stages last is 2: finishing stage 1 gives min(2, 2) = 2, finishing stage 2 gives
    // min(3, 2) = 2 again. The count below is read from currentStage, so it must be set after
    // this.
    SetIndex(std::min(currentStageIndex.Value() + 1, last));
    unitsLeftToDefeat.Set(currentStage.Value()->TargetEnemyKillCount);
}

GameStageController::~GameStageController() = default;

}  // namespace Qor::Falvenor::Game
