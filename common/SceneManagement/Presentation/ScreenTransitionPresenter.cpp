/*
 * Ties the two phases of a screen transition to animation clips and reports each phase as
 * completed once its play time is over. OnModelChanged listens to both phase flags, PlayPhase
 * starts the clip, and the detached MarkAfter waits before it answers the model.
 */
#include "common/SceneManagement/Presentation/ScreenTransitionPresenter.h"

#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::SceneManagement::Presentation {

void ScreenTransitionPresenter::OnModelChanged(const std::shared_ptr<IScreenTransition>& model) {
    ModelSubscriptions().Add(model->IsStartTransitionActive().Subscribe([this](const bool& active) {
        if (active) PlayPhase(startTransitionClip, true);
    }));
    ModelSubscriptions().Add(
        model->IsCompleteTransitionActive().Subscribe([this](const bool& active) {
            if (active) PlayPhase(completeTransitionClip, false);
        }));
}

void ScreenTransitionPresenter::PlayPhase(
    const std::shared_ptr<const Platform::Animation::AnimationClip>& clip, bool start) {
    // Without a clip the length stays 0, so the phase is still marked completed and the transition
    // can go on. A clip without a player is still waited for in full.
    double length = 0.0;
    if (clip) {
        if (auto* player = animation.Get()) {
            player->AddClipIfMissing(clip);
            player->Play(clip->Name());
        }
        length = clip->Length();
    }
    Platform::Tasks::Forget(MarkAfter(Platform::Engine::WeakRef<ScreenTransitionPresenter>(*this),
                                      length, start, DisableToken()));
}

Platform::Tasks::Task<void> ScreenTransitionPresenter::MarkAfter(
    Platform::Engine::WeakRef<ScreenTransitionPresenter> self, double seconds, bool start,
    Platform::Tasks::CancellationToken token) {
    Platform::Tasks::Task<void> played = Platform::Tasks::Delay(seconds, token);
    co_await played;
    // The presenter may be gone after the wait, and its model may have been replaced or cleared,
    // so both are read again here.
    ScreenTransitionPresenter* presenter = self.Get();
    if (presenter == nullptr) co_return;
    const auto& model = presenter->Model().Value();
    if (!model) co_return;
    if (start)
        model->MarkStartTransitionCompleted();
    else
        model->MarkCompleteTransitionCompleted();
}

}  // namespace Qor::SceneManagement::Presentation
