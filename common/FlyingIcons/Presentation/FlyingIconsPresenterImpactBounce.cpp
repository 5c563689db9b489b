/*
 * Watches the outstanding totals of its presenters and punches the target's position when one
 * falls. Subscriptions live from enable to disable, and the presenter list is read only on
 * enabling, so a list set in between takes effect the next time. One tween handle is kept, and
 * each bounce finishes the previous one before it starts.
 */
#include "common/FlyingIcons/Presentation/FlyingIconsPresenterImpactBounce.h"

#include <memory>

#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/world/WorldServices.h"

namespace Qor::FlyingIcons::Presentation {

void FlyingIconsPresenterImpactBounce::SetPresenters(
    const std::vector<FlyingIconsPresenter*>& presenters) {
    flyingIconsPresenters.clear();
    for (auto* presenter : presenters)
        if (presenter) flyingIconsPresenters.emplace_back(*presenter);
}

void FlyingIconsPresenterImpactBounce::SetBounceTarget(Platform::Engine::Node* target) {
    flyingIconBounceTarget = target ? Platform::Engine::WeakRef<Platform::Engine::Node>(*target)
                                    : Platform::Engine::WeakRef<Platform::Engine::Node>();
}

void FlyingIconsPresenterImpactBounce::OnEnable() {
    Component::OnEnable();
    subscription.Clear();
    const Platform::Engine::WeakRef<FlyingIconsPresenterImpactBounce> self(*this);
    for (const auto& ref : flyingIconsPresenters) {
        auto* presenter = ref.Get();
        if (!presenter) continue;
        // Each subscription remembers its own last value, starting from the current total. A
        // change from 10 to 7.6 bounces, while a rise from 7.6 to 20 only updates the memory.
        auto previous = std::make_shared<float>(presenter->TotalOutstandingAmount().Value());
        subscription.Add(presenter->TotalOutstandingAmount().Subscribe([self, previous](float now) {
            const bool fell = *previous > now;
            *previous = now;
            if (auto* bounce = self.Get(); bounce && fell) bounce->Bounce();
        }));
    }
}

void FlyingIconsPresenterImpactBounce::OnDisable() {
    subscription.Clear();
    // Completing the punch, rather than just dropping the handle, brings the target back to rest.
    tween.Complete();
    tween = {};
    Component::OnDisable();
}

void FlyingIconsPresenterImpactBounce::Bounce() {
    Platform::Engine::Node* target = flyingIconBounceTarget.Get();
    auto* services = Platform::World::WorldServices::TryOf(GetEngine());
    if (!target || !services) return;
    const Platform::Engine::WeakRef<Platform::Engine::Node> node(*target);
    // The new punch has to start from the rest position; starting from an offset in mid-bounce
    // would let quick landings shift the target for good.
    tween.Complete();
    auto& punch = services->Tweens().Punch<Platform::Vector3>(
        [node] {
            const auto* at = node.Get();
            return at ? at->LocalPosition() : Platform::Vector3{};
        },
        [node](Platform::Vector3 value) {
            if (auto* at = node.Get()) at->SetLocalPosition(value);
        },
        shake.strength, shake.duration, shake.vibrato, shake.elasticity);
    tween = Platform::Tweens::TweenHandle(punch);
}

}  // namespace Qor::FlyingIcons::Presentation
