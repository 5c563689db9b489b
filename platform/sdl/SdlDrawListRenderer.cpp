/*
 * Turns a draw list into pixels on an SDL renderer: Draw walks the commands in draw order, keeps
 * the clip in step and hands sprites, text and shapes to their own routines. Shapes become
 * triangles batched in the mesh, or cached coverage masks blended straight into the window's
 * surface when a canvas can be had and through textures otherwise. SDL queues its work while the
 * canvas writes at once, so the mesh is flushed before other drawing and SDL's queue before canvas
 * writes. Masks, text images and layouts carry the frame that last used them and are dropped once
 * stale.
 */
#include "platform/sdl/SdlDrawListRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"
#include "platform/sdl/ShapeRaster.h"

namespace Qor::Platform::Sdl {

namespace {

// The text cache's limits (the mask cache has a budget of its own).
constexpr std::uint64_t UnusedFrames = 120;
constexpr std::size_t CacheSoftLimit = 2048;

// Maps 0 to 1 onto 0 to 255. The negated test sends NaN to 0 along with negative values, and large
// values stop at 255, so the cast stays in range; 0.5 gives 127.5 and rounds to 128.
Uint8 ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    // Rounded half away from zero as lround would: the float product plus a half is exact in
    // a double, so truncating it rounds the product itself.
    return static_cast<Uint8>(static_cast<int>(static_cast<double>(channel * 255.0f) + 0.5));
}

// Group alpha scales only the alpha byte, as the colour is not premultiplied: 0.5 times a group
// alpha of 0.5 is 0.25, stored as 64.
SDL_Color ToSdl(const Color& color, float alpha) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * alpha)};
}

// A rectangle in output pixels with its edges rounded to whole pixels.
SDL_Rect WholePixels(const Render::Rect& r) {
    // The size comes from the rounded edges, so rectangles that share an edge leave neither gap
    // nor overlap: x 0.4 with width 1.2 spans 0 to 2, and a neighbour starting at 1.6 starts at 2.
    const int left = static_cast<int>(std::lround(r.x));
    const int top = static_cast<int>(std::lround(r.y));
    return {left, top, static_cast<int>(std::lround(r.Right())) - left,
            static_cast<int>(std::lround(r.Bottom())) - top};
}

Render::Rect Scaled(const Render::Rect& r, float scale) {
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// A shape moved by `delta` and scaled by `scale` about the origin (delta applied after).
struct Transformed {
    float scale;
    Vector2 delta;
    Vector2 P(Vector2 p) const { return {p.x * scale + delta.x, p.y * scale + delta.y}; }
    Render::Rect R(const Render::Rect& r) const {
        return {r.x * scale + delta.x, r.y * scale + delta.y, r.width * scale, r.height * scale};
    }
    // These overloads return a changed copy, so the list's own shapes stay as they were. Lengths
    // take the scale but not the delta, and angles take neither.
    Render::DrawShape operator()(Render::FilledRect s) const {
        return Render::FilledRect{R(s.rect), s.cornerRadius * scale};
    }
    Render::DrawShape operator()(Render::OutlinedRect s) const {
        return Render::OutlinedRect{R(s.rect), s.thickness * scale, s.cornerRadius * scale};
    }
    Render::DrawShape operator()(Render::FilledCircle s) const {
        return Render::FilledCircle{P(s.center), s.radius * scale, s.startDegrees, s.sweepDegrees};
    }
    Render::DrawShape operator()(Render::Ring s) const {
        return Render::Ring{P(s.center), s.radius * scale, s.thickness * scale, s.startDegrees,
                            s.sweepDegrees};
    }
    Render::DrawShape operator()(Render::Line s) const {
        return Render::Line{P(s.from), P(s.to), s.thickness * scale};
    }
    Render::DrawShape operator()(Render::FilledPolygon s) const {
        for (Vector2& p : s.points) p = P(p);
        return s;
    }
    Render::DrawShape operator()(Render::Sprite s) const {
        s.destination = R(s.destination);
        return s;
    }
    // Text goes through unchanged because DrawText applies the scale itself.
    Render::DrawShape operator()(const Render::TextRun& s) const { return s; }
    Render::DrawShape operator()(Render::Triangles s) const {
        for (Vector2& p : s.vertices) p = P(p);
        return s;
    }
};

Render::DrawShape ScaledShape(const Render::DrawShape& shape, float scale) {
    if (scale == 1.0f) return shape;
    return std::visit(Transformed{scale, {}}, shape);
}

Render::DrawShape TranslatedShape(const Render::DrawShape& shape, Vector2 delta) {
    return std::visit(Transformed{1.0f, delta}, shape);
}

// Appends the cache key of a shape moved by `delta`: its numbers to 1/64 pixel (the same values
// TranslatedShape would give, without copying the shape).
struct KeyOf {
    std::vector<long long>& key;
    Vector2 delta;
    // Rounded half away from zero, as llround would, inline; values past the range of a key
    // (and NaN) all share one number. Kept inline: a frame adds some tens of thousands.
    [[gnu::always_inline]] void Add(float value) const {
        // Half a pixel becomes 32, and places less than 1/128 pixel from a step share its number.
        // The limit of 4.0e18 lies below the largest long long, about 9.2e18, so the cast stays
        // defined; NaN fails the comparison too.
        const double scaled = static_cast<double>(value) * 64.0;
        key.push_back(std::abs(scaled) < 4.0e18
                          ? static_cast<long long>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5)
                          : std::numeric_limits<long long>::min());
    }
    [[gnu::always_inline]] void Add(Vector2 p) const {
        Add(p.x + delta.x);
        Add(p.y + delta.y);
    }
    // The position moves with delta and the size does not, so a shape at another whole-pixel place
    // gives the same numbers.
    void Add(const Render::Rect& r) const {
        Add(Vector2{r.x, r.y});
        Add(r.width);
        Add(r.height);
    }
    void operator()(const Render::FilledRect& s) const {
        Add(s.rect);
        Add(s.cornerRadius);
    }
    void operator()(const Render::OutlinedRect& s) const {
        Add(s.rect);
        Add(s.thickness);
        Add(s.cornerRadius);
    }
    void operator()(const Render::FilledCircle& s) const {
        Add(s.center);
        Add(s.radius);
        Add(s.startDegrees);
        Add(s.sweepDegrees);
    }
    void operator()(const Render::Ring& s) const {
        Add(s.center);
        Add(s.radius);
        Add(s.thickness);
        Add(s.startDegrees);
        Add(s.sweepDegrees);
    }
    void operator()(const Render::Line& s) const {
        Add(s.from);
        Add(s.to);
        Add(s.thickness);
    }
    void operator()(const Render::FilledPolygon& s) const {
        key.reserve(key.size() + 2 * s.points.size());
        for (const Vector2& p : s.points) Add(p);
    }
    // Sprites and text add nothing here, so two different ones would get the same key; Draw sends
    // both elsewhere before a key is built.
    void operator()(const Render::Sprite&) const {}
    void operator()(const Render::TextRun&) const {}
    void operator()(const Render::Triangles& s) const {
        for (const Vector2& p : s.vertices) Add(p);
        key.push_back(-1);  // between the vertices and the indices
        for (int index : s.indices) key.push_back(index);
    }
};

