/*
 * Walks one unit at a time through the battle and holds back its actions for the length of an
 * attack. Show places the unit and, when its type has an attack duration, hooks a wind-up task
 * onto each of its actions. Step then moves the position and the collider together, unless the
 * flag set by a running action stops it. Show and Release both raise the generation, and the two
 * coroutines compare it with the number they started with, so one left over from an earlier
 * showing ends without touching the state.
 */
#include "project/Domain/Game/HeadlessGameUnitWorldPresenter.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "common/AsyncObservables/AsyncObservableExtensions.h"
#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Game/GameUnitConfig.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

namespace {

void CheckNotNegative(float value, const char* name) {
    // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw Platform::ArgumentOutOfRangeException(
            name, "The time must be a finite number of seconds that is not negative.");
}

// attackRecoverTimeFraction needs no check here, as KeptRecoverTimeFraction brings whatever it
// holds into range on use.
void CheckConfig(const GameUnitWorldPresenterConfig& config) {
    CheckNotNegative(config.attackDuration, "attackDuration");
    if (!(config.colliderRadius >= 0.0f) || !std::isfinite(config.colliderRadius))
        throw Platform::ArgumentOutOfRangeException(
            "colliderRadius", "The radius must be a finite number that is not negative.");
}

// The settings, once every value of them has been checked.
HeadlessWorldPresenterSettings Checked(HeadlessWorldPresenterSettings settings) {
    CheckConfig(settings.units.fallback);
    for (const auto& entry : settings.units.byTypeId) CheckConfig(entry.second);
    CheckNotNegative(settings.lingerSeconds, "lingerSeconds");
    return settings;
}

// Straight towards `target` by at most `step`; exactly onto the target when it is within the
// step (or already reached). Rounded as the window's presenter rounds its step (one scale
// factor, step / remaining), so both walk a unit to the same floats.
Platform::Vector2 MoveTowards(Platform::Vector2 current, Platform::Vector2 target, float step) {
    const float dx = target.x - current.x;
    const float dy = target.y - current.y;
    const float remaining = std::sqrt(dx * dx + dy * dy);
    // Returning at a distance of 0 also keeps the division below from dividing by zero. From (0,
    // 0) to (3, 4) with a step of 2, remaining is 5 and scale 0.4, which gives (1.2, 1.6); a step
    // of 5 or more gives (3, 4) itself.
    if (remaining == 0.0f || (step >= 0.0f && remaining <= step)) return target;
    const float scale = step / remaining;
    return {current.x + dx * scale, current.y + dy * scale};
}

}  // namespace

// The collider reads this->settings because the parameter of the same name has been moved from by
// then. This relies on settings being declared before collider in the class.
HeadlessGameUnitWorldPresenter::HeadlessGameUnitWorldPresenter(
    Platform::Physics2D::PhysicsWorld2D& world, HeadlessWorldPresenterSettings settings)
    : settings(Checked(std::move(settings))),
      collider(world, {}, this->settings.units.fallback.colliderRadius, this, false) {}

HeadlessGameUnitWorldPresenter::~HeadlessGameUnitWorldPresenter() {
    // The count callback holds a plain this, so it is cut off before the members it uses are
    // destroyed.
    actionCountSubscription.Dispose();
    actionSubscriptions.Clear();
}

void HeadlessGameUnitWorldPresenter::Show(std::shared_ptr<IGameUnitController> shown) {
    if (!shown) throw Platform::ArgumentNullException("shown");
    // Raised before anything else changes, so waits begun for the previous unit no longer match.
    ++generation;
    unit = std::move(shown);
    isPerformingAction = false;
    inPlay = true;
    const auto& type = unit->Config();
    const GameUnitWorldPresenterConfig& config =
        settings.units.For(type ? std::string_view(type->TypeId) : std::string_view());
    windUpSeconds = config.WindUpSeconds();
    recoverSeconds = config.RecoverSeconds();
    const Platform::Vector2 spawn = unit->SpawnPosition();
    position.Set(spawn);
    collider.SetCentre(spawn);
    collider.SetRadius(config.colliderRadius);
    collider.SetEnabled(true);
    // Comes after the position and the collider are set, so the unit receives a presenter already
    // at its spawn. shared_from_this needs the presenter to be owned by a shared_ptr.
    unit->SetWorldPresenter(shared_from_this());
    if (config.attackDuration > 0.0f) FollowActions();
}

