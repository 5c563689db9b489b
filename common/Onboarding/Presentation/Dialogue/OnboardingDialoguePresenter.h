#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/Onboarding/Dialogue/IOnboardingDialogueController.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"

namespace Qor::ActiveAnimations {
class ActiveHandler;
}
namespace Qor::UI {
class TextView;
}
namespace Qor::Platform::UI {
class Button;
class RectTransform;
}  // namespace Qor::Platform::UI

namespace Qor::Onboarding::Presentation {

// The dialogue panel: types out the controller's current text.
//
// A model hides the content, the input blocker and the background, then follows the current
// text (at once) and the skip button. Each text shows those three exactly while it is neither
// missing nor empty and stops a running typewriter; a non-empty text clears the label, sets the
// text container's height to EstimateHeight(text) and starts the typewriter, which appends the
// characters one by one, waiting PunctuationWait seconds of game time after ".", ",", "!" and "?"
// and NextCharacterWait after any other. Skip during typing stops it and shows the whole text;
// skip afterwards advances the controller (the last text's skip empties it and hides the panel).
class OnboardingDialoguePresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                              std::shared_ptr<IOnboardingDialogueController>> {
public:
    static constexpr std::array<char, 4> PunctuationCharacters{'.', ',', '!', '?'};
    static constexpr float PunctuationWait = 0.25f;
    static constexpr float NextCharacterWait = 0.02f;

    ~OnboardingDialoguePresenter() override;

    // ceiling(length / 52) lines of 67.5 units plus 120, the length in UTF-16 units.
    static float EstimateHeight(const std::string& text);

    // Scene data.
    void SetDialogueText(UI::TextView* view);
    void SetSkipButton(Platform::UI::Button* button);
    void SetInputBlocker(ActiveAnimations::ActiveHandler* handler);
    void SetContent(ActiveAnimations::ActiveHandler* handler);
    void SetBackground(ActiveAnimations::ActiveHandler* handler);
    void SetTextContainer(Platform::UI::RectTransform* rect);

    bool IsTyping() const noexcept { return typing; }
    // What a tap on the skip button does.
    void Skip();

protected:
    void OnModelChanged(const std::shared_ptr<IOnboardingDialogueController>& model) override;
    void OnModelChangedToNull() override;

private:
    void OnTextChanged(const IOnboardingDialogueController::OptionalText& text);
    void StopTypewriter();
    static Platform::Tasks::Task<void> Typewriter(OnboardingDialoguePresenter* self,
                                                  std::string text, std::uint64_t generation,
                                                  Platform::Tasks::CancellationToken token);

    Platform::Engine::WeakRef<UI::TextView> dialogueText;
    Platform::Engine::WeakRef<Platform::UI::Button> skipButton;
    Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler> inputBlocker;
    Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler> content;
    Platform::Engine::WeakRef<Platform::UI::RectTransform> textContainer;
    Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler> background;
    bool typing = false;
    std::uint64_t generation = 0;
};

}  // namespace Qor::Onboarding::Presentation
