#include "platform/sdl/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight-pixel forms of the blends where the compiler can build them for AVX2 alone and the
// processor is asked at run time whether it has it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QOR_CANVAS_AVX2 1
#include <immintrin.h>
#endif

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

// `count` pixels from `row` on set to `value`, four at a time where the machine has 16-byte stores.
void Store(std::uint32_t* row, int count, std::uint32_t value) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
#endif
    for (; i < count; ++i) row[i] = value;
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

// A pixel's four bytes in 16-bit lanes (bytes 0 and 2 in the low word, 1 and 3 in the high one),
// so that each can be multiplied by a byte without reaching its neighbour.
inline std::uint64_t Spread(std::uint32_t pixel) {
    return (pixel & 0x00FF00FFu) | (std::uint64_t{pixel & 0xFF00FF00u} << 24);
}
inline std::uint32_t Gather(std::uint64_t lanes) {
    return static_cast<std::uint32_t>(lanes & 0x00FF00FFu) |
           static_cast<std::uint32_t>((lanes >> 24) & 0xFF00FF00u);
}
// Each lane (at most 255 * 255) divided by 255, truncated: (x + 1 + (x >> 8)) >> 8 is x / 255
// for every such x, and no lane carries into the next.
inline std::uint64_t DivideLanes(std::uint64_t x) {
    constexpr std::uint64_t Low = 0x00FF00FF00FF00FFu;
    return ((x + 0x0001000100010001u + ((x >> 8) & Low)) >> 8) & Low;
}

// Every byte of `pixel` times `factor` / 255, truncated.
inline std::uint32_t Scale(std::uint32_t pixel, unsigned factor) {
    return Gather(DivideLanes(Spread(pixel) * factor));
}

#if defined(__SSE2__)
// Each 16-bit lane divided by 255, truncated: x * 0x8081 >> 23 equals x / 255 for every 16-bit
// x (0x8081 is 2^23 / 255 rounded up, too little above it to reach the next whole number).
inline __m128i DivideBy255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The same for the bytes of four pixels, each 16-bit lane of `factorLow` (pixels 0 and 1) and
// `factorHigh` (pixels 2 and 3) the factor of its byte.
inline __m128i ScaleFour(__m128i pixels, __m128i factorLow, __m128i factorHigh) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = DivideBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), factorLow));
    const __m128i high = DivideBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), factorHigh));
    return _mm_packus_epi16(low, high);
}
#endif

#if defined(QOR_CANVAS_AVX2)
// Whether the processor runs the eight-pixel forms below (asked once, at start-up: the features
// are read first, as a constructor may run before the runtime's own).
const bool HasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

// Each 16-bit lane divided by 255, truncated, as DivideBy255 does.
__attribute__((target("avx2"))) inline __m256i DivideEightBy255(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))),
                             7);
}

// The blends of FillRow and BlendCoverage eight pixels at a time, with the same arithmetic lane
// by lane; each returns how many pixels from the start it did (a multiple of eight).
__attribute__((target("avx2"))) int FillEight(std::uint32_t* row, int count, std::uint32_t source,
                                              unsigned keepFactor, std::uint32_t channels) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(keepFactor));
    const __m256i sources = _mm256_set1_epi32(static_cast<int>(source));
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(channels));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i under = _mm256_loadu_si256(at);
        const __m256i kept = _mm256_packus_epi16(
            DivideEightBy255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(under, zero), keep)),
            DivideEightBy255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(under, zero), keep)));
        _mm256_storeu_si256(at, _mm256_and_si256(_mm256_add_epi8(sources, kept), mask));
    }
    return i;
}

__attribute__((target("avx2"))) int BlendEight(std::uint32_t* row, const std::uint8_t* coverage,
                                               int count, std::uint32_t packed, unsigned alpha,
                                               std::uint32_t channels) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi16(255);
    const __m256i sources = _mm256_set1_epi32(static_cast<int>(packed));
    const __m256i sourceLow = _mm256_unpacklo_epi8(sources, zero);
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(channels));
    const __m256i factor = _mm256_set1_epi32(static_cast<int>(alpha));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, coverage + i, sizeof eight);
        if (eight == 0) continue;
        // Each pixel's factor in its 32-bit lane, in the order the pixels are loaded.
        __m256i a = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight)));
        if (alpha != 255) a = DivideEightBy255(_mm256_mullo_epi16(a, factor));
        const __m256i pairs = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));  // twice a lane
        const __m256i low = _mm256_unpacklo_epi32(pairs, pairs);
        const __m256i high = _mm256_unpackhi_epi32(pairs, pairs);
        auto* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i under = _mm256_loadu_si256(at);
        const __m256i blendedLow =
            _mm256_add_epi16(DivideEightBy255(_mm256_mullo_epi16(sourceLow, low)),
                             DivideEightBy255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(under, zero),
                                                                 _mm256_sub_epi16(opaque, low))));
        const __m256i blendedHigh =
            _mm256_add_epi16(DivideEightBy255(_mm256_mullo_epi16(sourceLow, high)),
                             DivideEightBy255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(under, zero),
                                                                 _mm256_sub_epi16(opaque, high))));
        const __m256i blended =
            _mm256_and_si256(_mm256_packus_epi16(blendedLow, blendedHigh), mask);
        const __m256i untouched = _mm256_cmpeq_epi32(a, zero);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(blended, under, untouched));
    }
    return i;
}
#endif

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
        Store(row, count, Packed(color));
        return;
    }
    const std::uint32_t source = Premultiplied(color, color.a);
    int i = 0;
