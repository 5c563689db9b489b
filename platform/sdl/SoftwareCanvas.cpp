#include "platform/sdl/SoftwareCanvas.h"

#include <algorithm>

namespace Qor::Platform::Sdl {

namespace {

// A channel of the format that is present and is one whole byte of the pixel.
bool IsByteChannel(Uint32 mask, Uint8 loss, Uint8 shift) {
    return mask != 0 && loss == 0 && shift % 8 == 0;
}

// `a` and `b` cut to each other; empty when they do not meet.
SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

bool SoftwareCanvas::Supports(const SDL_Surface* surface) {
    if (!surface || !surface->pixels || !surface->format || SDL_MUSTLOCK(surface)) return false;
    const SDL_PixelFormat& format = *surface->format;
    return format.BytesPerPixel == 4 && !format.palette &&
           IsByteChannel(format.Rmask, format.Rloss, format.Rshift) &&
           IsByteChannel(format.Gmask, format.Gloss, format.Gshift) &&
           IsByteChannel(format.Bmask, format.Bloss, format.Bshift) &&
           (format.Amask == 0 || IsByteChannel(format.Amask, format.Aloss, format.Ashift));
}

SoftwareCanvas::SoftwareCanvas(SDL_Surface* surface)
    : pixels(static_cast<std::uint8_t*>(surface->pixels)),
      pitch(surface->pitch),
      width(surface->w),
      height(surface->h),
      redShift(surface->format->Rshift),
      greenShift(surface->format->Gshift),
      blueShift(surface->format->Bshift),
      alphaShift(surface->format->Amask != 0 ? surface->format->Ashift : -1),
      channels(surface->format->Rmask | surface->format->Gmask | surface->format->Bmask |
               surface->format->Amask) {}

namespace {

// Each of the two bytes that `lanes` selects (0x00FF00FF or 0xFF00FF00) of `pixel` times
// `factor` / 255, truncated, per byte: two channels at once. A byte's product stays below 65536,
// and (x + 1 + (x >> 8)) >> 8 is x / 255 for every such x, without carries between the lanes.
inline std::uint32_t ScaleLanes(std::uint32_t pixel, std::uint32_t lanes, unsigned factor) {
    const std::uint32_t low = lanes == 0x00FF00FFu ? pixel & lanes : (pixel & lanes) >> 8;
    const std::uint32_t x = low * factor;
    const std::uint32_t quotient =
        ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return lanes == 0x00FF00FFu ? quotient : quotient << 8;
}

// Every byte of `pixel` times `factor` / 255, truncated.
inline std::uint32_t Scale(std::uint32_t pixel, unsigned factor) {
    return ScaleLanes(pixel, 0x00FF00FFu, factor) | ScaleLanes(pixel, 0xFF00FF00u, factor);
}

}  // namespace

std::uint32_t SoftwareCanvas::Premultiplied(SDL_Color color, unsigned alpha) const {
    return Scale(Packed(color), alpha);
}

std::uint32_t SoftwareCanvas::Packed(SDL_Color color) const {
    // The alpha byte carries 255 so that premultiplying gives the source's alpha itself.
    std::uint32_t value = (std::uint32_t{color.r} << redShift) |
                          (std::uint32_t{color.g} << greenShift) |
                          (std::uint32_t{color.b} << blueShift);
    if (alphaShift >= 0) value |= 0xFFu << alphaShift;
    return value;
}

// SDL's blend of a premultiplied source of `alpha` over `destination`; bytes that are no
// channel of the format come out 0, as SDL writes them.
inline std::uint32_t SoftwareCanvas::Blend(std::uint32_t destination, std::uint32_t premultiplied,
                                           unsigned alpha) const {
    return (premultiplied + Scale(destination, 255 - alpha)) & channels;
}

void SoftwareCanvas::FillRow(std::uint32_t* row, int count, SDL_Color color) const {
    if (color.a == 255) {
        std::fill_n(row, count, Packed(color));
        return;
    }
    const std::uint32_t source = Premultiplied(color, color.a);
    for (int i = 0; i < count; ++i) row[i] = Blend(row[i], source, color.a);
}

void SoftwareCanvas::FillRect(const SDL_Rect& rect, SDL_Color color, const SDL_Rect& clip) {
    if (color.a == 0) return;
    const SDL_Rect area = Intersection(Intersection(rect, clip), {0, 0, width, height});
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        FillRow(row + area.x, area.w, color);
    }
}

void SoftwareCanvas::FillMask(const CoverageMask& mask, const MaskSpans& spans, int x, int y,
                              SDL_Color color, const SDL_Rect& clip) {
    if (color.a == 0) return;
    const SDL_Rect area = Intersection(clip, {0, 0, width, height});
    const int left = x + mask.x;
    const int top = y + mask.y;
    const std::uint32_t packed = Packed(color);
    for (const MaskSpan& span : spans) {
        const int py = top + span.row;
        if (py < area.y || py >= area.y + area.h) continue;
        const int from = std::max(left + span.column, area.x);
        const int to = std::min(left + span.column + span.length, area.x + area.w);
        if (from >= to) continue;
        auto* row =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(py) * pitch);
        if (span.full) {
            FillRow(row + from, to - from, color);
            continue;
        }
        const std::uint8_t* coverage =
            mask.alpha.data() +
            static_cast<std::ptrdiff_t>(span.row) * static_cast<std::ptrdiff_t>(mask.width);
        for (int px = from; px < to; ++px) {
            const unsigned alpha = unsigned{coverage[px - left]} * color.a / 255;
            if (alpha == 0) continue;
            row[px] = Blend(row[px], Scale(packed, alpha), alpha);
        }
    }
}

}  // namespace Qor::Platform::Sdl
