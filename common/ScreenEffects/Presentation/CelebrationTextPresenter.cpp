/*
 * Shows queued banners one after another on the views it is given. An added banner starts a
 * coroutine, unless one is already running, and that coroutine empties the queue: take a banner,
 * wait until display is allowed, show it, wait for the animation to be over, give the record back.
 * isDequeuing keeps it to a single coroutine, and isAwaitingAnimation holds back the next banner.
 * Views are held through weak references and skipped when absent.
 */
#include "common/ScreenEffects/Presentation/CelebrationTextPresenter.h"

#include <functional>
#include <utility>

#include "common/Animations/LegacyAnimation.h"
#include "common/UI/TextView.h"
#include "platform/animation/AnimationClip.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Qor::ScreenEffects::Presentation {

namespace {

template <class T>
Platform::Engine::WeakRef<T> RefOf(T* object) {
    return object ? Platform::Engine::WeakRef<T>(*object) : Platform::Engine::WeakRef<T>();
}

}  // namespace

class CelebrationTextPresenter::Routine {
public:
    static Platform::Tasks::Task<void> Dequeue(
        Platform::Engine::WeakRef<CelebrationTextPresenter> self,
        std::shared_ptr<ICelebrationTextController> model,
        Platform::Tasks::CancellationToken token) {
        for (;;) {
            std::shared_ptr<const ICelebrationTextController::CelebrationText> text;
            std::function<void()> giveBack;
            // Looked up before TryDequeue, so no banner is taken from the queue once the presenter
            // is gone.
            auto* presenter = self.Get();
            if (!presenter) co_return;
            if (!model->TryDequeue(text, giveBack)) {
                // There is no wait between finding the queue empty and lowering the flag, so a
                // banner added later starts a new routine.
                presenter->isDequeuing = false;
                co_return;
            }
            std::function<bool()> canDisplay = [model] { return model->CanDisplay().Value(); };
            // The banner has already left the queue here, so while display is blocked it no longer
            // counts towards the queue's limit.
            co_await Platform::Tasks::WaitUntil(canDisplay, token);
            // The presenter may have been destroyed during the wait, so the earlier pointer must
            // not be reused.
            presenter = self.Get();
            if (!presenter) co_return;
            // Raised before Show, so that a clearing of the flag during Show is not overwritten,
            // which would leave the wait below without an end.
            presenter->isAwaitingAnimation = true;
            presenter->Show(*text);
            std::function<bool()> finished = [self] {
                const auto* target = self.Get();
                // A vanished presenter also ends the wait, since nobody is left to clear its flag.
                return !target || !target->isAwaitingAnimation;
            };
            co_await Platform::Tasks::WaitUntil(finished, token);
            giveBack();
        }
    }
};

void CelebrationTextPresenter::SetAnimation(
    Animations::LegacyAnimation* value,
    std::shared_ptr<const Platform::Animation::AnimationClip> bannerClip) {
    animation = RefOf(value);
    clip = std::move(bannerClip);
    // Registers the clip with the player because Show starts it by name; it passes the member, as
    // bannerClip has been moved from.
    if (value && clip) value->AddClipIfMissing(clip);
}

void CelebrationTextPresenter::SetTexts(UI::TextView* header, UI::TextView* content) {
    headerText = RefOf(header);
    contentText = RefOf(content);
}

void CelebrationTextPresenter::SetIcon(Platform::UI::Image* image) { icon = RefOf(image); }

void CelebrationTextPresenter::SetColorImages(
    const std::vector<Platform::UI::Graphic*>& primary,
    const std::vector<Platform::UI::Graphic*>& secondary) {
    // Each call replaces the earlier lists; null entries become empty references that Show passes
    // over.
    primaryColorImages.clear();
    secondaryColorImages.clear();
    for (auto* graphic : primary) primaryColorImages.push_back(RefOf(graphic));
    for (auto* graphic : secondary) secondaryColorImages.push_back(RefOf(graphic));
}

void CelebrationTextPresenter::OnModelChanged(
    const std::shared_ptr<ICelebrationTextController>& model) {
    // The model's own event holds this handler, so a strong reference in it would make the model
    // keep itself alive.
    std::weak_ptr<ICelebrationTextController> weak = model;
    ModelSubscriptions().Add(model->OnTextAdded().Subscribe([this,
                                                             weak](const Platform::Rx::Unit&) {
        // The running routine loops until the queue is empty, so two banners added while a first
        // is on screen are shown by that same routine.
        if (isDequeuing) return;
        const auto current = weak.lock();
        if (!current) return;
        // Set before the start, because a routine that ends at once lowers the flag itself and
        // must not have it raised again afterwards.
        isDequeuing = true;
        Platform::Tasks::Forget(Routine::Dequeue(
            Platform::Engine::WeakRef<CelebrationTextPresenter>(*this), current, lifetime.Token()));
    }));
}

void CelebrationTextPresenter::OnDestroy() {
    lifetime.Cancel();
    ReactiveAssetReferenceComponent::OnDestroy();
}

void CelebrationTextPresenter::Show(const ICelebrationTextController::CelebrationText& text) {
    if (auto* view = headerText.Get()) view->Set(text.Header());
    if (auto* view = contentText.Get()) view->Set(text.Content());
    if (auto* image = icon.Get()) image->SetSprite(text.Sprite());
    for (const auto& ref : primaryColorImages)
        if (auto* graphic = ref.Get()) graphic->SetColor(text.PrimaryColor());
    for (const auto& ref : secondaryColorImages)
        if (auto* graphic = ref.Get()) graphic->SetColor(text.SecondaryColor());
    if (auto* player = animation.Get(); player && clip) player->Play(clip->Name());
    // The effect is optional and nothing waits for its end; only isAwaitingAnimation decides when
    // the next banner comes.
    if (screenEffect && screenEffect->HasValue() && screenEffect->Value())
        Platform::Tasks::Forget(screenEffect->Value()->Play());
}

}  // namespace Qor::ScreenEffects::Presentation
