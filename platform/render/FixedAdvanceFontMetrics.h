#pragma once
#include "platform/render/IFontMetrics.h"

namespace Qor::Platform::Render {

// Deterministic metrics for headless runs and tests: every code point advances by `advanceEm`
// ems (bold ones by `boldAdvanceEm`), whatever it is, so widths are exact multiples of the code
// point count. Lines are `lineHeightEm` ems apart and the baseline is `ascentEm` ems below a
// line's top.
class FixedAdvanceFontMetrics final : public IFontMetrics {
public:
    float advanceEm = 0.5f;
    float boldAdvanceEm = 0.5f;
    float lineHeightEm = 1.25f;
    float ascentEm = 1.0f;

    float MeasureWidth(std::string_view text, float fontSize, FontWeight weight) const override;
    float MeasureGlyph(char32_t codePoint, float fontSize, FontWeight weight) const override;
    float LineHeight(float fontSize, FontWeight) const override { return lineHeightEm * fontSize; }
    float Ascent(float fontSize, FontWeight) const override { return ascentEm * fontSize; }

private:
    float Advance(float fontSize, FontWeight weight) const {
        return (weight == FontWeight::Bold ? boldAdvanceEm : advanceEm) * fontSize;
    }
};

}  // namespace Qor::Platform::Render