Render::LinearGradient ScaledGradient(const Render::LinearGradient& gradient, float scale) {
    Render::LinearGradient scaled = gradient;
    scaled.start = {gradient.start.x * scale, gradient.start.y * scale};
    scaled.end = {gradient.end.x * scale, gradient.end.y * scale};
    return scaled;
}

// The least of two coverage masks in output pixels where both are, an empty mask where they do
// not meet.
CoverageMask Intersect(const CoverageMask& a, const CoverageMask& b) {
    CoverageMask result;
    // Right and bottom are exclusive: spans 0 to 10 and 6 to 16 meet in 6 to 10, four pixels wide,
    // while 0 to 10 and 10 to 20 do not meet.
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return result;
    result.x = left;
    result.y = top;
    result.width = right - left;
    result.height = bottom - top;
    result.alpha.resize(static_cast<std::size_t>(result.width) *
                        static_cast<std::size_t>(result.height));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            result
                .alpha[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(result.width) +
                       static_cast<std::size_t>(x - left)] =
                std::min(
                    a.alpha[static_cast<std::size_t>(y - a.y) * static_cast<std::size_t>(a.width) +
                            static_cast<std::size_t>(x - a.x)],
                    b.alpha[static_cast<std::size_t>(y - b.y) * static_cast<std::size_t>(b.width) +
                            static_cast<std::size_t>(x - b.x)]);
    return result;
}

// Each part must lie within 0 to 255, since nothing is cut off and a larger one would spill into
// its neighbour. Opaque pure red is 0xFFFF0000.
Uint32 Argb(unsigned r, unsigned g, unsigned b, unsigned a) {
    return (Uint32{a} << 24) | (Uint32{r} << 16) | (Uint32{g} << 8) | Uint32{b};
}

}  // namespace

// The renderer is borrowed and must outlive this object, whose destructor still destroys textures
// that belong to it.
SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer, TtfFonts& fonts,
                                         ShapeMode shapeMode)
    : renderer(renderer), fonts(fonts), shapeMode(shapeMode) {
    if (!renderer) throw ArgumentNullException("renderer");
}

// Taking a span lets DrawMasked look a mask up with its scratch key without building a stored key
// first. Each step mixes a value into the running hash, so the order of the numbers counts; keys
// that collide are told apart by MaskKeyEqual.
std::size_t SdlDrawListRenderer::MaskKeyHash::operator()(std::span<const long long> key) const {
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ key.size();
    for (long long value : key) {
        hash ^= static_cast<std::uint64_t>(value);
        hash *= 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 32;
    }
    return static_cast<std::size_t>(hash);
}

bool SdlDrawListRenderer::MaskKeyEqual::operator()(std::span<const long long> a,
                                                   std::span<const long long> b) const noexcept {
    return std::ranges::equal(a, b);
}

SdlDrawListRenderer::~SdlDrawListRenderer() {
    for (auto& [key, cached] : textCache) SDL_DestroyTexture(cached.texture);
    // A mask that was drawn on the canvas alone has no texture.
    for (auto& [key, cached] : maskCache)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    for (auto& entry : textures) SDL_DestroyTexture(entry.texture);
}

// An id is the entry's place plus one, which leaves 0 free for no texture. The entry keeps the
// pixels beside the SDL texture because DrawSpriteSpecial samples them on the processor.
Render::TextureId SdlDrawListRenderer::CreateTexture(const std::string& name,
                                                     const Render::Image& pixels) {
    if (pixels.Width() == 0 || pixels.Height() == 0)
        throw ArgumentException(Format("The texture '{0}' has no pixels.", name), "pixels");
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          pixels.Width(), pixels.Height());
    if (!texture)
        throw InvalidOperationException(
            Format("Could not create the texture '{0}': {1}", name, SDL_GetError()));
    SDL_UpdateTexture(texture, nullptr, pixels.Bytes().data(), pixels.Width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures.push_back({name, texture, pixels.Width(), pixels.Height(), pixels});
    return Render::TextureId{static_cast<std::uint32_t>(textures.size())};
}