#if defined(QOR_CANVAS_AVX2)
    if (HasAvx2 && count >= 8) i = FillEight(row, count, source, 255u - color.a, channels);
#endif
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - color.a));
    const __m128i sources = _mm_set1_epi32(static_cast<int>(source));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(channels));
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + i);
        const __m128i under = ScaleFour(_mm_loadu_si128(at), keep, keep);
        _mm_storeu_si128(at, _mm_and_si128(_mm_add_epi8(sources, under), mask));
    }
#endif
    for (; i < count; ++i) row[i] = Blend(row[i], source, color.a);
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

void SoftwareCanvas::BlendCoverage(std::uint32_t* row, const std::uint8_t* coverage, int count,
                                   std::uint32_t packed, unsigned alpha) const {
    const std::uint64_t source = Spread(packed);
    int i = 0;
#if defined(QOR_CANVAS_AVX2)
    if (HasAvx2 && count >= 8) i = BlendEight(row, coverage, count, packed, alpha, channels);
#endif
#if defined(__SSE2__)
    // Four pixels at a time, with the same arithmetic lane by lane; pixels without coverage keep
    // what they hold (bytes that are no channel included), as below. Most edges are shorter.
    if (count - i >= 4) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i opaque = _mm_set1_epi16(255);
        const __m128i factor = _mm_set1_epi16(static_cast<short>(alpha));
        const __m128i sources = _mm_set1_epi32(static_cast<int>(packed));
        const __m128i mask = _mm_set1_epi32(static_cast<int>(channels));
        for (; i + 4 <= count; i += 4) {
            std::uint32_t four = 0;
            std::memcpy(&four, coverage + i, sizeof four);
            if (four == 0) continue;
            __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
            if (alpha != 255) a = DivideBy255(_mm_mullo_epi16(a, factor));
            const __m128i pairs = _mm_unpacklo_epi16(a, a);  // each pixel's factor twice
            const __m128i low = _mm_unpacklo_epi32(pairs, pairs);
            const __m128i high = _mm_unpackhi_epi32(pairs, pairs);
            auto* at = reinterpret_cast<__m128i*>(row + i);
            const __m128i under = _mm_loadu_si128(at);
            const __m128i blended = _mm_and_si128(
                _mm_add_epi8(
                    ScaleFour(sources, low, high),
                    ScaleFour(under, _mm_sub_epi16(opaque, low), _mm_sub_epi16(opaque, high))),
                mask);
            const __m128i untouched = _mm_cmpeq_epi32(pairs, zero);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(untouched, under),
                                              _mm_andnot_si128(untouched, blended)));
        }
    }
#endif
    for (; i < count; ++i) {
        const unsigned a = alpha == 255 ? coverage[i] : coverage[i] * alpha / 255;
        if (a == 0) continue;
        row[i] =
            Gather(DivideLanes(source * a) + DivideLanes(Spread(row[i]) * (255 - a))) & channels;
    }
}

void SoftwareCanvas::FillMask(const CoverageMask& mask, const MaskRows& rows, int x, int y,
                              SDL_Color color, const SDL_Rect& clip) {
    if (color.a == 0) return;
    const SDL_Rect area = Intersection(clip, {0, 0, width, height});
    const int left = x + mask.x;
    const int top = y + mask.y;
    const int areaRight = area.x + area.w;
    const std::uint32_t packed = Packed(color);
    const bool opaque = color.a == 255;
#if defined(__SSE2__)
    const __m128i zeroLanes = _mm_setzero_si128();
    const __m128i sourceLanes =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(packed)), zeroLanes);
    // a ^ 255 is 255 - a for every coverage byte: the upper four lanes take the complement.
    const __m128i complementLanes = _mm_set_epi16(255, 255, 255, 255, 0, 0, 0, 0);
#else
    const std::uint64_t source = Spread(packed);
