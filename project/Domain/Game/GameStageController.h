#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameStageController.h"

namespace Qor::Falvenor::Game {

// Counts the enemy defeats of the running level down, stage by stage.
//
// Enable(stages, stageIndex, disposables) stores the stages, sets the index (CurrentStage follows
// it: the stage at the index when 1 <= index < count, else empty), sets UnitsLeftToDefeat to the
// stage's TargetEnemyKillCount and counts every later defeat of an Enemy-side unit (the handle
// goes into `disposables`). A stage index that names no playable stage is refused before anything
// changes: ArgumentOutOfRangeException "stageIndex" "Stage index {0} is not a playable stage of a
// level with {1} stages.".
//
// Each enemy defeat: UnitsLeftToDefeat -= 1; at 0 or below the index becomes
// min(index + 1, count - 1) (the last stage repeats, raising no index change) and
// UnitsLeftToDefeat the target of the (new or same) stage. Defeats of the player's unit do not
// count. Properties notify only on a change.
class GameStageController final : public IGameStageController {
public:
    explicit GameStageController(std::shared_ptr<IGameDamageService> attackService);
    ~GameStageController() override;
    GameStageController(const GameStageController&) = delete;
    GameStageController& operator=(const GameStageController&) = delete;

    const std::vector<StagePtr>& Stages() const override { return stages; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentStageIndex() override {
        return currentStageIndex;
    }
    Platform::Rx::IReadOnlyReactiveProperty<StagePtr>& CurrentStage() override {
        return currentStage;
    }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& UnitsLeftToDefeat() override {
        return unitsLeftToDefeat;
    }
    void Enable(std::vector<StagePtr> stages, std::int32_t stageIndex,
                Platform::Rx::CompositeDisposable& disposables) override;

    // The refusal of Enable for a stage index that names no playable stage of `stages`, for
    // callers that must refuse before they change anything themselves.
    static void ThrowIfNotPlayable(const std::vector<StagePtr>& stages, std::int32_t stageIndex);

private:
    void SetIndex(std::int32_t index);
    void CountDefeat();

    std::shared_ptr<IGameDamageService> attackService;
    std::vector<StagePtr> stages;
    Platform::Rx::ReactiveProperty<std::int32_t> currentStageIndex{-1};
    Platform::Rx::ReactiveProperty<StagePtr> currentStage;
    Platform::Rx::ReactiveProperty<BigDouble> unitsLeftToDefeat;
};

}  // namespace Qor::Falvenor::Game
