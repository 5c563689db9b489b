/*
 * Turns a format and its argument slots into the text of one label. Setting a single slot stores
 * the value and then renders all slots together, while passing a whole argument list renders it
 * without storing it. Both paths end in Render, which finds the label through GetLabel, so a
 * missing label means nothing is shown.
 */
#include "common/UI/TextViewBase.h"

#include <regex>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::UI {

// A label found on the node is remembered in `text`; once that reference no longer resolves, the
// next call searches the node again.
Platform::UI::Label* TextViewBase::GetLabel() {
    if (Platform::UI::Label* label = text.Get()) return label;
    if (Platform::UI::Label* own = GetComponent<Platform::UI::Label>()) {
        text = *own;
        return own;
    }
    return nullptr;
}

std::string TextViewBase::GetText() {
    Platform::UI::Label* label = GetLabel();
    return label != nullptr ? label->Text() : std::string();
}

Platform::Color TextViewBase::GetTextColor() {
    Platform::UI::Label* label = GetLabel();
    return label != nullptr ? label->GetColor() : Platform::Color::White;
}

void TextViewBase::SetTextColor(const Platform::Color& color) {
    if (Platform::UI::Label* label = GetLabel()) label->SetColor(color);
}

void TextViewBase::SetTextOpacity(float opacity) {
    if (Platform::UI::Label* label = GetLabel()) label->SetAlpha(opacity);
}

int TextViewBase::GetArgumentCountFromFormat(const std::string& value) {
    static const std::regex placeholder(R"(\{[^{}]*\})");
    return static_cast<int>(std::distance(
        std::sregex_iterator(value.begin(), value.end(), placeholder), std::sregex_iterator()));
}

void TextViewBase::SetFormatFromSceneData(std::string value) {
    // Counted before the move below, which would leave nothing to count.
    formatArgumentCount = GetArgumentCountFromFormat(value);
    format = std::move(value);
}

void TextViewBase::SetFormat(std::string value, int count) {
    // Checked before any assignment, so a rejected count leaves the old format and slots intact.
    if (count < 0) throw Platform::ArgumentOutOfRangeException("formatArgumentCount");
    format = std::move(value);
    formatArgumentCount = count;
    formatArguments = Arguments(static_cast<std::size_t>(count));
}

void TextViewBase::SetText(std::string value, int formatArgumentIndex) {
    // At least one slot is made, so a label without a format, whose count is 0, still accepts
    // index 0.
    if (!formatArguments)
        formatArguments = Arguments(static_cast<std::size_t>(std::max(1, formatArgumentCount)));
    if (formatArgumentIndex < 0 ||
        static_cast<std::size_t>(formatArgumentIndex) >= formatArguments->size())
        throw Platform::IndexOutOfRangeException();
    (*formatArguments)[static_cast<std::size_t>(formatArgumentIndex)] = std::move(value);
    // Slots filled earlier take part again: with "{0} of {1}", setting slot 0 to "3" shows "3 of
    // ", and then slot 1 to "5" shows "3 of 5".
    Render(format, *formatArguments);
}

void TextViewBase::SetText(const Arguments& arguments) { Render(format, arguments); }

void TextViewBase::ClearAll() {
    format.clear();
    // With no slots left, the next indexed SetText makes one slot and shows its value plain.
    formatArguments.reset();
    formatArgumentCount = 0;
    if (Platform::UI::Label* label = GetLabel()) label->SetText({});
}

void TextViewBase::Render(const std::string& pattern, const Arguments& arguments) {
    std::string shown;
    if (pattern.empty()) {
        if (arguments.empty()) throw Platform::IndexOutOfRangeException();
        shown = arguments.front().value_or(std::string());
    } else {
        // Filled completely before `list` is built, so the strings do not move while the
        // formatter's arguments are made from them.
        std::vector<std::string> texts;
        texts.reserve(arguments.size());
        for (const auto& argument : arguments) texts.push_back(argument.value_or(std::string()));
        std::vector<Platform::FormatArg> list;
        list.reserve(texts.size());
        for (const auto& argument : texts) list.push_back(Platform::MakeFormatArg(argument));
        shown = Platform::FormatWith(Platform::Culture::Current(), pattern, list);
    }
    if (Platform::UI::Label* label = GetLabel()) label->SetText(std::move(shown));
}

}  // namespace Qor::UI