Render::TextureId SdlDrawListRenderer::LoadTexture(const std::string& path) {
    if (!std::filesystem::exists(path))
        throw FileNotFoundException(path, Format("Could not find the image '{0}'.", path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        throw IOException(Format("Could not read the image '{0}': {1}", path, IMG_GetError()));
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        throw IOException(Format("Could not read the image '{0}': {1}", path, SDL_GetError()));
    Render::Image pixels(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // The surface's rows may be padded, so each is copied from its pitch offset to a packed row of
    // width times 4 bytes.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(pixels.Bytes().data() +
                        static_cast<std::size_t>(row) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Caught here so that an image without pixels is reported as a read failure naming the path,
    // not as the bad argument CreateTexture would throw.
    if (pixels.Width() == 0 || pixels.Height() == 0)
        throw IOException(Format("Could not read the image '{0}': it has no pixels.", path));
    return CreateTexture(path, pixels);
}

const SdlDrawListRenderer::TextureEntry& SdlDrawListRenderer::Find(
    Render::TextureId texture) const {
    // Ids run from 1 to the number of textures: with three textures, 3 is the last one and sits at
    // index 2.
    if (texture.value == 0 || texture.value > textures.size())
        throw ArgumentException(Format("Unknown texture id {0}.", texture.value), "texture");
    return textures[texture.value - 1];
}

Vector2 SdlDrawListRenderer::TextureSize(Render::TextureId texture) const {
    const TextureEntry& entry = Find(texture);
    return {static_cast<float>(entry.width), static_cast<float>(entry.height)};
}

// Sends the triangles gathered so far in one call. Drawing by other means and clip changes must
// flush first, or shapes gathered earlier would land on top of the later drawing or under the
// wrong clip. An empty mesh leaves sdlPending alone, so it forces no SDL flush later.
void SdlDrawListRenderer::FlushMesh() {
    if (mesh.Empty()) return;
    sdlPending = true;
    SDL_RenderGeometry(renderer, nullptr, mesh.Vertices().data(),
                       static_cast<int>(mesh.Vertices().size()), mesh.Indices().data(),
                       static_cast<int>(mesh.Indices().size()));
    mesh.Clear();
}

void SdlDrawListRenderer::OpenCanvas() {
    // Set before the checks, so a refused canvas is not tried again within this Draw.
    canvasOpened = true;
    if (shapeMode != ShapeMode::Masks || SDL_GetRenderTarget(renderer)) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "software") != 0)
        return;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    // Canvas writes go straight to surface pixels and skip SDL's scale and viewport, so both have
    // to be the plain ones for the two ways of drawing to agree.
    if (scaleX != 1.0f || scaleY != 1.0f || viewport.x != 0 || viewport.y != 0 ||
        viewport.w != width || viewport.h != height)
        return;
    // The surface the software renderer draws into; SDL makes it again after a resize, which
    // the flush before this has already taken in.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!SoftwareCanvas::Supports(surface) || surface->w != width || surface->h != height) return;
    canvas.emplace(surface);
}

// Gives the surface to write to, or null when the caller has to draw through SDL. SDL's queued
// commands are carried out first; otherwise a sprite queued before a mask would be drawn over it
// later. Callers ask right before writing and set sdlPending when they draw through SDL instead.
SoftwareCanvas* SdlDrawListRenderer::Canvas() {
    if (shapeMode != ShapeMode::Masks) return nullptr;
    if (sdlPending || !canvasOpened) {
        SDL_RenderFlush(renderer);
        sdlPending = false;
    }
    if (!canvasOpened) OpenCanvas();
    return canvas ? &*canvas : nullptr;
}

void SdlDrawListRenderer::ApplyClip(const Render::Rect* clip, float scale) {
    // Without a clip the whole output counts as the clip. clipPixels repeats what SDL was told,
    // because canvas writes and the culling in DrawMasked do not pass through SDL's clip.
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        clipPixels = {0, 0, width, height};
        return;
    }
    const Render::Rect r = Scaled(*clip, scale);
    const int left = static_cast<int>(std::lround(r.x));
    const int top = static_cast<int>(std::lround(r.y));
    const SDL_Rect rect{left, top, static_cast<int>(std::lround(r.Right())) - left,
                        static_cast<int>(std::lround(r.Bottom())) - top};
    SDL_RenderSetClipRect(renderer, &rect);
    clipPixels = rect;
}

// Tells Draw whether its clear would be painted over at once. Only the first command that draws is
// judged: it must be an opaque, square-cornered rectangle without clip, mask or gradient whose
// whole-pixel area covers the output. With an output 800 pixels wide, a right edge at 799.6 rounds
// to 800 and counts.
bool SdlDrawListRenderer::HidesTheOutput(const Render::DrawList& list,
                                         const std::vector<std::size_t>& order, float scale) const {
    for (std::size_t index : order) {
        const Render::DrawCommand& command = list.Commands()[index];
        const Render::Rect* clip = list.ClipOf(command);
        // These two skips have to match Draw's, or another command than the first one drawn would
        // be judged.
        if (clip && clip->IsEmpty()) continue;
        if (!(command.EffectiveColor().a > 0.0f)) continue;
        // The first command drawn.
        const auto* rect = command.As<Render::FilledRect>();
        if (clip || !rect || command.mask >= 0 || command.gradient >= 0 ||
            !(rect->cornerRadius * scale < 0.5f) ||
            ToSdl(command.color, command.groupAlpha).a != 255)
            return false;
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const SDL_Rect pixels = WholePixels(Scaled(rect->rect, scale));
        return pixels.x <= 0 && pixels.y <= 0 && pixels.x + pixels.w >= width &&
               pixels.y + pixels.h >= height;
    }
    return false;
}

