#include "project/Domain/Game/HeadlessGameUnitWorldPresenter.h"

#include <utility>

#include "common/AsyncObservables/AsyncObservableExtensions.h"
#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

namespace {

void CheckSeconds(float seconds, const char* name) {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds))
        throw Platform::ArgumentOutOfRangeException(
            name, "The time must be a finite number of seconds that is not negative.");
}

// Straight towards `target` by at most `step`; exactly onto the target when it is within the
// step (or already reached).
Platform::Vector2 MoveTowards(Platform::Vector2 current, Platform::Vector2 target, float step) {
    const Platform::Vector2 toTarget = target - current;
    const float remaining = toTarget.Length();
    if (remaining == 0.0f || (step >= 0.0f && remaining <= step)) return target;
    return current + toTarget / remaining * step;
}

}  // namespace

HeadlessGameUnitWorldPresenter::HeadlessGameUnitWorldPresenter(
    Platform::Physics2D::PhysicsWorld2D& world, HeadlessWorldPresenterSettings settings)
    : settings(settings), collider(world, {}, settings.colliderRadius, this, false) {
    CheckSeconds(settings.actionWindUpSeconds, "actionWindUpSeconds");
    CheckSeconds(settings.actionRecoverSeconds, "actionRecoverSeconds");
    CheckSeconds(settings.lingerSeconds, "lingerSeconds");
}

HeadlessGameUnitWorldPresenter::~HeadlessGameUnitWorldPresenter() {
    actionCountSubscription.Dispose();
    actionSubscriptions.Clear();
}

void HeadlessGameUnitWorldPresenter::Show(std::shared_ptr<IGameUnitController> shown) {
    if (!shown) throw Platform::ArgumentNullException("shown");
    ++generation;
    unit = std::move(shown);
    isPerformingAction = false;
    inPlay = true;
    const Platform::Vector2 spawn = unit->SpawnPosition();
    position.Set(spawn);
    collider.SetCentre(spawn);
    collider.SetEnabled(true);
    unit->SetWorldPresenter(shared_from_this());
    if (settings.actionWindUpSeconds > 0.0f) FollowActions();
}

void HeadlessGameUnitWorldPresenter::FollowActions() {
    actionCountSubscription = unit->Actions().ObserveCountChanged(true).Subscribe([this](int) {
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
        const auto presenter = self.lock();
        if (!presenter || presenter->generation != showing) co_return;
        presenter->isPerformingAction = true;
        windUp = presenter->settings.actionWindUpSeconds;
    }
    Platform::Tasks::Task<void> windUpEnds = Platform::Tasks::Delay(windUp);
    co_await std::move(windUpEnds);
    const auto presenter = self.lock();
    if (!presenter || presenter->generation != showing) co_return;
    Platform::Tasks::Forget(RecoverFromAction(self, showing));
}

Platform::Tasks::Task<void> HeadlessGameUnitWorldPresenter::RecoverFromAction(
    std::weak_ptr<HeadlessGameUnitWorldPresenter> self, std::uint64_t showing) {
    double recover = 0.0;
    {
        const auto presenter = self.lock();
        if (!presenter || presenter->generation != showing) co_return;
        recover = presenter->settings.actionRecoverSeconds;
    }
    Platform::Tasks::Task<void> recovered = Platform::Tasks::Delay(recover);
    co_await std::move(recovered);
    const auto presenter = self.lock();
    if (!presenter || presenter->generation != showing) co_return;
    presenter->isPerformingAction = false;
}

void HeadlessGameUnitWorldPresenter::Release() {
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
    if (next == current) return;
    position.Set(next);
    collider.SetCentre(next);
}

}  // namespace Qor::Falvenor::Game
