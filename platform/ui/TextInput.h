#pragma once
#include <cstddef>
#include <string>

#include "platform/engine/WeakRef.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

namespace Qor::Platform::Input {
struct InputState;
}

namespace Qor::Platform::UI {

// A one-line text field. While it is the UI system's selected control (a press on it selects
// it) and interactable, it takes the frame's typed text and keys:
//   typed text    inserted at the caret (line breaks, tabs and other control characters are
//                 dropped; malformed UTF-8 is dropped; CharacterLimit code points at most);
//   Backspace / Delete   remove the code point before / after the caret;
//   Left / Right / Home / End   move the caret by a code point / to either end;
//   Enter         OnSubmit with the text, then the field is deselected.
// OnValueChanged delivers the text after each change, from typing and from SetText alike;
// SetTextWithoutNotify delivers nothing. Caret is a byte offset into Text, always at a code
// point boundary.
//
// Shows its text through the text label when one is set (the placeholder graphic, when set, is
// enabled exactly while the text is empty). The caret is drawn by a TextCaret on the label's
// node, which SetTextLabel adds when the node has none.
class TextInput : public Selectable, public IPointerClickHandler {
public:
    TextInput() = default;
    ~TextInput() override;

    const std::string& Text() const noexcept { return text; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    std::size_t Caret() const noexcept { return caret; }
    void SetCaret(std::size_t byteOffset);
    // 0 for no limit.
    std::size_t CharacterLimit() const noexcept { return characterLimit; }
    void SetCharacterLimit(std::size_t value);
    bool IsFocused() const { return HasSelection() && IsInteractable(); }

    Rx::Observable<std::string> OnValueChanged() { return valueChanged; }
    Rx::Observable<std::string> OnSubmit() { return submitted; }

    void SetTextLabel(Label* label);
    void SetPlaceholder(Graphic* placeholder);

    void OnPointerClick(PointerEventData& data) override;

    // The UI system hands the selected text input the frame's input.
    void ProcessInput(const Platform::Input::InputState& state);

    // The unscaled engine time at which the caret last moved or the text changed (the caret's
    // blink starts visible from there).
    double CaretMovedAt() const noexcept { return caretMovedAt; }

private:
    void CaretMoved();

    void Assign(std::string value, bool notify);
    void Refresh();

    std::string text;
    std::size_t caret = 0;
    std::size_t characterLimit = 0;
    double caretMovedAt = 0.0;
    Rx::Subject<std::string> valueChanged;
    Rx::Subject<std::string> submitted;
    Engine::WeakRef<Label> label;
    Engine::WeakRef<Graphic> placeholder;
};

// The caret of a text input, drawn over the input's label on the same node: while the input is
// focused, a bar as tall as one line of the label's font (CaretWidth canvas units wide, in the
// label's colour) at the caret's place in the label's line, placed by the label's alignment. It
// blinks: shown for BlinkSeconds, hidden for BlinkSeconds, counted in unscaled time from the
// last caret move or text change, so it is always shown right after one. Not a raycast target.
class TextCaret final : public Graphic {
public:
    static constexpr float BlinkSeconds = 0.53f;
    static constexpr float CaretWidth = 2.0f;

    TextCaret();

    void SetInput(TextInput* input);
    TextInput* Input() const { return input.Get(); }
    // Whether the caret shows at unscaled engine time `time`.
    bool IsShownAt(double time) const;
    // The caret's rectangle in the label's local space, as last worked out by Draw's rules.
    LocalRect CaretRect() const;

protected:
    void Draw(const DrawContext& context) const override;

private:
    Engine::WeakRef<TextInput> input;
};

}  // namespace Qor::Platform::UI
