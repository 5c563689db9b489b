#include "platform/ui/TextInput.h"

#include <utility>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/UISystem.h"

namespace Qor::Platform::UI {

namespace {

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t Previous(const std::string& text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(text[at])) --at;
    return at;
}

std::size_t Next(const std::string& text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && IsContinuation(text[at])) ++at;
    return at;
}

}  // namespace

TextInput::~TextInput() = default;

void TextInput::SetText(std::string value) { Assign(std::move(value), true); }
void TextInput::SetTextWithoutNotify(std::string value) { Assign(std::move(value), false); }

void TextInput::Assign(std::string value, bool notify) {
    if (value == text) return;
    text = std::move(value);
    caret = text.size();
    Refresh();
    if (notify) valueChanged.OnNext(text);
}

void TextInput::SetCaret(std::size_t byteOffset) {
    caret = byteOffset >= text.size() ? text.size() : byteOffset;
    while (caret > 0 && caret < text.size() && IsContinuation(text[caret])) --caret;
}

void TextInput::SetCharacterLimit(std::size_t value) { characterLimit = value; }

void TextInput::SetTextLabel(Label* value) {
    label = value ? Engine::WeakRef<Label>(*value) : Engine::WeakRef<Label>();
    Refresh();
}

void TextInput::SetPlaceholder(Graphic* value) {
    placeholder = value ? Engine::WeakRef<Graphic>(*value) : Engine::WeakRef<Graphic>();
    Refresh();
}

void TextInput::Refresh() {
    if (Label* shown = label.Get()) shown->SetText(text);
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

void TextInput::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) caret = text.size();
}

void TextInput::ProcessInput(const Platform::Input::InputState& state) {
    if (!IsFocused()) return;
    const std::string before = text;

    const std::string_view typed = state.textEntered;
    std::size_t count = characterLimit > 0 ? Render::CountCodePoints(text) : 0;
    for (std::size_t at = 0; at < typed.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(typed, at, codePoint);
        if (length == 0) {
            at += MalformedUtf8Length(typed, at);
            continue;
        }
        at += length;
        if (codePoint < 0x20 || codePoint == 0x7F) continue;
        if (characterLimit > 0 && count >= characterLimit) continue;
        std::string encoded;
        AppendUtf8(encoded, codePoint);
        text.insert(caret, encoded);
        caret += encoded.size();
        ++count;
    }

    bool submit = false;
    for (const Platform::Input::Key key : state.keysPressed) {
        switch (key) {
            case Platform::Input::Key::Backspace:
                if (caret > 0) {
                    const std::size_t from = Previous(text, caret);
                    text.erase(from, caret - from);
                    caret = from;
                }
                break;
            case Platform::Input::Key::Delete:
                if (caret < text.size()) text.erase(caret, Next(text, caret) - caret);
                break;
            case Platform::Input::Key::Left:
                caret = Previous(text, caret);
                break;
            case Platform::Input::Key::Right:
                caret = Next(text, caret);
                break;
            case Platform::Input::Key::Home:
                caret = 0;
                break;
            case Platform::Input::Key::End:
                caret = text.size();
                break;
            case Platform::Input::Key::Enter:
                submit = true;
                break;
            default:
                break;
        }
    }

    if (text != before) {
        Refresh();
        valueChanged.OnNext(text);
    }
    if (submit) {
        submitted.OnNext(text);
        if (UISystem* system = GetUISystem(); system && system->Selected() == this)
            system->SetSelected(nullptr);
    }
}

}  // namespace Qor::Platform::UI
