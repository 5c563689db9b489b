#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/IFrameSource.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameUnitAIController.h"

namespace Qor::Falvenor::Game {

// The AI of the player's unit: it picks the nearest living enemy and fights it.
//
// Enable: SteeringTarget = the owner's SpawnPosition and no target. The player update runs on
// every frame update of the frame source in which more than 0.2 seconds of its game time have
// passed since Enable, no use
// of an action is under way and the owner is alive. A target watch empties TargetEnemy as soon as
// the target's CurrentHealthFraction is 0 or less. Everything ends with the owner's life.
//
// Player update: without a target, the living enemy of ActiveUnits nearest to the owner becomes
// TargetEnemy (only a strictly nearer one replaces the best so far, so on equal distances the
// earliest in ActiveUnits wins), and nothing else happens that frame. With a target, the enemy
// chase steps run against it: the next available action, its range (or the smallest range of the
// owner's actions, or 100), standing within 0.95 x range or steering to the point 0.95 x range
// from the target towards the owner, and a use of the ready action when the target is within its
// MaximumRange.
class GameUnitPlayerAIController final
    : public IGameUnitAIController,
      public std::enable_shared_from_this<GameUnitPlayerAIController> {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;

    // ArgumentNullException "frames" without a frame source.
    GameUnitPlayerAIController(std::weak_ptr<IGameController> gameController,
                               std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~GameUnitPlayerAIController() override;
    GameUnitPlayerAIController(const GameUnitPlayerAIController&) = delete;
    GameUnitPlayerAIController& operator=(const GameUnitPlayerAIController&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& SteeringTarget() override {
        return steeringTarget;
    }
    void Enable(Platform::Rx::CompositeDisposable& disposables, const UnitPtr& owner) override;

    Platform::Rx::IReadOnlyReactiveProperty<UnitPtr>& TargetEnemy() { return targetEnemy; }
    bool IsExecutingAction() const noexcept { return isExecutingAction; }

private:
    void Update();
    void ChooseTarget(IGameController& game);
    void FightTarget(const UnitPtr& target);
    void WatchTarget(const UnitPtr& target);
    static Platform::Tasks::Task<void> FinishUse(std::weak_ptr<GameUnitPlayerAIController> self,
                                                 std::uint64_t lifeGeneration,
                                                 Platform::Tasks::Task<void> use);

    float GameTime() const { return static_cast<float>(frames->Time()); }

    std::weak_ptr<IGameController> gameController;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    Platform::Rx::ReactiveProperty<Platform::Vector2> steeringTarget;
    Platform::Rx::ReactiveProperty<UnitPtr> targetEnemy;
    float spawnTime = 0.0f;
    bool isExecutingAction = false;
    Platform::Rx::Disposable targetHealthWatch;
    IGameUnitController* owner = nullptr;  // the owner of the current life; set by Enable
    std::uint64_t generation = 0;          // advances with each life and at its end
};

}  // namespace Qor::Falvenor::Game
