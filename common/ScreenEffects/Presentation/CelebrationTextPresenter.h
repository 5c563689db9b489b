#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "common/ScreenEffects/ICelebrationTextController.h"
#include "common/ScreenEffects/IScreenEffect.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Platform::Animation {
class AnimationClip;
}
namespace Qor::Platform::UI {
class Graphic;
class Image;
}  // namespace Qor::Platform::UI
namespace Qor::Animations {
class LegacyAnimation;
}
namespace Qor::UI {
class TextView;
}

namespace Qor::ScreenEffects::Presentation {

// Shows the controller's banners one at a time. An OnTextAdded that arrives while idle starts the
// dequeue routine, which drains the queue: for each banner it waits (checked each frame) until
// CanDisplay holds, fills the texts, icon and colours, plays the banner clip and starts the screen
// effect (not awaited), waits until MarkAnimationFinished (the clip's end event), and gives the
// record back. If the end event never comes nothing further shows. Destroying the presenter ends
// the routine.
class CelebrationTextPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                           std::shared_ptr<ICelebrationTextController>> {
public:
    using ScreenEffectAsset = ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<IScreenEffect>>;

    void SetScreenEffect(std::shared_ptr<ScreenEffectAsset> value) {
        screenEffect = std::move(value);
    }
    void SetAnimation(Animations::LegacyAnimation* animation,
                      std::shared_ptr<const Platform::Animation::AnimationClip> clip);
    void SetTexts(UI::TextView* header, UI::TextView* content);
    void SetIcon(Platform::UI::Image* image);
    void SetColorImages(const std::vector<Platform::UI::Graphic*>& primary,
                        const std::vector<Platform::UI::Graphic*>& secondary);

    void MarkAnimationFinished() { isAwaitingAnimation = false; }
    bool IsDequeuing() const noexcept { return isDequeuing; }
    bool IsAwaitingAnimation() const noexcept { return isAwaitingAnimation; }

protected:
    void OnModelChanged(const std::shared_ptr<ICelebrationTextController>& model) override;
    void OnDestroy() override;

private:
    class Routine;
    void Show(const ICelebrationTextController::CelebrationText& text);

    std::shared_ptr<ScreenEffectAsset> screenEffect;
    Platform::Engine::WeakRef<Animations::LegacyAnimation> animation;
    std::shared_ptr<const Platform::Animation::AnimationClip> clip;
    Platform::Engine::WeakRef<UI::TextView> headerText;
    Platform::Engine::WeakRef<UI::TextView> contentText;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> primaryColorImages;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Graphic>> secondaryColorImages;
    Platform::Engine::WeakRef<Platform::UI::Image> icon;
    bool isDequeuing = false;
    bool isAwaitingAnimation = false;
    Platform::Tasks::CancellationSource lifetime;
};

}  // namespace Qor::ScreenEffects::Presentation