void SdlDrawListRenderer::Draw(const Render::DrawList& list, float scale,
                               std::optional<SDL_Color> clearColor) {
    if (!list.Balanced())
        throw InvalidOperationException(
            "The draw list has a clip, alpha, transform, mask or gradient pushed and not popped.");
    list.DrawOrder(orderScratch);
    const std::vector<std::size_t>& order = orderScratch;
    if (clearColor && !(shapeMode == ShapeMode::Masks && HidesTheOutput(list, order, scale))) {
        SDL_SetRenderDrawColor(renderer, clearColor->r, clearColor->g, clearColor->b,
                               clearColor->a);
        SDL_RenderClear(renderer);
    }
    // Advanced before the caches are used, so what this Draw touches carries the current frame
    // number and EvictUnused can tell it from older entries.
    ++frame;
    fonts.SetPixelScale(scale);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // As long as no clip index is -2, the first command drawn applies its clip, which also sets
    // clipPixels.
    currentClip = -2;
    // What was drawn before this list (the clear) may still be queued inside SDL.
    sdlPending = true;
    // The canvas is looked for afresh in each Draw, since the window's surface may have been
    // replaced in the meantime.
    canvasOpened = false;
    canvas.reset();
    // One empty slot per mask; StencilOf fills a slot when a command first asks for it.
    frameStencils.assign(list.Masks().size(), std::nullopt);
    const auto& commands = list.Commands();
    for (std::size_t index : order) {
        const Render::DrawCommand& command = commands[index];
        const Render::Rect* clip = list.ClipOf(command);
        if (clip && clip->IsEmpty()) continue;
        if (!(command.EffectiveColor().a > 0.0f)) continue;
        if (command.clip != currentClip) {
            // The triangles gathered so far belong to the old clip.
            FlushMesh();
            ApplyClip(clip, scale);
            currentClip = command.clip;
        }
        const SDL_Color color = ToSdl(command.color, command.groupAlpha);
        Extras extras;
        extras.command = &command;
        if (command.mask >= 0) {
            extras.stencil = StencilOf(list, command.mask, scale);
            extras.test = command.maskTest;
            // Nothing lies inside an empty mask.
            if (!extras.stencil && command.maskTest == Render::MaskTest::Inside) continue;
            // Outside an empty mask everything passes, so an empty stencil is tested instead:
            // PassOf finds no coverage and returns 255. It is static because extras hold a pointer
            // to it.
            if (!extras.stencil) {
                static const CoverageMask nothing;
                extras.stencil = &nothing;
            }
        }
        // Gradients are read at output pixels, so the end points take the scale too.
        if (const Render::LinearGradient* gradient = list.GradientOf(command))
            extras.gradient = ScaledGradient(*gradient, scale);
        if (const auto* sprite = command.As<Render::Sprite>()) {
            FlushMesh();
            if (extras.Special())
                DrawSpriteSpecial(command, *sprite, scale, extras);
            else
                DrawSprite(command, *sprite, scale);
        } else if (const auto* text = command.As<Render::TextRun>()) {
            FlushMesh();
            DrawText(command, *text, scale, extras);
        } else if (scale == 1.0f) {
            // The unscaled case passes the list's shape itself and avoids copying it, which counts
            // for polygons with many points.
            DrawShape(command.shape, color, extras);
        } else {
            DrawShape(ScaledShape(command.shape, scale), color, extras);
        }
    }
    // The last triangles have to go out while their clip is still set.
    FlushMesh();
    SDL_RenderSetClipRect(renderer, nullptr);
    canvas.reset();
    frameStencils.clear();
    EvictUnused();
}

// Picks one of three ways: a plain rectangle fills whole pixels, masked shapes and those of mask
// mode go to DrawMasked, and the rest join the mesh and are drawn at a later flush. Triangles take
// the mask way outside mask mode too, because the mesh step below has no case for them.
void SdlDrawListRenderer::DrawShape(const Render::DrawShape& shape, SDL_Color color,
                                    const Extras& extras) {
    if (color.a == 0) return;
    if (const auto* rect = std::get_if<Render::FilledRect>(&shape);
        rect && rect->cornerRadius < 0.5f && !extras.Special()) {
        // Earlier mesh shapes go out first, or they would end up on top of this rectangle.
        FlushMesh();
        const SDL_Rect pixels = WholePixels(rect->rect);
        if (pixels.w <= 0 || pixels.h <= 0) return;
        if (SoftwareCanvas* target = Canvas()) {
            target->FillRect(pixels, color, clipPixels);
            return;
        }
        sdlPending = true;
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer, &pixels);
        return;
    }
    if (shapeMode == ShapeMode::Masks || extras.stencil ||
        std::holds_alternative<Render::Triangles>(shape)) {
        FlushMesh();  // what came before is drawn first
        DrawMasked(shape, color, extras);
        return;
    }
    // Marks where this shape's vertices begin, so that the gradient recolours them and not the
    // shapes batched before.
    const std::size_t first = mesh.VertexCount();
    std::visit(
        [&](const auto& s) {
            using Shape = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<Shape, Render::FilledRect>) {
                mesh.FillRect(s.rect, s.cornerRadius, color);
            } else if constexpr (std::is_same_v<Shape, Render::OutlinedRect>) {
                mesh.OutlineRect(s.rect, s.thickness, s.cornerRadius, color);
            } else if constexpr (std::is_same_v<Shape, Render::FilledCircle>) {
                mesh.FillCircle(s.center, s.radius, s.startDegrees, s.sweepDegrees, color);
            } else if constexpr (std::is_same_v<Shape, Render::Ring>) {
                mesh.Ring(s.center, s.radius, s.thickness, s.startDegrees, s.sweepDegrees, color);
            } else if constexpr (std::is_same_v<Shape, Render::Line>) {
                mesh.Line(s.from, s.to, s.thickness, color);
            } else if constexpr (std::is_same_v<Shape, Render::FilledPolygon>) {
                mesh.FillPolygon(s.points, color, false);
            }
        },
        shape);
    if (extras.gradient && extras.command)
        mesh.ApplyGradient(first, color.a, extras.command->color, extras.command->groupAlpha,
                           *extras.gradient);
}

