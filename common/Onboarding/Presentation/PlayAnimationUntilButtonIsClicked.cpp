/*
 * Plays a hint animation until a stored flag says the button was clicked. OnEnable reads the flag,
 * subscribes to clicks and starts the clip; the click handler sets the flag and OnDisable undoes
 * the rest.
 */
#include "common/Onboarding/Presentation/PlayAnimationUntilButtonIsClicked.h"

#include "common/Animations/LegacyAnimation.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"

namespace Qor::Onboarding::Presentation {

using Platform::Engine::WeakRef;

PlayAnimationUntilButtonIsClicked::~PlayAnimationUntilButtonIsClicked() = default;

void PlayAnimationUntilButtonIsClicked::SetButton(Platform::UI::Button* value) {
    button = value ? WeakRef<Platform::UI::Button>(*value) : WeakRef<Platform::UI::Button>();
}

void PlayAnimationUntilButtonIsClicked::SetAnimation(Animations::LegacyAnimation* value) {
    animation = value ? WeakRef<Animations::LegacyAnimation>(*value)
                      : WeakRef<Animations::LegacyAnimation>();
}

void PlayAnimationUntilButtonIsClicked::ResetInEditor() {
    SetButton(GetNode().GetComponentInChildren<Platform::UI::Button>(true));
    SetAnimation(GetNode().GetComponentInChildren<Animations::LegacyAnimation>(true));
}

void PlayAnimationUntilButtonIsClicked::OnEnable() {
    // The null check here also covers the click handler below, which uses preferences without
    // checking. The flag is read once per enable.
    const int stored = Platform::NotNull(preferences, "preferences")->GetInt(preferenceKey, 0);
    if (auto* target = button.Get()) {
        clicks = target->OnClick().Subscribe([this](const Platform::Rx::Unit&) {
            preferences->SetInt(preferenceKey, 1);
            if (auto* hint = animation.Get()) hint->Stop();
        });
    }
    // This return comes after the subscription, so clicks are still followed, and store 1 again,
    // when the hint has already been dismissed.
    if (stored == 1) return;
    if (auto* hint = animation.Get())
        if (const auto clip = hint->DefaultClip()) hint->Play(clip->Name());
}

void PlayAnimationUntilButtonIsClicked::OnDisable() {
    clicks.Dispose();
    // Stop is called whether or not this enable period started the clip.
    if (auto* hint = animation.Get()) hint->Stop();
}

}  // namespace Qor::Onboarding::Presentation
