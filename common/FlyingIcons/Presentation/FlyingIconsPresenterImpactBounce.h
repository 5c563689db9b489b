#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/tweens/PunchSettings.h"
#include "platform/tweens/TweenHandle.h"

namespace Qor::Platform::Engine {
class Node;
}

namespace Qor::FlyingIcons::Presentation {

class FlyingIconsPresenter;

// Bounces a counter as icons land on it: while enabled, every fall of any of its presenters'
// TotalOutstandingAmount (a landing, or the total cleared) starts a punch of the target's local
// position with the punch settings, on the world services' tween runner, keeping the newest
// tween. Disabling ends the watch and completes the kept tween, so the target rests where it
// started. Without the world services nothing bounces.
class FlyingIconsPresenterImpactBounce final : public Platform::Engine::Component {
public:
    void SetPresenters(const std::vector<FlyingIconsPresenter*>& presenters);
    void SetBounceTarget(Platform::Engine::Node* target);
    void SetShakeSettings(const Platform::Tweens::PunchSettings& settings) { shake = settings; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bounce();

    std::vector<Platform::Engine::WeakRef<FlyingIconsPresenter>> flyingIconsPresenters;
    Platform::Engine::WeakRef<Platform::Engine::Node> flyingIconBounceTarget;
    Platform::Tweens::PunchSettings shake{{0.0f, 8.0f, 0.0f}, 0.25f, 6, 1.0f};
    Platform::Rx::CompositeDisposable subscription;
    Platform::Tweens::TweenHandle tween;
};

}  // namespace Qor::FlyingIcons::Presentation