#endif
    // A row in surface columns: an edge, the fully covered run, the other edge (inline in both
    // loops below: it is most of the work).
    const auto fill = [&](int py, const MaskRow& r, int begin, int fullBegin, int fullEnd, int end)
        __attribute__((always_inline)) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(py) * pitch);
        const std::uint8_t* coverage =
            mask.alpha.data() +
            static_cast<std::ptrdiff_t>(r.row) * static_cast<std::ptrdiff_t>(mask.width);
        const auto edge = [&](int from, int to) __attribute__((always_inline)) {
            if (from >= to) return;
            if (to - from >= 4 || !opaque) {
                BlendCoverage(row + from, coverage + (from - left), to - from, packed, color.a);
                return;
            }
            // Most edges are a pixel or two: blended here with BlendCoverage's arithmetic,
            // without the call.
            for (int px = from; px < to; ++px) {
                const unsigned a = coverage[px - left];
                if (a == 0) continue;
#if defined(__SSE2__)
                // The source's bytes and the pixel's side by side, times a and 255 - a.
                const __m128i both = _mm_unpacklo_epi64(
                    sourceLanes,
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[px])), zeroLanes));
                const __m128i factors =
                    _mm_xor_si128(_mm_set1_epi16(static_cast<short>(a)), complementLanes);
                const __m128i parts = DivideBy255(_mm_mullo_epi16(both, factors));
                const __m128i sum = _mm_add_epi16(parts, _mm_srli_si128(parts, 8));
                row[px] =
                    static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))) &
                    channels;
#else
                row[px] =
                    Gather(DivideLanes(source * a) + DivideLanes(Spread(row[px]) * (255 - a))) &
                    channels;
#endif
            }
        };
        edge(begin, fullBegin);
        if (fullBegin < fullEnd) {
            if (opaque)
                Store(row + fullBegin, fullEnd - fullBegin, packed);  // FillRow's opaque store
            else
                FillRow(row + fullBegin, fullEnd - fullBegin, color);
        }
        edge(fullEnd, end);
    };
    // Most masks lie wholly inside the clip: their rows need no cutting.
    if (left >= area.x && top >= area.y && left + mask.width <= areaRight &&
        top + mask.height <= area.y + area.h) {
        for (const MaskRow& r : rows)
            fill(top + r.row, r, left + r.begin, left + r.fullBegin, left + r.fullEnd,
                 left + r.end);
        return;
    }
    for (const MaskRow& r : rows) {
        const int py = top + r.row;
        if (py < area.y || py >= area.y + area.h) continue;
        // The row's parts cut to the clip.
        const int begin = std::max(left + r.begin, area.x);
        const int end = std::min(left + r.end, areaRight);
        if (begin >= end) continue;
        const int fullBegin = std::clamp(left + r.fullBegin, begin, end);
        const int fullEnd = std::clamp(left + r.fullEnd, fullBegin, end);
        fill(py, r, begin, fullBegin, fullEnd, end);
    }
}

namespace {

Uint8 ChannelByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    // lround's result, inline: the float product plus a half is exact in a double.
    return static_cast<Uint8>(static_cast<int>(static_cast<double>(channel * 255.0f) + 0.5));
}

}  // namespace

void SoftwareCanvas::FillMaskGradient(const CoverageMask& mask, const MaskRows& rows, int x, int y,
                                      const Color& color, float groupAlpha,
                                      const Render::LinearGradient& gradient,
                                      const SDL_Rect& clip) {
    const SDL_Rect area = Intersection(clip, {0, 0, width, height});
    const int left = x + mask.x;
    const int top = y + mask.y;
    // A gradient whose start and end share their x (a vertical one, or none at all) has one
    // colour along each row: the x term of its position is exactly zero there.
    const bool alongRows =
        gradient.end.x == gradient.start.x && std::abs(gradient.start.x) < 1.0e30f;
    for (const MaskRow& r : rows) {
        const int py = top + r.row;
        if (py < area.y || py >= area.y + area.h) continue;
        auto* row =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(py) * pitch);
        const std::uint8_t* coverage =
            mask.alpha.data() +
            static_cast<std::ptrdiff_t>(r.row) * static_cast<std::ptrdiff_t>(mask.width);
        const int from = std::max(left + r.begin, area.x);
        const int to = std::min(left + r.end, area.x + area.w);
        if (from >= to) continue;
        if (alongRows) {
            // One colour for the whole row: the blend of each pixel is the one BlendCoverage
            // gives for that colour.
            const Color shade =
                gradient.At({static_cast<float>(from) + 0.5f, static_cast<float>(py) + 0.5f});
            const SDL_Color c{ChannelByte(color.r * shade.r), ChannelByte(color.g * shade.g),
                              ChannelByte(color.b * shade.b),
                              ChannelByte(color.a * shade.a * groupAlpha)};
            if (c.a != 0)
                BlendCoverage(row + from, coverage + (from - left), to - from, Packed(c), c.a);
            continue;
        }
        for (int px = from; px < to; ++px) {
            const unsigned cover = coverage[px - left];
            if (cover == 0) continue;
            const Color shade =
                gradient.At({static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f});
            const SDL_Color c{ChannelByte(color.r * shade.r), ChannelByte(color.g * shade.g),
                              ChannelByte(color.b * shade.b),
                              ChannelByte(color.a * shade.a * groupAlpha)};
            const unsigned a = cover * c.a / 255;
            if (a == 0) continue;
            const std::uint64_t source = Spread(Packed(c));
            row[px] = Gather(DivideLanes(source * a) + DivideLanes(Spread(row[px]) * (255 - a))) &
                      channels;
        }
    }
}

}  // namespace Qor::Platform::Sdl
