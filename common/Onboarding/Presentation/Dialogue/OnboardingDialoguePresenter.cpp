/*
 * Shows the controller's current dialogue text one character at a time and turns button presses
 * into either finishing that text or advancing the step. Each text change sets the visibility of
 * the panel parts, stops the running typewriter and, for a visible text, sizes the container and
 * starts a new one. The typing flag decides what a press means, and the generation number makes a
 * superseded routine stop writing.
 */
#include "common/Onboarding/Presentation/Dialogue/OnboardingDialoguePresenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/Animations/ActiveHandler.h"
#include "common/UI/TextView.h"
#include "platform/core/Utf.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Onboarding::Presentation {

using Platform::Engine::WeakRef;

namespace {

template <class T>
WeakRef<T> RefTo(T* target) {
    return target ? WeakRef<T>(*target) : WeakRef<T>();
}

void SetHandler(const WeakRef<ActiveAnimations::ActiveHandler>& handler, bool active) {
    if (auto* target = handler.Get()) target->SetActive(active);
}

}  // namespace

OnboardingDialoguePresenter::~OnboardingDialoguePresenter() = default;

// Counts 52 UTF-16 units to a line, rounded up, at 67.5 per line plus a fixed 120. A length of 52
// gives one line and 187.5, 53 gives two and 255, and an empty text gives 120.
float OnboardingDialoguePresenter::EstimateHeight(const std::string& text) {
    const std::size_t length = Platform::Utf16Length(text);
    const std::size_t lines = (length + 51) / 52;
    return static_cast<float>(lines) * 67.5f + 70.0f + 50.0f;
}

void OnboardingDialoguePresenter::SetDialogueText(UI::TextView* view) {
    dialogueText = RefTo(view);
}
void OnboardingDialoguePresenter::SetSkipButton(Platform::UI::Button* button) {
    skipButton = RefTo(button);
}
void OnboardingDialoguePresenter::SetInputBlocker(ActiveAnimations::ActiveHandler* handler) {
    inputBlocker = RefTo(handler);
}
void OnboardingDialoguePresenter::SetContent(ActiveAnimations::ActiveHandler* handler) {
    content = RefTo(handler);
}
void OnboardingDialoguePresenter::SetBackground(ActiveAnimations::ActiveHandler* handler) {
    background = RefTo(handler);
}
void OnboardingDialoguePresenter::SetTextContainer(Platform::UI::RectTransform* rect) {
    textContainer = RefTo(rect);
}

void OnboardingDialoguePresenter::OnModelChanged(
    const std::shared_ptr<IOnboardingDialogueController>& model) {
    // Hidden before subscribing, so a text delivered during Subscribe is not hidden again
    // afterwards.
    SetHandler(content, false);
    SetHandler(inputBlocker, false);
    SetHandler(background, false);
    ModelSubscriptions().Add(model->CurrentDialogueText().Subscribe(
        [this](const IOnboardingDialogueController::OptionalText& text) { OnTextChanged(text); }));
    if (auto* button = skipButton.Get())
        ModelSubscriptions().Add(
            button->OnClick().Subscribe([this](const Platform::Rx::Unit&) { Skip(); }));
}

void OnboardingDialoguePresenter::OnModelChangedToNull() { StopTypewriter(); }

void OnboardingDialoguePresenter::OnTextChanged(
    const IOnboardingDialogueController::OptionalText& text) {
    const bool visible = text.has_value() && !text->empty();
    SetHandler(content, visible);
    SetHandler(inputBlocker, visible);
    SetHandler(background, visible);
    // Comes before the early return, so a dialogue that has just been hidden does not go on
    // typing.
    StopTypewriter();
    if (!visible) return;
    if (auto* view = dialogueText.Get()) view->Set(std::string());
    // The height comes from the full text up front, so the container does not grow as characters
    // appear. The width is kept.
    if (auto* rect = textContainer.Get())
        rect->SetSizeDelta({rect->SizeDelta().x, EstimateHeight(*text)});
    if (!IsActiveAndEnabled()) return;
    // Set before the start because the routine clears it at its end; the other order could leave
    // it true with nothing typing.
    typing = true;
    static_cast<void>(
        StartRoutine(&OnboardingDialoguePresenter::Typewriter, this, *text, generation));
}

void OnboardingDialoguePresenter::StopTypewriter() {
    // Raised even when nothing is typing, so a routine that still resumes finds its number
    // outdated and returns.
    ++generation;
    if (typing) StopAllRoutines();
    typing = false;
}

void OnboardingDialoguePresenter::Skip() {
    if (typing) {
        // Stopped first, so no later partial text can replace the full one. A press during typing
        // only completes the text; the next one advances.
        StopTypewriter();
        const auto& model = Model().Value();
        if (auto* view = dialogueText.Get(); view && model)
            view->Set(model->CurrentDialogueText().Value().value_or(std::string()));
        return;
    }
    if (const auto& model = Model().Value()) model->AdvanceStep();
}

Platform::Tasks::Task<void> OnboardingDialoguePresenter::Typewriter(
    OnboardingDialoguePresenter* self, std::string text, std::uint64_t generation,
    Platform::Tasks::CancellationToken token) {
    std::string shown;
    if (auto* view = self->dialogueText.Get()) view->Set(shown);
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        // At least one byte is consumed, so the loop ends even if decoding reports zero. A
        // multi-byte character is appended whole, so the view is not given half of one.
        const std::size_t length =
            std::max<std::size_t>(1, Platform::DecodeUtf8(text, at, codePoint));
        shown.append(text, at, length);
        at += length;
        if (auto* view = self->dialogueText.Get()) view->Set(shown);
        // The position has already moved on, hence the minus one. Only single-byte characters can
        // match the list.
        const bool punctuation =
            length == 1 && std::find(PunctuationCharacters.begin(), PunctuationCharacters.end(),
                                     text[at - 1]) != PunctuationCharacters.end();
        const float wait = punctuation ? PunctuationWait : NextCharacterWait;
        co_await Platform::Tasks::Delay(wait, token);
        // The token ends with the enable period or a stop, so `self` is alive here.
        if (self->generation != generation) co_return;
    }
    // Reached after the wait that follows the last character, so a press during that wait still
    // counts as finishing the text.
    self->typing = false;
}

}  // namespace Qor::Onboarding::Presentation