void SdlDrawListRenderer::DrawMasked(const Render::DrawShape& shape, SDL_Color color,
                                     const Extras& extras) {
    const Render::Rect bounds = Render::Bounds(shape);
    if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.width) ||
        !std::isfinite(bounds.height))
        return;
    // A mask reaches at most one pixel past the shape's bounds: shapes wholly outside the clip
    // cost nothing more.
    const auto clipLeft = static_cast<float>(clipPixels.x);
    const auto clipTop = static_cast<float>(clipPixels.y);
    if (std::ceil(bounds.Right()) + 1.0f <= clipLeft ||
        std::ceil(bounds.Bottom()) + 1.0f <= clipTop ||
        std::floor(bounds.x) - 1.0f >= clipLeft + static_cast<float>(clipPixels.w) ||
        std::floor(bounds.y) - 1.0f >= clipTop + static_cast<float>(clipPixels.h))
        return;
    // The same shape at another whole-pixel place has the same mask: key and rasterise it
    // relative to its whole-pixel origin.
    const float originX = std::floor(bounds.x);
    const float originY = std::floor(bounds.y);
    constexpr float OriginLimit = 1 << 24;  // far past any output, and still an int
    if (std::abs(originX) > OriginLimit || std::abs(originY) > OriginLimit) return;
    const Vector2 delta{-originX, -originY};
    keyScratch.clear();
    // The kind of shape leads the key, since two kinds may have the same numbers.
    keyScratch.push_back(static_cast<long long>(shape.index()));
    std::visit(KeyOf{keyScratch, delta}, shape);
    auto found = maskCache.find(std::span<const long long>(keyScratch));
    if (found == maskCache.end()) {
        CachedMask cached;
        cached.mask = RasterizeShape(TranslatedShape(shape, delta));
        cached.rows.reserve(static_cast<std::size_t>(cached.mask.height));  // one allocation
        RowsOf(cached.mask, cached.rows);
        // With the map's node and the entry itself, roughly.
        cached.bytes = cached.mask.alpha.capacity() + cached.rows.capacity() * sizeof(MaskRow) +
                       keyScratch.size() * sizeof(long long) + sizeof(CachedMask) +
                       sizeof(MaskKey) + 4 * sizeof(void*);
        // The running total has to match the sum of the entries' bytes, because EvictMasks
        // subtracts an entry's bytes when it drops it.
        maskCacheBytes += cached.bytes;
        found = maskCache.emplace(keyScratch, std::move(cached)).first;
    }
    CachedMask& cached = found->second;
    cached.lastUsed = frame;
    // A mask with no coverage stays cached as well, so the shape is not rasterised again in the
    // next frame.
    if (cached.rows.empty()) return;
    const int x = static_cast<int>(originX);
    const int y = static_cast<int>(originY);
    if (extras.Special()) {
        DrawSpecialMask(cached.mask, x, y, color, extras);
        return;
    }
    if (SoftwareCanvas* target = Canvas()) {
        target->FillMask(cached.mask, cached.rows, x, y, color, clipPixels);
        return;
    }
    const CoverageMask& mask = cached.mask;
    // The texture is made when a mask is first drawn without a canvas. White with the coverage as
    // alpha lets one texture serve different colours through colour and alpha modulation. If
    // creation fails, the shape is left out and tried again at its next draw.
    if (!cached.texture) {
        std::vector<Uint32> pixels(mask.alpha.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (Uint32{mask.alpha[i]} << 24) | 0x00FFFFFFu;  // ARGB8888: white
        cached.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, mask.width, mask.height);
        if (!cached.texture) return;
        const std::size_t textureBytes = pixels.size() * sizeof(Uint32);
        // Texture bytes count towards the entry and the total alike, so the budget covers both
        // copies.
        cached.bytes += textureBytes;
        maskCacheBytes += textureBytes;
        SDL_UpdateTexture(cached.texture, nullptr, pixels.data(), mask.width * 4);
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(cached.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(cached.texture, color.a);
    const SDL_Rect destination{x + mask.x, y + mask.y, mask.width, mask.height};
    SDL_RenderCopy(renderer, cached.texture, nullptr, &destination);
    sdlPending = true;
}

// Builds the area of a mask by intersecting its shapes, once per Draw, and returns null when
// nothing is left. The slot is filled even then, so an empty area is not worked out again. The
// pointer holds until Draw clears frameStencils.
const CoverageMask* SdlDrawListRenderer::StencilOf(const Render::DrawList& list, int maskIndex,
                                                   float scale) {
    auto& slot = frameStencils[static_cast<std::size_t>(maskIndex)];
    if (!slot) {
        const Render::DrawMask& mask = list.Masks()[static_cast<std::size_t>(maskIndex)];
        CoverageMask area;
        bool first = true;
        for (const Render::DrawShape& shape : mask.shapes) {
            CoverageMask own = RasterizeShape(ScaledShape(shape, scale));
            area = first ? std::move(own) : Intersect(area, own);
            first = false;
            if (area.alpha.empty()) break;
        }
        slot = std::move(area);
    }
    return slot->alpha.empty() ? nullptr : &*slot;
}

// Gives how much of the pixel may be drawn, 0 to 255. Pixels beyond the stencil's rectangle count
// as uncovered: Inside gives 0 there and Outside 255. A coverage of 64 lets 64 through for Inside
// and 191 for Outside.
unsigned SdlDrawListRenderer::PassOf(const Extras& extras, int x, int y) {
    if (!extras.stencil) return 255;
    const CoverageMask& m = *extras.stencil;
    unsigned covered = 0;
    if (x >= m.x && y >= m.y && x < m.x + m.width && y < m.y + m.height)
        covered = m.alpha[static_cast<std::size_t>(y - m.y) * static_cast<std::size_t>(m.width) +
                          static_cast<std::size_t>(x - m.x)];
    return extras.test == Render::MaskTest::Inside ? covered : 255 - covered;
}

void SdlDrawListRenderer::DrawSpecialMask(const CoverageMask& shapeMask, int x, int y,
                                          SDL_Color color, const Extras& extras) {
    // The shape's coverage through the mask, in output pixels (in storage kept for the next).
    CoverageMask& mask = specialMaskScratch;
    // The cached mask must stay whole for later draws, so a copy is moved to its output place and
    // thinned by the stencil.
    mask.x = shapeMask.x + x;
    mask.y = shapeMask.y + y;
    mask.width = shapeMask.width;
    mask.height = shapeMask.height;
    mask.alpha.assign(shapeMask.alpha.begin(), shapeMask.alpha.end());
    if (extras.stencil) {
        for (int row = 0; row < mask.height; ++row)
            for (int column = 0; column < mask.width; ++column) {
                std::uint8_t& at = mask.alpha[static_cast<std::size_t>(row) *
                                                  static_cast<std::size_t>(mask.width) +
                                              static_cast<std::size_t>(column)];
                if (at == 0) continue;
                // Adding 127 rounds the quotient: coverage 200 through 150 is 30000, and 30127 /
                // 255 gives 118 where plain division gives 117.
                at = static_cast<std::uint8_t>(
                    (at * PassOf(extras, mask.x + column, mask.y + row) + 127) / 255);
            }
    }
    MaskRows& rows = specialRowsScratch;
    // The rows are taken after the stencil, which may have emptied parts of the mask.
    RowsOf(mask, rows);
    if (rows.empty()) return;
    if (SoftwareCanvas* target = Canvas()) {
        // The offset is 0 because the mask already sits in output pixels.
        if (extras.gradient && extras.command)
            target->FillMaskGradient(mask, rows, 0, 0, extras.command->color,
                                     extras.command->groupAlpha, *extras.gradient, clipPixels);
        else
            target->FillMask(mask, rows, 0, 0, color, clipPixels);
        return;
    }
    std::vector<Uint32> argb(mask.alpha.size());
    for (int row = 0; row < mask.height; ++row)
        for (int column = 0; column < mask.width; ++column) {
            const std::size_t i =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width) +
                static_cast<std::size_t>(column);
            if (!extras.gradient) {
                argb[i] = Argb(255, 255, 255, mask.alpha[i]);
                continue;
            }
            // The gradient is read at the pixel's centre. The command's own colour is not
            // multiplied in here, since DrawComposed applies it to the whole texture.
            const Color shade = extras.gradient->At({static_cast<float>(mask.x + column) + 0.5f,
                                                     static_cast<float>(mask.y + row) + 0.5f});
            argb[i] = Argb(ToByte(shade.r), ToByte(shade.g), ToByte(shade.b),
                           mask.alpha[i] * ToByte(shade.a) / 255u);
        }
    DrawComposed(argb, mask.x, mask.y, mask.width, mask.height, color);
}

