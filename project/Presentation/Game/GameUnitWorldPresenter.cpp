/*
 * Moves, animates and registers one unit at a time on a reusable scene object. OnModelChanged sets
 * up the place, the collider and the action handlers; after that the late update walks the unit
 * until PerformAction sets isPerformingAction, and RecoverFromAttack clears it again. Work that
 * outlives a call carries the generation it started in, and both model callbacks raise that
 * number, so a wait begun for an earlier unit cannot act on the next one.
 */
#include "project/Presentation/Game/GameUnitWorldPresenter.h"

#include <cmath>
#include <utility>

#include "common/AsyncObservables/AsyncObservableExtensions.h"
#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "platform/world/WorldServices.h"

namespace Qor::Falvenor::Game::Presentation {

namespace {

using Platform::Vector2;
using Platform::Vector3;

// These two limits choose only the animation: a unit 0.05 from its target plays idle although Step
// still moves it the rest of the way.
constexpr float StandingDistance = 0.1f;
constexpr float StandingSpeed = 0.1f;

// Straight towards `target` by at most `step`; exactly onto the target when it is within the
// step (or already reached).
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float step) {
    const float dx = target.x - current.x;
    const float dy = target.y - current.y;
    const float dz = target.z - current.z;
    const float remaining = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The zero check also prevents a division by zero below. From (0, 0, 0) to (3, 4, 0) with step
    // 1, remaining is 5 and scale 0.2, which gives (0.6, 0.8, 0).
    if (remaining == 0.0f || (step >= 0.0f && remaining <= step)) return target;
    const float scale = step / remaining;
    return {current.x + dx * scale, current.y + dy * scale, current.z + dz * scale};
}

}  // namespace

GameUnitWorldPresenter::~GameUnitWorldPresenter() { actionSubscriptions.Clear(); }

void GameUnitWorldPresenter::SetSkeletonAnimation(Platform::World::SkeletonAnimation* animation) {
    skeletonAnimation =
        animation != nullptr
            ? Platform::Engine::WeakRef<Platform::World::SkeletonAnimation>(*animation)
            : Platform::Engine::WeakRef<Platform::World::SkeletonAnimation>();
}

void GameUnitWorldPresenter::SetAttackRecoverTimeFraction(float fraction) {
    const float kept = GameUnitWorldPresenterConfig::KeptRecoverTimeFraction(fraction);
    if (kept != fraction || std::isnan(fraction)) {
        std::string name;
        // The name serves only the warning, so a presenter without a node still gets its fraction
        // stored.
        try {
            name = GetNode().Name();
        } catch (const Platform::InvalidOperationException&) {
            name = "(not attached)";
        }
        Platform::Log::Warning(Platform::Format(
            "Attack recover time fraction {0} of \"{1}\" is outside [0, {2}]; using {3}.", fraction,
            name, MaxAttackRecoverTimeFraction, kept));
    }
    attackRecoverTimeFraction = kept;
}

// The returned property changes with the model: a caller that subscribed to a place keeps
// following that unit's place, not whatever this presenter shows next.
Platform::Rx::IReadOnlyReactiveProperty<Vector2>& GameUnitWorldPresenter::Position() {
    if (place) return place->position;
    return unplacedPosition;
}

void GameUnitWorldPresenter::OnCreate() {
    ReactiveAssetReferenceComponent::OnCreate();
    // Read before the first Face call, which overwrites the sign. A scale of 0 is replaced by 1,
    // because Face multiplies by this value and would otherwise flatten the figure.
    if (auto* animation = skeletonAnimation.Get()) rightFlip = animation->Skeleton().ScaleX();
    if (rightFlip == 0.0f) rightFlip = 1.0f;
}

void GameUnitWorldPresenter::OnDestroy() {
    // The collider was built on the world, so it is destroyed before the reference to that world
    // is dropped.
    ReleaseCollider();
    collider.reset();
    world.reset();
}

void GameUnitWorldPresenter::OnModelChanged(const UnitPtr& model) {
    ++generation;
    // Must come before the scale is reset, or a shrink still running for the last unit would go on
    // shrinking the new one.
    deathTween.Kill();
    Platform::Engine::Node& node = GetNode();
    node.SetLocalScale(Vector3::Uniform(1.0f));
    isPerformingAction = false;
    // Covers a unit replaced directly by another: the old place is let go, so a later presenter
    // can take it over.
    if (place) place->driven = false;
    place.reset();
    unit = model;

    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(unit);

    // A place of this life that nobody drives any more is taken over where it stands.
    auto* current = dynamic_cast<UnitPlace*>(unit->World().Value().get());
    // The cast gives null when the unit has no world presenter or one of another kind, and a place
    // still driven elsewhere is left alone; these cases go on to register a new place.
    if (current != nullptr && !current->driven && current->GameUnit() == unit) {
        place = std::static_pointer_cast<UnitPlace>(unit->World().Value());
        place->driven = true;
        node.SetPosition(Vector3::FromVector2(place->position.Value()));
    } else {
        const Vector2 spawn = unit->SpawnPosition();
        node.SetPosition(Vector3::FromVector2(spawn));
        auto created = std::make_shared<UnitPlace>(unit, spawn);
        created->driven = true;
        // Position and driven flag are complete before registering, so whoever reacts to the
        // registration finds a usable place.
        place = created;
        unit->SetWorldPresenter(std::move(created));
    }
    PlaceCollider(place->position.Value());
    FollowActions();
}

void GameUnitWorldPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    ++generation;
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
    actionSubscriptions.Clear();
    ReleaseCollider();
    if (place) {
        // Carries the last position over, so Position() does not jump when it switches to the
        // unplaced property.
        unplacedPosition.Set(place->position.Value());
        place->driven = false;
    }
    place.reset();
    unit.reset();
}

void GameUnitWorldPresenter::FollowActions() {
    const Platform::Engine::WeakRef<GameUnitWorldPresenter> self(*this);
    ModelSubscriptions().Add(unit->Actions().ObserveCountChanged(true).Subscribe([self](int) {
        GameUnitWorldPresenter* presenter = self.Get();
        if (presenter == nullptr || !presenter->unit) return;
        // Without this, an action that stays in the list would gain one more handler at each
        // delivery: going from one action to two, the first would start its attack twice per use.
        presenter->actionSubscriptions.Clear();
        for (const auto& action : presenter->unit->Actions().Items()) {
            // Weak, so that the handler stored in the action's own OnUse does not keep that action
            // alive.
            const std::weak_ptr<IGameUnitActionController> weakAction = action;
            presenter->actionSubscriptions.Add(AsyncObservables::SubscribeBlocking<UnitPtr>(
                action->OnUse(),
                [self, weakAction](const UnitPtr& target) -> Platform::Tasks::Task<void> {
                    GameUnitWorldPresenter* live = self.Get();
                    if (live == nullptr) return Platform::Tasks::CompletedTask();
                    return live->PerformAction(weakAction.lock(), target);
                },
                0));
        }
    }));
    // The action handlers live in their own container; this entry ends them together with the
    // model's other subscriptions.
    ModelSubscriptions().Add(Platform::Rx::Disposable::Create([self] {
        if (GameUnitWorldPresenter* presenter = self.Get()) presenter->actionSubscriptions.Clear();
    }));
}

Platform::Tasks::Task<void> GameUnitWorldPresenter::PerformAction(
    std::shared_ptr<IGameUnitActionController>, UnitPtr target) {
    isPerformingAction = true;
    // Without a skeleton or a current track entry both stay 0, and the effect follows after a
    // delay of zero seconds.
    double windUp = 0.0;
    double recover = 0.0;
    if (auto* animation = skeletonAnimation.Get()) {
        // Started before the track is read, so the entry below is the attack itself. With a
        // duration of 0.8 s and a fraction of 0.5, the wind-up and the recovery take 0.4 s each.
        Play(AttackAnimationName, false, true);
        if (const auto* entry = animation->AnimationState().GetCurrent(0)) {
            const double duration = static_cast<double>(entry->Duration());
            windUp =
                GameUnitWorldPresenterConfig::WindUpSeconds(duration, attackRecoverTimeFraction);
            recover =
                GameUnitWorldPresenterConfig::RecoverSeconds(duration, attackRecoverTimeFraction);
        }
    }
    if (target) {
        const float targetX = target->Position().x;
        Face(GetNode().Position().x, targetX);
    }
    return WindUp(Platform::Engine::WeakRef<GameUnitWorldPresenter>(*this), generation, windUp,
                  recover);
}

// Static with a weak handle because the presenter may be destroyed during the delay; after the
// wait, members are reached only through Get. Returning early still completes the task, so the
// action's effect is not held back.
Platform::Tasks::Task<void> GameUnitWorldPresenter::WindUp(
    Platform::Engine::WeakRef<GameUnitWorldPresenter> self, std::uint64_t showing, double seconds,
    double recoverSeconds) {
    Platform::Tasks::Task<void> hit = Platform::Tasks::Delay(seconds);
    co_await std::move(hit);
    GameUnitWorldPresenter* presenter = self.Get();
    if (presenter == nullptr || presenter->generation != showing || !presenter->unit ||
        !presenter->IsActiveAndEnabled())
        co_return;
    // Started but not awaited: the action's use continues at the hit, while the recovery runs
    // beside it.
    static_cast<void>(presenter->StartRoutine(&GameUnitWorldPresenter::RecoverFromAttack, self,
                                              showing, recoverSeconds));
}

