#pragma once
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/IFontMetrics.h"

namespace Qor::Platform::Sdl {

// The fonts text is set in: one TrueType file for regular and one for bold weight (DejaVu Sans
// on Debian: fonts-dejavu-core), opened at each whole pixel size asked for (sizes are rounded,
// and limited to 1..400 pixels). Measures in draw-list units: text is set at `pixelScale`
// output pixels per unit (above 1 on high-density screens) and the result divided back, so
// layout matches what is drawn. TTF_Init must have been called; the fonts close with the
// object. Main thread only.
class TtfFonts final : public Render::IFontMetrics {
public:
    static constexpr const char* DefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // A font file that cannot be opened is a FileNotFoundException (missing) or an IOException
    // with SDL_ttf's reason; both files are tried once here.
    TtfFonts(std::string regularPath, std::string boldPath);
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    void SetPixelScale(float scale);
    float PixelScale() const { return pixelScale; }

    // The font for `fontSize` draw-list units at the current pixel scale.
    TTF_Font* FontFor(float fontSize, Render::FontWeight weight) const;
    // The pixel size FontFor uses.
    int PixelSize(float fontSize) const;

    float MeasureWidth(std::string_view text, float fontSize,
                       Render::FontWeight weight) const override;
    float MeasureGlyph(char32_t codePoint, float fontSize,
                       Render::FontWeight weight) const override;
    float LineHeight(float fontSize, Render::FontWeight weight) const override;
    float Ascent(float fontSize, Render::FontWeight weight) const override;

private:
    struct FontClose {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    using FontHandle = std::unique_ptr<TTF_Font, FontClose>;

    TTF_Font* Open(int pixelSize, Render::FontWeight weight) const;

    std::string regularPath;
    std::string boldPath;
    float pixelScale = 1.0f;
    mutable std::map<std::pair<int, int>, FontHandle> fonts;  // (weight, pixel size)
    mutable std::unordered_map<std::string, float> widths;    // measured widths, in pixels
};

}  // namespace Qor::Platform::Sdl
