/*
 * Turns font sizes into SDL_ttf fonts and measures text with them. A size in draw-list units
 * becomes a whole pixel size in PixelSize, Open finds or loads the font for that size and weight,
 * and the metric in pixels is divided by pixelScale on the way out. Const methods fill the two
 * mutable caches of fonts and widths, so even measuring changes state.
 */
#include "platform/sdl/TtfFonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"

namespace Qor::Platform::Sdl {

namespace {

// When the width cache holds this many entries it is emptied whole before the next one goes in.
constexpr std::size_t MaxCachedWidths = 8192;

}  // namespace

TtfFonts::TtfFonts(std::string regularPath, std::string boldPath)
    : regularPath(std::move(regularPath)), boldPath(std::move(boldPath)) {
    Open(16, Render::FontWeight::Regular);
    Open(16, Render::FontWeight::Bold);
}

// The font handles call TTF_CloseFont here, so this must run before TTF_Quit.
TtfFonts::~TtfFonts() = default;

void TtfFonts::SetPixelScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(scale > 0.0f) || !std::isfinite(scale)) throw ArgumentOutOfRangeException("scale");
    if (scale == pixelScale) return;
    pixelScale = scale;
    // Opened fonts stay: their keys are pixel sizes, which mean the same at any scale.
    widths.clear();
}

int TtfFonts::PixelSize(float fontSize) const {
    const float pixels = fontSize * pixelScale;
    // NaN, zero and negative sizes also land here and give 1. Otherwise 12.5 units at scale 1.5
    // are 18.75 pixels, rounded to 19.
    if (!(pixels > 1.0f)) return 1;
    return static_cast<int>(std::lround(std::min(pixels, 400.0f)));
}

TTF_Font* TtfFonts::Open(int pixelSize, Render::FontWeight weight) const {
    const int key = weight == Render::FontWeight::Bold ? 1 : 0;
    auto found = fonts.find({key, pixelSize});
    if (found != fonts.end()) return found->second.get();
    const std::string& path = key == 1 ? boldPath : regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // SDL_ttf reports one kind of failure, so the path is looked up afterwards to tell a
        // missing file from an unreadable one.
        if (!std::filesystem::exists(path))
            throw FileNotFoundException(path, Format("Could not find the font file '{0}'.", path));
        throw IOException(Format("Could not open the font '{0}': {1}", path, TTF_GetError()));
    }
    TTF_SetFontKerning(font, 1);
    // The map owns the font and entries are never erased, so the returned pointer holds until this
    // object is destroyed.
    fonts.emplace(std::make_pair(key, pixelSize), FontHandle(font));
    return font;
}

TTF_Font* TtfFonts::FontFor(float fontSize, Render::FontWeight weight) const {
    return Open(PixelSize(fontSize), weight);
}

float TtfFonts::MeasureWidth(std::string_view text, float fontSize,
                             Render::FontWeight weight) const {
    if (text.empty()) return 0.0f;
    const int size = PixelSize(fontSize);
    // Bold "Hi" at 19 pixels has the key "b19:Hi". The text comes last, so its tail in the key
    // doubles as the null-terminated string SDL_ttf needs, without a second copy.
    std::string key;
    key.reserve(text.size() + 8);
    key += weight == Render::FontWeight::Bold ? 'b' : 'r';
    key += std::to_string(size);
    key += ':';
    key += text;
    auto found = widths.find(key);
    if (found != widths.end()) return found->second / pixelScale;

    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(Open(size, weight), key.c_str() + (key.size() - text.size()), &width,
                     &height) != 0)
        width = 0;
    // A text that could not be measured is cached as width 0 like any other result.
    if (widths.size() >= MaxCachedWidths) widths.clear();
    widths.emplace(std::move(key), static_cast<float>(width));
    return static_cast<float>(width) / pixelScale;
}

float TtfFonts::MeasureGlyph(char32_t codePoint, float fontSize, Render::FontWeight weight) const {
    std::string utf8;
    // Surrogates and values above 0x10FFFF have no UTF-8 form, so the replacement character is
    // measured instead.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    AppendUtf8(utf8, codePoint);
    return MeasureWidth(utf8, fontSize, weight);
}

float TtfFonts::LineHeight(float fontSize, Render::FontWeight weight) const {
    return static_cast<float>(TTF_FontLineSkip(FontFor(fontSize, weight))) / pixelScale;
}

float TtfFonts::Ascent(float fontSize, Render::FontWeight weight) const {
    return static_cast<float>(TTF_FontAscent(FontFor(fontSize, weight))) / pixelScale;
}

}  // namespace Qor::Platform::Sdl