// Draws a block of straight-alpha pixels, rows packed without padding, tinted by the colour. The
// texture lives for this one call because the pixels depend on where they lie under the mask or
// gradient.
void SdlDrawListRenderer::DrawComposed(const std::vector<Uint32>& argb, int x, int y, int width,
                                       int height, SDL_Color color) {
    if (width <= 0 || height <= 0) return;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    const SDL_Rect destination{x, y, width, height};
    SDL_RenderCopy(renderer, texture, nullptr, &destination);
    sdlPending = true;
    SDL_DestroyTexture(texture);  // SDL carries out the copy first
}

void SdlDrawListRenderer::DrawSpriteSpecial(const Render::DrawCommand& command,
                                            const Render::Sprite& sprite, float scale,
                                            const Extras& extras) {
    const SDL_Color color = ToSdl(command.color, command.groupAlpha);
    const Render::Rect d = Scaled(sprite.destination, scale);
    if (!(d.width > 0.0f && d.height > 0.0f) || !std::isfinite(d.x) || !std::isfinite(d.y)) return;
    // The covered pixels, cut to the clip (nothing outside it is seen).
    constexpr float Limit = 1 << 14;
    // Floor and ceil take in partly covered edge pixels; the loop leaves out those whose centre
    // lies outside the sprite. With a left edge at 10.6, pixel 10 is taken in but its centre 10.5
    // gives a negative u.
    const int left = std::max(clipPixels.x, static_cast<int>(std::floor(std::max(d.x, -Limit))));
    const int top = std::max(clipPixels.y, static_cast<int>(std::floor(std::max(d.y, -Limit))));
    const int right = std::min(clipPixels.x + clipPixels.w,
                               static_cast<int>(std::ceil(std::min(d.Right(), Limit))));
    const int bottom = std::min(clipPixels.y + clipPixels.h,
                                static_cast<int>(std::ceil(std::min(d.Bottom(), Limit))));
    if (right <= left || bottom <= top) return;
    // A sprite without a valid texture is drawn as plain white and so shows the command's colour.
    const TextureEntry* entry = sprite.texture.IsValid() ? &Find(sprite.texture) : nullptr;
    Render::Rect source{0.0f, 0.0f, 1.0f, 1.0f};
    if (entry) {
        source = {0.0f, 0.0f, static_cast<float>(entry->width), static_cast<float>(entry->height)};
        if (!sprite.source.IsEmpty()) source = sprite.source;
    }
    const int width = right - left;
    const int height = bottom - top;
    std::vector<Uint32> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px) {
            const float cx = static_cast<float>(px) + 0.5f;
            const float cy = static_cast<float>(py) + 0.5f;
            float u = (cx - d.x) / d.width;
            float v = (cy - d.y) / d.height;
            if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
            // Flipping turns u 0 into 1, one texel past the end, and the clamp below brings it
            // back: for a texture 8 wide, 8 becomes 7.
            if (sprite.flipX) u = 1.0f - u;
            if (sprite.flipY) v = 1.0f - v;
            unsigned r = 255, g = 255, b = 255, a = 255;
            if (entry) {
                const int sx =
                    std::clamp(static_cast<int>(source.x + u * source.width), 0, entry->width - 1);
                const int sy = std::clamp(static_cast<int>(source.y + v * source.height), 0,
                                          entry->height - 1);
                const auto texel = entry->pixels.Pixel(sx, sy);
                r = texel[0];
                g = texel[1];
                b = texel[2];
                a = texel[3];
            }
            if (extras.gradient) {
                const Color shade = extras.gradient->At({cx, cy});
                r = r * ToByte(shade.r) / 255u;
                g = g * ToByte(shade.g) / 255u;
                b = b * ToByte(shade.b) / 255u;
                a = a * ToByte(shade.a) / 255u;
            }
            // The stencil cuts alpha only; the colour parts stay as they are because the blend is
            // not premultiplied.
            a = a * PassOf(extras, px, py) / 255u;
            argb[static_cast<std::size_t>(py - top) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(px - left)] = Argb(r, g, b, a);
        }
    DrawComposed(argb, left, top, width, height, color);
}

