#pragma once
#include <cstdint>
#include <memory>

#include "platform/physics2d/CircleCollider.h"
#include "platform/physics2d/IColliderOwner.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Game/GameUnitWorldPresenterConfig.h"
#include "project/Domain/Game/IGameUnitWorldPresenter.h"

namespace Qor::Falvenor::Game {

class IGameUnitController;

// How the simulated world presenters behave.
struct HeadlessWorldPresenterSettings {
    // Each unit type's attack and collider (GameUnitWorldPresenterConfig). A headless run of the
    // game takes those of the window's battle scene (Presentation::GameSceneSettings::
    // WorldPresenterConfigs), so it plays as the window does. By default every type has no attack
    // animation (nothing blocks a use, and uses cost the presenter nothing) and a collider of
    // radius 0.5.
    GameUnitWorldPresenterConfigs units;
    // Seconds a unit that left play keeps its collider (so area searches still find it, as they
    // find a unit shrinking away on screen) before the presenter lets it go. 0: at once.
    float lingerSeconds = 0.25f;
};

// A simulated IGameUnitWorldPresenter: the unit's place in a world without a window, for tests,
// benchmarks and headless runs. HeadlessGameUnitWorldPresenters hands them out and steps them.
//
// Show(unit) takes the config of the unit's type (settings.units.For(Config()->TypeId)), places
// the presenter at the unit's SpawnPosition (Position and a circle collider of the config's
// radius registered in the 2D world, owned by the presenter, so FindWorldPresenter resolves the
// collider to it) and calls the unit's SetWorldPresenter. With an attack duration above 0 every
// use of the unit's actions waits the config's WindUpSeconds of game time before its effect (a
// blocking task at order 0 on OnUse), and the unit stands still from the start of the use until
// RecoverSeconds after the wind-up, as the window's presenter does. Step(deltaTime) walks it
// straight towards the unit's AI SteeringTarget by at most MovementSpeed (as a 32-bit float) x
// deltaTime, landing on the target exactly when it is within the step; nothing moves while an
// action's wind-up or recovery runs, or once the unit has left play. Release ends the showing:
// collider unregistered, unit let go.
//
// The settings are checked when the presenter is made: an attack duration, a collider radius or
// a linger that is negative or not finite is an ArgumentOutOfRangeException naming it
// ("attackDuration", "colliderRadius", "lingerSeconds").
//
// Each showing has its own generation: a wind-up or recovery of an earlier unit never touches a
// later one.
class HeadlessGameUnitWorldPresenter final
    : public IGameUnitWorldPresenter,
      public Platform::Physics2D::IColliderOwner,
      public std::enable_shared_from_this<HeadlessGameUnitWorldPresenter> {
public:
    HeadlessGameUnitWorldPresenter(Platform::Physics2D::PhysicsWorld2D& world,
                                   HeadlessWorldPresenterSettings settings);
    HeadlessGameUnitWorldPresenter(const HeadlessGameUnitWorldPresenter&) = delete;
    HeadlessGameUnitWorldPresenter& operator=(const HeadlessGameUnitWorldPresenter&) = delete;
    ~HeadlessGameUnitWorldPresenter() override;

    std::shared_ptr<IGameUnitController> GameUnit() const override { return unit; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::Vector2>& Position() override {
        return position;
    }

    void Show(std::shared_ptr<IGameUnitController> shown);
    // The unit left play: the presenter stops moving and keeps its collider until Release.
    void Leave() noexcept { inPlay = false; }
    void Release();
    void Step(float deltaTime);

    bool IsPerformingAction() const noexcept { return isPerformingAction; }
    bool IsInPlay() const noexcept { return inPlay; }
    const Platform::Physics2D::CircleCollider& Collider() const noexcept { return collider; }

private:
    static Platform::Tasks::Task<void> PerformAction(
        std::weak_ptr<HeadlessGameUnitWorldPresenter> self, std::uint64_t showing);
    static Platform::Tasks::Task<void> RecoverFromAction(
        std::weak_ptr<HeadlessGameUnitWorldPresenter> self, std::uint64_t showing);
    void FollowActions();

    HeadlessWorldPresenterSettings settings;
    std::shared_ptr<IGameUnitController> unit;
    Platform::Rx::ReactiveProperty<Platform::Vector2> position;
    Platform::Physics2D::CircleCollider collider;
    double windUpSeconds = 0.0;
    double recoverSeconds = 0.0;
    bool isPerformingAction = false;
    bool inPlay = false;
    std::uint64_t generation = 0;
    Platform::Rx::CompositeDisposable actionSubscriptions;
    Platform::Rx::Disposable actionCountSubscription;
};

}  // namespace Qor::Falvenor::Game
