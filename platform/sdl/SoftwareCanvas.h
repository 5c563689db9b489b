#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/ShapeRaster.h"

namespace Qor::Platform::Sdl {

// Writes shapes straight into a surface of 32-bit pixels with 8 bits per colour channel (the
// window surface SDL's software renderer draws into), with the arithmetic of SDL's own
// SDL_BLENDMODE_BLEND blitters, so a frame comes out as if SDL had drawn it: a source of colour
// c and alpha a over d gives c*a/255 + d*(255-a)/255 per channel (integer division), and an
// alpha channel, where the surface has one, becomes a + d*(255-a)/255. Coverage scales the
// colour's alpha the way SDL's alpha modulation does: a = coverage*alpha/255. Tinted or
// translucent shapes match SDL exactly; an opaque white one SDL would blend with a faster
// blitter that rounds differently, by up to 2 per channel at its edges.
//
// Pixels outside `clip` (a rectangle in surface pixels, cut to the surface) are never touched.
// The surface must stay alive, of the same size while the canvas is
// used; the canvas owns nothing.
class SoftwareCanvas {
public:
    // Whether `surface` can be drawn on by a canvas (32 bits per pixel, each channel one whole
    // byte, directly addressable pixels).
    static bool Supports(const SDL_Surface* surface);

    explicit SoftwareCanvas(SDL_Surface* surface);

    int Width() const { return width; }
    int Height() const { return height; }

    // `rect` in `color`: stored where the colour is opaque, blended otherwise.
    void FillRect(const SDL_Rect& rect, SDL_Color color, const SDL_Rect& clip);
    // `mask` with its pixel (0, 0) at surface pixel (`x` + mask.x, `y` + mask.y): pixels without
    // coverage are skipped, fully covered ones take `color` as a fill would, the rest blend with
    // their coverage.
    void FillMask(const CoverageMask& mask, const MaskRows& rows, int x, int y, SDL_Color color,
                  const SDL_Rect& clip);
    // The same with a colour of its own at each pixel: `color` times `gradient` (in surface
    // pixels) at the pixel's centre, its alpha times `groupAlpha`, each channel taken to a byte
    // as the renderer does; a pixel then blends as FillMask blends one of that colour.
    void FillMaskGradient(const CoverageMask& mask, const MaskRows& rows, int x, int y,
                          const Color& color, float groupAlpha,
                          const Render::LinearGradient& gradient, const SDL_Rect& clip);

private:
    void FillRow(std::uint32_t* row, int count, SDL_Color color) const;
    void BlendCoverage(std::uint32_t* row, const std::uint8_t* coverage, int count,
                       std::uint32_t packed, unsigned alpha) const;
    std::uint32_t Packed(SDL_Color color) const;
    std::uint32_t Premultiplied(SDL_Color color, unsigned alpha) const;
    std::uint32_t Blend(std::uint32_t destination, std::uint32_t premultiplied,
                        unsigned alpha) const;

    std::uint8_t* pixels;
    int pitch;
    int width;
    int height;
    int redShift;
    int greenShift;
    int blueShift;
    int alphaShift;          // -1: no alpha channel
    std::uint32_t channels;  // the bits of the format's channels
};

}  // namespace Qor::Platform::Sdl
