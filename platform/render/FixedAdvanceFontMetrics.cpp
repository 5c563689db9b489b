/*
 * Width is the code point count times one advance chosen by weight: with the default 0.5 em, four
 * code points at size 16 measure 4 * 8 = 32.
 */
#include "platform/render/FixedAdvanceFontMetrics.h"

#include "platform/render/TextLayout.h"

namespace Qor::Platform::Render {

float FixedAdvanceFontMetrics::MeasureWidth(std::string_view text, float fontSize,
                                            FontWeight weight) const {
    return static_cast<float>(CountCodePoints(text)) * Advance(fontSize, weight);
}

float FixedAdvanceFontMetrics::MeasureGlyph(char32_t, float fontSize, FontWeight weight) const {
    return Advance(fontSize, weight);
}

}  // namespace Qor::Platform::Render
