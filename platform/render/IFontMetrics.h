#pragma once
#include <string_view>

#include "platform/render/TextStyle.h"

namespace Qor::Platform::Render {

// Sizes of text in draw-list units, as the backend that draws it will set it. Layout (labels,
// wrapping, alignment, the UI kit's preferred sizes) measures through this, so a headless run and
// a desktop run lay text out by the same rules and differ only in the font's numbers.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;

    // The advance width of one line of well-formed UTF-8 text (no line breaks) at `fontSize`.
    virtual float MeasureWidth(std::string_view text, float fontSize, FontWeight weight) const = 0;
    // The width of one code point's glyph as drawn alone (the ink a monospaced cell centres).
    virtual float MeasureGlyph(char32_t codePoint, float fontSize, FontWeight weight) const = 0;
    // The distance from one baseline to the next.
    virtual float LineHeight(float fontSize, FontWeight weight) const = 0;
    // The distance from the top of a line to its baseline.
    virtual float Ascent(float fontSize, FontWeight weight) const = 0;
};

}  // namespace Qor::Platform::Render