Platform::Tasks::Task<void> GameUnitWorldPresenter::RecoverFromAttack(
    Platform::Engine::WeakRef<GameUnitWorldPresenter> self, std::uint64_t showing,
    double recoverDuration, Platform::Tasks::CancellationToken token) {
    Platform::Tasks::Task<void> recovered = Platform::Tasks::Delay(recoverDuration, token);
    co_await std::move(recovered);
    GameUnitWorldPresenter* presenter = self.Get();
    // A newer generation means that another unit is shown or none is, and its state must not be
    // touched.
    if (presenter == nullptr || presenter->generation != showing) co_return;
    presenter->isPerformingAction = false;
    presenter->Play(IdleAnimationName, true, true);
}

Platform::Tasks::Task<void> GameUnitWorldPresenter::PlayDeathAnimation() {
    Platform::Engine::Node& node = GetNode();
    auto& tweens = Platform::World::WorldServices::Of(GetEngine()).Tweens();
    const Platform::Engine::WeakRef<Platform::Engine::Node> target(node);
    auto& tween = tweens.To<Vector3>(
        [target] {
            const auto* live = target.Get();
            return live != nullptr ? live->LocalScale() : Vector3{};
        },
        [target](Vector3 scale) {
            if (auto* live = target.Get()) live->SetLocalScale(scale);
        },
        Vector3{}, DeathDuration);
    tween.SetTarget(node.LifetimeGuard());
    // Kept so that OnModelChanged can stop the shrink if the object is given a new unit before it
    // ends.
    deathTween = tween;
    return AwaitTween(tween.ToTask());
}

Platform::Tasks::Task<void> GameUnitWorldPresenter::AwaitTween(Platform::Tasks::Task<void> tween) {
    co_await tween.Completion();
}

void GameUnitWorldPresenter::OnLateUpdate() {
    if (!unit || isPerformingAction) return;
    Step(GetEngine().GetClock().DeltaTime());
}

void GameUnitWorldPresenter::Step(float deltaTime) {
    const auto& ai = unit->AIController();
    // Without an AI the unit stays where it is and keeps its current animation.
    if (!ai) return;
    Platform::Engine::Node& node = GetNode();
    const Vector3 current = node.Position();
    const Vector2 target = ai->SteeringTarget().Value();
    const float speed = BigDoubleVexloExtensions::ToFloat(unit->Stats().MovementSpeed()->Value());
    const Vector3 next = MoveTowards(current, Vector3::FromVector2(target), speed * deltaTime);
    // Skipping an unchanged position spares the place and the collider needless updates while the
    // unit stands.
    if (!(next == current)) {
        node.SetPosition(next);
        place->position.Set(next.ToVector2());
        if (collider) collider->SetCentre(next.ToVector2());
    }
    // Measured from the new position, so a unit that arrives in this frame turns idle in the same
    // frame.
    const float dx = target.x - next.x;
    const float dy = target.y - next.y;
    if (std::sqrt(dx * dx + dy * dy) >= StandingDistance && speed > StandingSpeed) {
        Play(WalkAnimationName, true, false);
        Face(current.x, next.x);
    } else {
        Play(IdleAnimationName, true, false);
    }
}

void GameUnitWorldPresenter::Face(float fromX, float toX) {
    auto* animation = skeletonAnimation.Get();
    if (animation == nullptr || fromX == toX) return;
    auto& skeleton = animation->Skeleton();
    // The absolute value removes the current facing before the sign is applied. With a scale of -1
    // and rightFlip -1, facing right gives -1 and facing left gives 1.
    const float magnitude = std::fabs(skeleton.ScaleX()) * rightFlip;
    skeleton.SetScaleX(fromX < toX ? magnitude : -magnitude);
}

void GameUnitWorldPresenter::Play(const char* animation, bool loop, bool restart) {
    auto* skeleton = skeletonAnimation.Get();
    if (skeleton == nullptr) return;
    auto& state = skeleton->AnimationState();
    // Walking and idle are requested every frame, and restarting them would hold them at their
    // first frame; attacks pass restart so that each use plays from the beginning.
    if (!restart) {
        const auto* entry = state.GetCurrent(0);
        if (entry != nullptr && entry->Name() == animation) return;
    }
    state.SetAnimation(0, animation, loop);
}

void GameUnitWorldPresenter::PlaceCollider(Vector2 at) {
    std::shared_ptr<Platform::Physics2D::PhysicsWorld2D> next;
    if (worldAsset && worldAsset->HasValue()) next = worldAsset->Value();
    // The holder may offer another world, or none, than it did for the last unit. The old collider
    // goes first, while the world it belongs to is still held.
    if (next != world) {
        collider.reset();
        world = std::move(next);
    }
    if (!world) return;
    if (!collider) {
        // The radius is read only here; a collider reused in the same world keeps the one it was
        // built with.
        collider.emplace(*world, at, colliderRadius, this, true);
    } else {
        collider->SetCentre(at);
        collider->SetEnabled(true);
    }
}

void GameUnitWorldPresenter::ReleaseCollider() {
    // Disabled rather than destroyed, so PlaceCollider can move it and enable it again for the
    // next unit.
    if (collider) collider->SetEnabled(false);
}

}  // namespace Qor::Falvenor::Game::Presentation
