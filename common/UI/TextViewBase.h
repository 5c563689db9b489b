#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Label.h"

namespace Qor::UI {

// Renders a composite format string with argument slots into the label on its node.
//
// Rendering: without a format (empty) the label shows the first argument unchanged (the empty
// text when it is absent; at least one argument is needed: IndexOutOfRangeException otherwise);
// with one, the composite formatting of the format with the arguments in the current culture,
// absent arguments printing as empty text (more placeholders than arguments is the formatter's
// FormatException). A rendering that fails leaves the label's previous text.
//
// Slots: absent until first needed. SetText(text, index) creates max(1, FormatArgumentCount())
// slots when there are none; an index outside the slots is an IndexOutOfRangeException "Index was
// outside the bounds of the array.".
class TextViewBase : public Platform::Engine::Component {
public:
    using Arguments = std::vector<std::optional<std::string>>;

    // The label on the same node unless one was set.
    Platform::UI::Label* GetLabel();
    void SetLabel(Platform::UI::Label& label) { text = label; }

    const std::string& Format() const noexcept { return format; }
    int FormatArgumentCount() const noexcept { return formatArgumentCount; }
    const std::optional<Arguments>& FormatArguments() const noexcept { return formatArguments; }
    bool IsFormatStringInUse() const noexcept { return !format.empty(); }

    // The label's current text ("" without a label).
    std::string GetText();
    Platform::Color GetTextColor();
    void SetTextColor(const Platform::Color& color);
    void SetTextOpacity(float opacity);

    // The number of matches of "\{[^{}]*\}" in the format: each brace pair without nested
    // braces counts once ("{0} / {0}" counts 2).
    static int GetArgumentCountFromFormat(const std::string& format);

    // Scene data: the format, with its slot count recomputed from it (the editor's validation).
    void SetFormatFromSceneData(std::string value);

protected:
    TextViewBase() = default;

    // Stores both and replaces the slots with `count` empty ones; the shown text is not refreshed.
    // A negative count is an ArgumentOutOfRangeException "formatArgumentCount".
    void SetFormat(std::string value, int count);
    void SetText(std::string value, int formatArgumentIndex);
    // Renders the format with `arguments` instead of the slots (the slots are not changed).
    void SetText(const Arguments& arguments);
    // No format, no slots, a count of 0 and an empty label.
    void ClearAll();

private:
    void Render(const std::string& pattern, const Arguments& arguments);

    Platform::Engine::WeakRef<Platform::UI::Label> text;
    std::string format;
    int formatArgumentCount = 0;
    std::optional<Arguments> formatArguments;
};

}  // namespace Qor::UI