void SdlDrawListRenderer::DrawSprite(const Render::DrawCommand& command,
                                     const Render::Sprite& sprite, float scale) {
    const SDL_Color color = ToSdl(command.color, command.groupAlpha);
    if (!sprite.texture.IsValid()) {
        // The mesh is empty on entry, as Draw flushes before sprites, so this flush draws just the
        // one rectangle.
        mesh.FillRect(Scaled(sprite.destination, scale), 0.0f, color);
        FlushMesh();
        return;
    }
    const TextureEntry& entry = Find(sprite.texture);
    const Render::Rect d = Scaled(sprite.destination, scale);
    const SDL_FRect destination{d.x, d.y, d.width, d.height};
    SDL_Rect source{0, 0, entry.width, entry.height};
    // An empty source means the whole texture; a part is rounded to whole texels, since SDL's
    // source rectangle holds integers.
    if (!sprite.source.IsEmpty()) {
        source = {static_cast<int>(std::lround(sprite.source.x)),
                  static_cast<int>(std::lround(sprite.source.y)),
                  static_cast<int>(std::lround(sprite.source.width)),
                  static_cast<int>(std::lround(sprite.source.height))};
    }
    // Modulation stays on the texture between calls, so it is set before each copy; sprites of one
    // texture may differ in colour.
    SDL_SetTextureColorMod(entry.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry.texture, color.a);
    const int flip =
        (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, entry.texture, &source, &destination, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    sdlPending = true;
}

// Finds or renders one piece of text in white, so the same image serves different colours. Bold
// text Play at 24 pixels has the key b24:Play. The colon ends the size: without it, size 1 with
// text 23 and size 12 with text 3 would share a key.
SdlDrawListRenderer::CachedText* SdlDrawListRenderer::TextTexture(const std::string& text,
                                                                  int pixelSize,
                                                                  Render::FontWeight weight) {
    std::string& key = textKeyScratch;
    key.clear();
    key += weight == Render::FontWeight::Bold ? 'b' : 'r';
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, pixelSize);
    key.append(digits, written.ptr);
    key += ':';
    key += text;
    auto found = textCache.find(key);
    if (found == textCache.end()) {
        // FontFor takes a size before scaling, so the pixel size is divided back: 48 pixels at a
        // pixel scale of 2 asks for 24.
        TTF_Font* font = fonts.FontFor(static_cast<float>(pixelSize) / fonts.PixelScale(), weight);
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        CachedText cached;
        if (surface) {
            cached.texture = SDL_CreateTextureFromSurface(renderer, surface);
            cached.width = surface->w;
            cached.height = surface->h;
            if (shapeMode == ShapeMode::Masks) CoverageOfText(*surface, cached);
            SDL_FreeSurface(surface);
            if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        }
        // A failed rendering is stored with a null texture, so it is not tried again each time the
        // text is drawn.
        found = textCache.emplace(key, cached).first;
    }
    found->second.lastUsed = frame;
    return found->second.texture ? &found->second : nullptr;
}

// Takes the alpha of a rendered run as a coverage mask, so the canvas can blend it without a
// texture. This holds only while the visible pixels are white; a coloured glyph clears the mask
// and returns before covers is set, and the texture is used. A failed conversion ends the same
// way.
void SdlDrawListRenderer::CoverageOfText(SDL_Surface& surface, CachedText& cached) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    CoverageMask& mask = cached.coverage;
    mask.width = argb->w;
    mask.height = argb->h;
    mask.alpha.assign(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h), 0);
    bool white = true;
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h && white; ++row) {
        const auto* source =
            reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                            static_cast<std::ptrdiff_t>(row) * argb->pitch);
        for (int column = 0; column < argb->w; ++column) {
            const Uint32 p = source[column];
            const auto a = static_cast<std::uint8_t>(p >> 24);
            // Where a pixel is not white, its colour counts and the run stays a texture.
            if (a != 0 && (p & 0x00FFFFFFu) != 0x00FFFFFFu) {
                white = false;
                break;
            }
            mask.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(argb->w) +
                       static_cast<std::size_t>(column)] = a;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    if (!white) {
        mask = {};
        return;
    }
    cached.rows = RowsOf(mask);
    cached.covers = true;
}

void SdlDrawListRenderer::DrawTextPiece(const std::string& text, float fontSize,
                                        Render::FontWeight weight, float x, float top,
                                        SDL_Color color, float scale, const Extras& extras) {
    // A mask or gradient depends on the place on screen, so this text is rendered anew at each
    // draw and its pixels are worked out here one by one, outside the cache.
    if (extras.Special()) {
        const int pixelSize = fonts.PixelSize(fontSize);
        TTF_Font* font = fonts.FontFor(static_cast<float>(pixelSize) / fonts.PixelScale(), weight);
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return;
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return;
        // Rounded before the loop, so the gradient and stencil are read at the same pixels the
        // text is copied to.
        const int left = static_cast<int>(std::lround(x * scale));
        const int upper = static_cast<int>(std::lround(top * scale));
        std::vector<Uint32> argb(static_cast<std::size_t>(surface->w) *
                                 static_cast<std::size_t>(surface->h));
        SDL_LockSurface(surface);
        for (int row = 0; row < surface->h; ++row) {
            const auto* source =
                reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(row) * surface->pitch);
            for (int column = 0; column < surface->w; ++column) {
                const Uint32 p = source[column];
                unsigned r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu, a = p >> 24;
                if (extras.gradient) {
                    const Color shade =
                        extras.gradient->At({static_cast<float>(left + column) + 0.5f,
                                             static_cast<float>(upper + row) + 0.5f});
                    r = r * ToByte(shade.r) / 255u;
                    g = g * ToByte(shade.g) / 255u;
                    b = b * ToByte(shade.b) / 255u;
                    a = a * ToByte(shade.a) / 255u;
                }
                a = a * PassOf(extras, left + column, upper + row) / 255u;
                argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(surface->w) +
                     static_cast<std::size_t>(column)] = Argb(r, g, b, a);
            }
        }
        const int width = surface->w;
        const int height = surface->h;
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        DrawComposed(argb, left, upper, width, height, color);
        return;
    }
    CachedText* cached = TextTexture(text, fonts.PixelSize(fontSize), weight);
    if (!cached) return;
    // Whole output pixels: glyphs are not resampled, so they stay as sharp as they were set.
    const SDL_Rect destination{static_cast<int>(std::lround(x * scale)),
                               static_cast<int>(std::lround(top * scale)), cached->width,
                               cached->height};
    if (cached->covers) {
        if (SoftwareCanvas* target = Canvas()) {
            // A white run tinted by `color` blends as a mask of its coverage in that colour.
            if (!cached->rows.empty())
                target->FillMask(cached->coverage, cached->rows, destination.x, destination.y,
                                 color, clipPixels);
            return;
        }
    }
    SDL_SetTextureColorMod(cached->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(cached->texture, color.a);
    SDL_RenderCopy(renderer, cached->texture, nullptr, &destination);
    sdlPending = true;
}

