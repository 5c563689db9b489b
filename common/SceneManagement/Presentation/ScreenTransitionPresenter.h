#pragma once
#include <memory>

#include "common/Animations/LegacyAnimation.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/IScreenTransition.h"
#include "platform/animation/AnimationClip.h"
#include "platform/engine/WeakRef.h"

namespace Qor::SceneManagement::Presentation {

// Plays the phases of its screen transition: when the start phase becomes active it plays the
// start clip, waits the clip's length (scaled game time) and marks the start phase completed on
// its current model; the same for the complete phase with the complete clip.
class ScreenTransitionPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IScreenTransition>> {
public:
    void SetAnimation(::Qor::Animations::LegacyAnimation& value) { animation = value; }
    void SetClips(std::shared_ptr<const Platform::Animation::AnimationClip> start,
                  std::shared_ptr<const Platform::Animation::AnimationClip> complete) {
        startTransitionClip = std::move(start);
        completeTransitionClip = std::move(complete);
    }

protected:
    void OnModelChanged(const std::shared_ptr<IScreenTransition>& model) override;

private:
    void PlayPhase(const std::shared_ptr<const Platform::Animation::AnimationClip>& clip,
                   bool start);
    static Platform::Tasks::Task<void> MarkAfter(
        Platform::Engine::WeakRef<ScreenTransitionPresenter> self, double seconds, bool start,
        Platform::Tasks::CancellationToken token);

    Platform::Engine::WeakRef<::Qor::Animations::LegacyAnimation> animation;
    std::shared_ptr<const Platform::Animation::AnimationClip> startTransitionClip;
    std::shared_ptr<const Platform::Animation::AnimationClip> completeTransitionClip;
};

}  // namespace Qor::SceneManagement::Presentation
