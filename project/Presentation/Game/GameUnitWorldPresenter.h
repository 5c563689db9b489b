#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/core/Vector2.h"
#include "platform/engine/WeakRef.h"
#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/IColliderOwner.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/world/SkeletonAnimation.h"
#include "project/Domain/Game/GameUnitWorldPresenterConfig.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Game/IGameUnitWorldPresenter.h"

namespace Qor::Falvenor::Game::Presentation {

// One unit of the battle on screen, and the unit's place in the world: a pooled scene object with
// a skeletal animation that walks towards the point its unit's AI steers to, plays its attack
// when the unit uses an action, and shrinks away when the unit leaves the battle. The battle
// reads every unit's position from it (IGameUnitWorldPresenter), so it owns the units' movement.
//
// A unit arrives (OnModelChanged):
//   1. the node's scale becomes (1, 1, 1) (undoing an earlier shrink) and no attack is under way;
//   2. every sub-presenter is given the unit;
//   3. the node is placed at the unit's SpawnPosition (z 0) and Position becomes it;
//   4. the presenter registers itself with the unit's SetWorldPresenter (which refuses with
//      InvalidOperationException "World presenter is already set." when the unit already has
//      another presenter; the error reaches whoever gave the model);
//   5. while no attack is under way, a step at each frame's late update (after the AIs steered
//      at the update) walks it: straight towards SteeringTarget by at most MovementSpeed (as a
//      32-bit float) x the frame's scaled delta, exactly onto the target when within the step;
//      Position follows the node. At least 0.1 away from the target with a speed above 0.1 it
//      plays "walking" (looping; not restarted while it plays) and faces the way it moved (an
//      equal x keeps the facing); otherwise it plays "idle" (looping);
//   6. the count of the unit's Actions is followed (the current count at once): on each delivery
//      every action's OnUse gets a blocking handler at order 0 that runs PerformAction, so an
//      action's use waits for the attack's wind-up before its effect.
// While it shows a unit, its circle collider (ColliderRadius, owned by the presenter, which is
// its owner) is registered in the battle's 2D world from the world holder at the node's
// position, so the battle's area searches find the unit through the presenter.
//
// PerformAction(target): "attack" on track 0 (not looping), movement stops; it faces the target
// (an equal x keeps the facing); after the wind-up of an attack as long as the attack animation,
// GameUnitWorldPresenterConfig::WindUpSeconds(duration, f) = duration x (1 - f) seconds of scaled
// time (f = AttackRecoverTimeFraction), the task completes and the action's effect follows. If the
// presenter is then still active and enabled and still shows the same unit, the recovery runs as
// one of its routines: RecoverSeconds(duration, f) = f x the duration later (for f = 0.5 as long
// as the wind-up) it plays "idle" (looping) and walks again. The headless presenters compute
// both through the same functions from the same per-type config. An attack whose presenter was
// disabled or lost its unit before the hit starts no recovery (the next unit resets the flag).
//
// PlayDeathAnimation(): the node's scale tweens to (0, 0, 0) over 0.25 s of scaled time with the
// tween runner's default easing, once; the task completes when the tween ends (also when it is
// killed, for instance by the node's destruction). During the shrink the presenter still holds
// its unit and keeps walking it.
//
// The empty model (OnModelChangedToNull): every sub-presenter's model is emptied, the action
// subscriptions end and the collider is unregistered.
//
// Facing: RightFlip() is the skeleton's horizontal scale read when the component is created;
// facing right sets the skeleton's ScaleX to +|ScaleX| x RightFlip, left to -|ScaleX| x RightFlip.
//
// Units keep the presenter's place after it lets them go: what SetWorldPresenter receives is a
// small shared object of the unit's life (its Position and GameUnit), which the presenter drives
// while it shows the unit and which keeps its last position after. A presenter that is given a
// unit whose place is such an object, no longer driven (its scene was unloaded and loaded again),
// drives that object again from where it stands instead of registering anew.
class GameUnitWorldPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameUnitController>>,
      public IGameUnitWorldPresenter,
      public Platform::Physics2D::IColliderOwner {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;
    using SubPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<UnitPtr>>;
    using WorldAsset =
        ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<Platform::Physics2D::PhysicsWorld2D>>;

    static constexpr const char* IdleAnimationName = "idle";
    static constexpr const char* WalkAnimationName = "walking";
    static constexpr const char* AttackAnimationName = "attack";
    static constexpr float DeathDuration = 0.25f;
    static constexpr float DefaultAttackRecoverTimeFraction =
        GameUnitWorldPresenterConfig::DefaultAttackRecoverTimeFraction;
    // The largest share of the attack that may follow the hit; larger values are taken as this.
    static constexpr float MaxAttackRecoverTimeFraction =
        GameUnitWorldPresenterConfig::MaxAttackRecoverTimeFraction;
    static constexpr float DefaultColliderRadius =
        GameUnitWorldPresenterConfig::DefaultColliderRadius;

    GameUnitWorldPresenter() = default;
    ~GameUnitWorldPresenter() override;

    // --- scene data ---
    void SetSkeletonAnimation(Platform::World::SkeletonAnimation* animation);
    Platform::World::SkeletonAnimation* SkeletonAnimation() const noexcept {
        return skeletonAnimation.Get();
    }
    std::vector<SubPresenter>& SubPresenters() noexcept { return subPresenters; }
    // Taken into [0, MaxAttackRecoverTimeFraction]; a value outside it (NaN counts as the
    // default) is logged as a warning "Attack recover time fraction {0} of \"{1}\" is outside
    // [0, {2}]; using {3}." ({1} the node's name). A fraction of 1 or more would never let the
    // unit walk again.
    void SetAttackRecoverTimeFraction(float fraction);
    float AttackRecoverTimeFraction() const noexcept { return attackRecoverTimeFraction; }
    void SetWorldAsset(std::shared_ptr<WorldAsset> asset) { worldAsset = std::move(asset); }
    void SetColliderRadius(float radius) noexcept { colliderRadius = radius; }
    float ColliderRadius() const noexcept { return colliderRadius; }

    // --- IGameUnitWorldPresenter ---
    UnitPtr GameUnit() const override { return unit; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& Position() override;

    Platform::Tasks::Task<void> PerformAction(std::shared_ptr<IGameUnitActionController> action,
                                              UnitPtr target);
    Platform::Tasks::Task<void> PlayDeathAnimation();

    bool IsPerformingAction() const noexcept { return isPerformingAction; }
    float RightFlip() const noexcept { return rightFlip; }
    // The collider while it shows a unit in a world, else null.
    const Platform::Physics2D::CircleCollider* Collider() const noexcept {
        return collider ? &*collider : nullptr;
    }

    // The place a unit's life has while presenters show it (see the class comment).
    class UnitPlace final : public IGameUnitWorldPresenter {
    public:
        UnitPlace(const UnitPtr& unit, Platform::Vector2 position)
            : unit(unit), position(position) {}
        UnitPtr GameUnit() const override { return unit.lock(); }
        Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& Position() override {
            return position;
        }
        bool IsDriven() const noexcept { return driven; }

    private:
        friend class GameUnitWorldPresenter;
        std::weak_ptr<IGameUnitController> unit;
        Platform::Rx::ReactiveProperty<Platform::Vector2> position;
        bool driven = false;
    };

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void OnModelChanged(const UnitPtr& model) override;
    void OnModelChangedToNull() override;

private:
    static Platform::Tasks::Task<void> WindUp(
        Platform::Engine::WeakRef<GameUnitWorldPresenter> self, std::uint64_t showing,
        double seconds, double recoverSeconds);
    static Platform::Tasks::Task<void> RecoverFromAttack(
        Platform::Engine::WeakRef<GameUnitWorldPresenter> self, std::uint64_t showing,
        double recoverDuration, Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<void> AwaitTween(Platform::Tasks::Task<void> tween);

    void Step(float deltaTime);
    void Face(float fromX, float toX);
    void Play(const char* animation, bool loop, bool restart);
    void FollowActions();
    void PlaceCollider(Platform::Vector2 at);
    void ReleaseCollider();

    Platform::Engine::WeakRef<Platform::World::SkeletonAnimation> skeletonAnimation;
    std::vector<SubPresenter> subPresenters;
    float attackRecoverTimeFraction = DefaultAttackRecoverTimeFraction;
    std::shared_ptr<WorldAsset> worldAsset;
    float colliderRadius = DefaultColliderRadius;

    UnitPtr unit;
    std::shared_ptr<UnitPlace> place;
    Platform::Rx::ReactiveProperty<Platform::Vector2> unplacedPosition;
    bool isPerformingAction = false;
    Platform::Rx::CompositeDisposable actionSubscriptions;
    float rightFlip = 1.0f;
    std::uint64_t generation = 0;
    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> world;
    std::optional<Platform::Physics2D::CircleCollider> collider;
    Platform::Tweens::TweenHandle deathTween;
};

}  // namespace Qor::Falvenor::Game::Presentation