void SdlDrawListRenderer::DrawText(const Render::DrawCommand& command, const Render::TextRun& text,
                                   float scale, const Extras& extras) {
    // The scratch key is shared with TextTexture, which overwrites it while the pieces are drawn,
    // so it must not be read after the layout lookup.
    std::string& key = textKeyScratch;
    key.clear();
    // Appends the raw bytes of each value. Their sizes are fixed, so the text that follows starts
    // at the same offset in each key.
    const auto addNumbers = [&key](auto... values) {
        (key.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
    };
    // The key takes what ShapeText is given. The box's position and height are left out, as
    // PlaceText gets them on each call, and so is the group alpha, which is multiplied in when a
    // run is drawn; moving or fading text keeps its layout.
    addNumbers(text.box.width, text.style.fontSize, text.style.weight, text.style.horizontal,
               text.style.vertical, text.style.wrap, text.style.lineSpacing, command.color.r,
               command.color.g, command.color.b, command.color.a, fonts.PixelScale());
    key += text.text;
    auto found = layoutCache.find(key);
    if (found == layoutCache.end())
        found = layoutCache
                    .emplace(key, CachedLayout{Render::ShapeText(text.text, text.box.width,
                                                                 text.style, command.color, fonts),
                                               0})
                    .first;
    found->second.lastUsed = frame;
    Render::PlaceText(found->second.shaped, text.box, text.style, placedText);
    const Render::TextLayout& layout = placedText;
    for (const Render::LaidOutRun& run : layout.runs) {
        const SDL_Color color = ToSdl(run.color, command.groupAlpha);
        if (color.a == 0) continue;
        // Pieces are placed by their top edge: a baseline at 40 with an ascent of 18 starts at 22.
        const float top = run.baseline - fonts.Ascent(run.fontSize, run.weight);
        if (run.monospaceAdvance <= 0.0f) {
            DrawTextPiece(run.text, run.fontSize, run.weight, run.x, top, color, scale, extras);
            continue;
        }
        // Each code point centred in its cell.
        std::size_t i = 0;
        float cell = run.x;
        while (i < run.text.size()) {
            char32_t codePoint = 0;
            std::size_t length = DecodeUtf8(run.text, i, codePoint);
            // A length of 0 would loop for ever; stepping one byte moves past it.
            if (length == 0) length = 1;
            const std::string glyph = run.text.substr(i, length);
            i += length;
            // A space draws nothing but still takes up its cell.
            if (glyph != " ") {
                // A glyph 6 wide in a cell of 10 starts 2 to the right.
                const float width = fonts.MeasureWidth(glyph, run.fontSize, run.weight);
                DrawTextPiece(glyph, run.fontSize, run.weight,
                              cell + (run.monospaceAdvance - width) * 0.5f, top, color, scale,
                              extras);
            }
            cell += run.monospaceAdvance;
        }
    }
}

namespace {

// Drops what was not used for a while, and everything not used this frame once the cache has
// grown past its limit (a screen full of changing text or moving shapes).
template <class Cache>
void Evict(Cache& cache, std::uint64_t frame) {
    // Measured once before the loop, so a full cache loses all entries not used this frame, not
    // just enough to get under the limit.
    const bool full = cache.size() > CacheSoftLimit;
    for (auto it = cache.begin(); it != cache.end();) {
        // An entry last used 120 frames ago stays and one of 121 goes.
        if (frame - it->second.lastUsed > UnusedFrames || (full && it->second.lastUsed != frame)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// Sweeps the text caches on every 30th frame, or at once when one has outgrown its limit. Layouts
// hold no texture, so they are erased without the template above; masks have limits of their own.
void SdlDrawListRenderer::EvictUnused() {
    if (frame % 30 == 0 || textCache.size() > CacheSoftLimit) Evict(textCache, frame);
    if (frame % 30 == 0 || layoutCache.size() > CacheSoftLimit) {
        const bool full = layoutCache.size() > CacheSoftLimit;
        std::erase_if(layoutCache, [this, full](const auto& entry) {
            const std::uint64_t lastUsed = entry.second.lastUsed;
            return frame - lastUsed > UnusedFrames || (full && lastUsed != frame);
        });
    }
    EvictMasks();
}

void SdlDrawListRenderer::EvictMasks() {
    // Frees the texture, takes the entry's bytes off the total and returns the next iterator, so
    // both loops below can go on after an erase.
    const auto drop = [this](auto it) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        maskCacheBytes -= it->second.bytes;
        return maskCache.erase(it);
    };
    // Long unused masks go on every 300th frame even when the budget is not reached.
    if (frame % 300 == 0)
        for (auto it = maskCache.begin(); it != maskCache.end();)
            it = frame - it->second.lastUsed > MaskUnusedFrames ? drop(it) : std::next(it);
    if (maskCacheBytes <= maskCacheBudget) return;
    // The frame before which everything goes: the oldest masks first, until three quarters of
    // the budget are left (the current frame's masks stay, whatever they take).
    std::vector<std::pair<std::uint64_t, std::size_t>> ages;
    ages.reserve(maskCache.size());
    for (const auto& [key, cached] : maskCache) ages.emplace_back(cached.lastUsed, cached.bytes);
    std::sort(ages.begin(), ages.end());
    const std::size_t target = maskCacheBudget / 4 * 3;
    std::size_t left = maskCacheBytes;
    std::uint64_t before = 0;
    for (const auto& [lastUsed, bytes] : ages) {
        // With a budget of 100 the target is 75. Say masks last used in frames 1, 2 and 3 take 30,
        // 40 and 50, 120 together, and the current frame is later: counting off the first two
        // leaves 50, which ends the loop with before at 3.
        if (left <= target || lastUsed >= frame) break;
        before = lastUsed + 1;
        left -= bytes;
    }
    // Masks of the last counted frame go together, even if the count stopped partway through them,
    // so less than the target may be left.
    for (auto it = maskCache.begin(); it != maskCache.end();)
        it = it->second.lastUsed < before ? drop(it) : std::next(it);
}

}  // namespace Qor::Platform::Sdl
