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
// enabled exactly while the text is empty). The caret is not drawn.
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

private:
    void Assign(std::string value, bool notify);
    void Refresh();

    std::string text;
    std::size_t caret = 0;
    std::size_t characterLimit = 0;
    Rx::Subject<std::string> valueChanged;
    Rx::Subject<std::string> submitted;
    Engine::WeakRef<Label> label;
    Engine::WeakRef<Graphic> placeholder;
};

}  // namespace Qor::Platform::UI
