/*
 * Holds a rich-text string with its style, measures it for the layout pass and records it as a
 * single text run when drawn. Measuring lays the text out from the origin in a box with at least
 * one practically unlimited side. The preferred width and height are cached and recomputed on
 * demand, so a setter that can change the measured size has to call Changed.
 */
#include "platform/ui/Label.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/render/FixedAdvanceFontMetrics.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Qor::Platform::UI {

namespace {
const Render::FixedAdvanceFontMetrics defaultMetrics;
constexpr float Unbounded = 1.0e7f;
}  // namespace

Label::Label() { SetRaycastTarget(false); }

void Label::Changed() noexcept {
    widthKnown = false;
    // PreferredHeight compares this with the rectangle's width; -1 matches no real width, so the
    // next query measures again.
    heightWidth = -1.0f;
}

void Label::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    Changed();
}

std::string Label::PlainText() const { return Render::PlainText(text); }

void Label::SetFontSize(float value) {
    style.fontSize = value;
    Changed();
}

void Label::SetWeight(Render::FontWeight value) {
    style.weight = value;
    Changed();
}

void Label::SetAlignment(Render::HorizontalAlignment horizontal,
                         Render::VerticalAlignment vertical) {
    // The caches stay valid here, because both measuring methods replace the alignment with left
    // and top.
    style.horizontal = horizontal;
    style.vertical = vertical;
}

void Label::SetWrap(bool value) {
    style.wrap = value;
    Changed();
}

void Label::SetLineSpacing(float value) {
    style.lineSpacing = value;
    Changed();
}

const Render::IFontMetrics& Label::Metrics() const {
    if (const UISystem* system = GetUISystem()) return system->FontMetrics();
    return defaultMetrics;
}

Vector2 Label::PreferredSize() const {
    Render::TextStyle measure = style;
    measure.wrap = false;
    measure.horizontal = Render::HorizontalAlignment::Left;
    measure.vertical = Render::VerticalAlignment::Top;
    const Render::TextLayout layout = Render::LayOutText(
        text, Render::Rect{0.0f, 0.0f, Unbounded, Unbounded}, measure, GetColor(), Metrics());
    return {layout.width, layout.height};
}

float Label::PreferredHeightFor(float width) const {
    Render::TextStyle measure = style;
    measure.horizontal = Render::HorizontalAlignment::Left;
    measure.vertical = Render::VerticalAlignment::Top;
    const Render::TextLayout layout = Render::LayOutText(
        text, Render::Rect{0.0f, 0.0f, width, Unbounded}, measure, GetColor(), Metrics());
    return layout.height;
}

float Label::PreferredWidth() const {
    if (!widthKnown) {
        preferredWidth = PreferredSize().x;
        widthKnown = true;
    }
    return preferredWidth;
}

float Label::PreferredHeight() const {
    // The cached height belongs to one width. If the rectangle is resized from 200 to 150,
    // wrapping may add lines, so the text is measured again.
    const float width = GetRectTransform().Rect().width;
    if (heightWidth != width) {
        preferredHeight = style.wrap ? PreferredHeightFor(width) : PreferredSize().y;
        heightWidth = width;
    }
    return preferredHeight;
}

void Label::Draw(const DrawContext& context) const {
    if (text.empty()) return;
    Render::TextStyle scaled = style;
    // Only this copy is scaled; the stored style stays in canvas units, which the measuring
    // methods use.
    scaled.fontSize = context.ScreenLength(style.fontSize);
    context.List().DrawText(text, context.ToScreen(context.Rect()), scaled, GetColor());
}

}  // namespace Qor::Platform::UI