void HeadlessGameUnitWorldPresenter::FollowActions() {
    actionCountSubscription = unit->Actions().ObserveCountChanged(true).Subscribe([this](int) {
        // The whole set is rebuilt on a count change; without the clear, actions that stayed would
        // be subscribed twice and wait twice.
        actionSubscriptions.Clear();
        const std::weak_ptr<HeadlessGameUnitWorldPresenter> self = weak_from_this();
        const std::uint64_t showing = generation;
        for (const auto& action : unit->Actions().Items())
            actionSubscriptions.Add(
                AsyncObservables::SubscribeBlocking<std::shared_ptr<IGameUnitController>>(
                    action->OnUse(),
                    [self, showing](const std::shared_ptr<IGameUnitController>&) {
                        return PerformAction(self, showing);
                    },
                    0));
    });
}

Platform::Tasks::Task<void> HeadlessGameUnitWorldPresenter::PerformAction(
    std::weak_ptr<HeadlessGameUnitWorldPresenter> self, std::uint64_t showing) {
    double windUp = 0.0;
    {
        // The lock lasts only for this block, so the coroutine does not keep the presenter alive
        // while it waits. That is why the time is copied into a local.
        const auto presenter = self.lock();
        if (!presenter || presenter->generation != showing) co_return;
        presenter->isPerformingAction = true;
        windUp = presenter->windUpSeconds;
    }
    Platform::Tasks::Task<void> windUpEnds = Platform::Tasks::Delay(windUp);
    co_await std::move(windUpEnds);
    const auto presenter = self.lock();
    if (!presenter || presenter->generation != showing) co_return;
    // Recovery runs on its own instead of being awaited, so the action's effect is held back by
    // the wind-up alone. With a duration of 1 and a fraction of 0.5, the effect may go ahead after
    // 0.5 seconds while the unit stands still for another 0.5.
    Platform::Tasks::Forget(RecoverFromAction(self, showing));
}

Platform::Tasks::Task<void> HeadlessGameUnitWorldPresenter::RecoverFromAction(
    std::weak_ptr<HeadlessGameUnitWorldPresenter> self, std::uint64_t showing) {
    double recover = 0.0;
    {
        const auto presenter = self.lock();
        if (!presenter || presenter->generation != showing) co_return;
        recover = presenter->recoverSeconds;
    }
    Platform::Tasks::Task<void> recovered = Platform::Tasks::Delay(recover);
    co_await std::move(recovered);
    const auto presenter = self.lock();
    if (!presenter || presenter->generation != showing) co_return;
    presenter->isPerformingAction = false;
}

void HeadlessGameUnitWorldPresenter::Release() {
    // Ends pending waits for this unit, so none can change isPerformingAction once the presenter
    // shows another.
    ++generation;
    actionCountSubscription.Dispose();
    actionSubscriptions.Clear();
    collider.SetEnabled(false);
    inPlay = false;
    isPerformingAction = false;
    unit.reset();
}

void HeadlessGameUnitWorldPresenter::Step(float deltaTime) {
    if (!inPlay || isPerformingAction || !unit) return;
    const Platform::Vector2 target = unit->AIController()->SteeringTarget().Value();
    const float speed = BigDoubleVexloExtensions::ToFloat(unit->Stats().MovementSpeed()->Value());
    const Platform::Vector2 current = position.Value();
    const Platform::Vector2 next = MoveTowards(current, target, speed * deltaTime);
    // A unit already standing on its target changes neither the position nor the collider.
    if (next == current) return;
    position.Set(next);
    collider.SetCentre(next);
}

}  // namespace Qor::Falvenor::Game
