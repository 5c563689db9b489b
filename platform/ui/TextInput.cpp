/*
 * Edits a UTF-8 string at a byte-offset caret, and draws that caret as a blinking bar. Text set
 * from code goes through Assign, and the frame's typing and keys through ProcessInput; both update
 * the label and placeholder through Refresh before subscribers hear of the change. Each caret move
 * or text change also stamps an unscaled time, which TextCaret reads to restart its blink.
 * TextCaret holds the input weakly, and takes font, alignment and colour from the label on its own
 * node.
 */
#include "platform/ui/TextInput.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/render/FixedAdvanceFontMetrics.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Qor::Platform::UI {

namespace {

// UTF-8 continuation bytes have the top bits 10. In the two bytes C3 A9 of one character, A9 & C0
// is 80, so only C3 counts as a start.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Start of the code point before `at`, or 0 at the beginning. Steps back one byte, then over
// continuation bytes.
std::size_t Previous(const std::string& text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(text[at])) --at;
    return at;
}

// Start of the code point after `at`, or the text's size at the end.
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

void TextInput::CaretMoved() { caretMovedAt = GetEngine().GetClock().UnscaledTime(); }

void TextInput::Assign(std::string value, bool notify) {
    // Equal text leaves the caret and its blink alone as well as notifying nobody.
    if (value == text) return;
    text = std::move(value);
    caret = text.size();
    CaretMoved();
    Refresh();
    if (notify) valueChanged.OnNext(text);
}

void TextInput::SetCaret(std::size_t byteOffset) {
    // Offsets past the end become the end. One inside a character moves back to its start: with a
    // one-byte letter followed by a two-byte one, offset 2 becomes 1.
    caret = byteOffset >= text.size() ? text.size() : byteOffset;
    while (caret > 0 && caret < text.size() && IsContinuation(text[caret])) --caret;
    CaretMoved();
}

// Does not trim existing text; the limit is consulted only when ProcessInput inserts typed
// characters.
void TextInput::SetCharacterLimit(std::size_t value) { characterLimit = value; }

void TextInput::SetTextLabel(Label* value) {
    label = value ? Engine::WeakRef<Label>(*value) : Engine::WeakRef<Label>();
    if (value) {
        TextCaret* shown = value->GetNode().GetComponent<TextCaret>();
        if (!shown) shown = &value->GetNode().AddComponent<TextCaret>();
        shown->SetInput(this);
    }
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
    if (IsInteractable()) {
        caret = text.size();
        CaretMoved();
    }
}

// Applies all typed text first and then the keys, so typing "ab" with Backspace in the same frame
// adds just "a". Subscribers get at most one change per call, found by comparing with the text at
// the start.
void TextInput::ProcessInput(const Platform::Input::InputState& state) {
    if (!IsFocused()) return;
    const std::string before = text;
    const std::size_t caretBefore = caret;

    const std::string_view typed = state.textEntered;
    // Counting walks the whole text, so it is done only when there is a limit to compare with.
    std::size_t count = characterLimit > 0 ? Render::CountCodePoints(text) : 0;
    for (std::size_t at = 0; at < typed.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(typed, at, codePoint);
        // A length of 0 marks malformed input. The loop then skips the bad bytes, so it moves on
        // and keeps the valid characters after them.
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
                // Only noted here, so keys after Enter in the same frame still edit the text that
                // is submitted.
                submit = true;
                break;
            default:
                break;
        }
    }

    if (caret != caretBefore || text != before) CaretMoved();
    if (text != before) {
        Refresh();
        valueChanged.OnNext(text);
    }
    // Runs after the change notification, so subscribers learn of the final text before its
    // submission.
    if (submit) {
        submitted.OnNext(text);
        // A submit subscriber may have moved the selection already; it is cleared only if this
        // field still has it.
        if (UISystem* system = GetUISystem(); system && system->Selected() == this)
            system->SetSelected(nullptr);
    }
}

// --- TextCaret ----------------------------------------------------------------------------------

TextCaret::TextCaret() { SetRaycastTarget(false); }

void TextCaret::SetInput(TextInput* value) {
    input = value ? Engine::WeakRef<TextInput>(*value) : Engine::WeakRef<TextInput>();
}

bool TextCaret::IsShownAt(double time) const {
    const TextInput* owner = input.Get();
    if (!owner) return false;
    const double since = time - owner->CaretMovedAt();
    if (since < 0.0) return true;
    // One cycle is 1.06 s, its first half visible. At 0.6 s after a move the caret is hidden; at
    // 1.2 s the remainder is 0.14, so it shows again.
    return std::fmod(since, 2.0 * BlinkSeconds) < BlinkSeconds;
}

namespace {

// The caret's rectangle in the label's local space (y up), for a label whose text reads
// `text` with the caret at byte `caret`.
LocalRect CaretIn(const Label& label, const LocalRect& rect, const std::string& text,
                  std::size_t caret, const Render::IFontMetrics& metrics) {
    const float size = label.FontSize();
    const float lineHeight = metrics.LineHeight(size, label.Weight()) * label.LineSpacing();
    const float full = metrics.MeasureWidth(text, size, label.Weight());
    const float before =
        metrics.MeasureWidth(std::string_view(text).substr(0, caret), size, label.Weight());
    // Left edge of the text line. With a rectangle at x 0, 100 wide, and centred text 40 wide, it
    // is 30; with 10 units of text before the caret, the 2-unit bar starts at 39.
    float start = rect.x;
    if (label.HorizontalAlignment() == Render::HorizontalAlignment::Center)
        start = rect.x + (rect.width - full) * 0.5f;
    else if (label.HorizontalAlignment() == Render::HorizontalAlignment::Right)
        start = rect.XMax() - full;
    float bottom = rect.YMax() - lineHeight;  // top-aligned
    if (label.VerticalAlignment() == Render::VerticalAlignment::Middle)
        bottom = rect.y + (rect.height - lineHeight) * 0.5f;
    else if (label.VerticalAlignment() == Render::VerticalAlignment::Bottom)
        bottom = rect.y;
    const float width = TextCaret::CaretWidth;
    return LocalRect{start + before - width * 0.5f, bottom, width, lineHeight};
}

}  // namespace

LocalRect TextCaret::CaretRect() const {
    const TextInput* owner = input.Get();
    const Label* label = GetComponent<Label>();
    if (!owner || !label) return {};
    const UISystem* system = GetUISystem();
    // Lets the rectangle be worked out without a UI system; static, so the reference bound below
    // stays valid.
    static const Render::FixedAdvanceFontMetrics fallback;
    const Render::IFontMetrics& metrics =
        system ? system->FontMetrics() : static_cast<const Render::IFontMetrics&>(fallback);
    return CaretIn(*label, GetRectTransform().Rect(), owner->Text(), owner->Caret(), metrics);
}

void TextCaret::Draw(const DrawContext& context) const {
    const TextInput* owner = input.Get();
    if (!owner || !owner->IsFocused()) return;
    if (!IsShownAt(GetEngine().GetClock().UnscaledTime())) return;
    const Label* label = GetComponent<Label>();
    if (!label) return;
    const LocalRect caretRect =
        CaretIn(*label, context.Rect(), owner->Text(), owner->Caret(), context.FontMetrics());
    Color shown = label->GetColor();
    // The bar takes the label's colour, but its opacity is the label's alpha times the caret's
    // own.
    shown.a *= GetColor().a;
    context.FillRect(caretRect, shown);
}

}  // namespace Qor::Platform::UI
