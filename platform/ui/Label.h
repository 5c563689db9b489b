#pragma once
#include <string>
#include <string_view>

#include "platform/render/TextStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"

namespace Qor::Platform::UI {

// Text set inside the element's rectangle: rich text with the render package's tags
// (`<color=..>`, `<mspace=..em>`), its colour the default colour of the text. The text is
// recorded as one text run in the rectangle's screen box with the font size scaled to the
// screen; text that overflows the box is not cut (a RectMask does that).
//
// Layout: the preferred width is the widest line of the text unwrapped, the preferred height the
// height of the text wrapped (when Wrap is set) at the current width, both measured with the UI
// system's font metrics.
//
// A label is not a raycast target unless made one.
class Label : public Graphic, public ILayoutElement {
public:
    Label();

    const std::string& Text() const noexcept { return text; }
    void SetText(std::string value);
    // The text without its tags.
    std::string PlainText() const;

    float FontSize() const noexcept { return style.fontSize; }
    void SetFontSize(float value);
    Render::FontWeight Weight() const noexcept { return style.weight; }
    void SetWeight(Render::FontWeight value);
    Render::HorizontalAlignment HorizontalAlignment() const noexcept { return style.horizontal; }
    Render::VerticalAlignment VerticalAlignment() const noexcept { return style.vertical; }
    void SetAlignment(Render::HorizontalAlignment horizontal, Render::VerticalAlignment vertical);
    bool Wrap() const noexcept { return style.wrap; }
    void SetWrap(bool value);
    float LineSpacing() const noexcept { return style.lineSpacing; }
    void SetLineSpacing(float value);
    const Render::TextStyle& Style() const noexcept { return style; }

    // The size of the text, unwrapped, in canvas units.
    Vector2 PreferredSize() const;
    // The height of the text set at `width` (wrapped when Wrap is set).
    float PreferredHeightFor(float width) const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void Draw(const DrawContext& context) const override;

private:
    const Render::IFontMetrics& Metrics() const;
    void Changed() noexcept;

    std::string text;
    Render::TextStyle style;
    mutable bool widthKnown = false;
    mutable float preferredWidth = 0.0f;
    mutable float heightWidth = -1.0f;  // the width preferredHeight was measured at
    mutable float preferredHeight = 0.0f;
};

}  // namespace Qor::Platform::UI
