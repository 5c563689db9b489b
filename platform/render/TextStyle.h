#pragma once

namespace Qor::Platform::Render {

enum class FontWeight { Regular, Bold };
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// How a text run is set inside its box. `fontSize` is the em size in draw-list units. Lines
// break at "\n"; with `wrap` they also break between words where a word would cross the box's
// right edge (a word wider than the box stands alone on its line and overflows). Text is never
// cut to the box: a clip rectangle does that. `lineSpacing` multiplies the font's line height.
struct TextStyle {
    float fontSize = 24.0f;
    FontWeight weight = FontWeight::Regular;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = false;
    float lineSpacing = 1.0f;

    friend constexpr bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace Qor::Platform::Render
