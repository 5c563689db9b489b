#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureId.h"
#include "platform/sdl/Geometry.h"
#include "platform/sdl/ShapeRaster.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/sdl/TtfFonts.h"

namespace Qor::Platform::Sdl {

// How shapes reach the renderer. Geometry: antialiased triangles (SDL_RenderGeometry), for
// renderers that place vertices with sub-pixel precision (the hardware ones). Masks: coverage
// masks rasterised here (ShapeRaster.h), cached while the same shape is drawn frame after frame;
// for SDL's software renderer, which snaps vertices to whole pixels. When that renderer draws
// into its window's surface (no render target, no scale, the whole output as viewport), masks
// and plain rectangles are blended straight into the surface (SoftwareCanvas.h, the same
// arithmetic as SDL's blitters), after SDL has carried out the commands queued before them;
// otherwise masks are drawn as tinted textures. Plain rectangles have their edges on whole
// pixels in both modes.
enum class ShapeMode { Geometry, Masks };

// Draws draw lists onto an SDL renderer: shapes as ShapeMode says, sprites as textured quads,
// text through SDL_ttf with a cache of rendered runs.
//
// Masks and gradients, in both modes: a mask's area is rasterised once a frame as a coverage
// mask (the shapes' coverage, the least of them where masks nest). A shape drawn through a mask
// has its coverage multiplied by the mask's (Inside) or by what the mask leaves (Outside), and is
// drawn as a mask; triangle meshes are always drawn as masks (their union antialiased). A shape
// with a gradient is coloured per vertex in Geometry mode and per pixel as a mask. Sprites and
// text with a mask or a gradient are composed here on the CPU into a texture of their covered
// pixels (sprites sampled at each pixel's centre, nearest texel), which SDL then draws as usual.
// The list's units are window units; `pixelScale` output pixels make one unit. Text is rasterised
// at the output size and placed on whole pixels so it stays crisp; where shapes are blended
// straight into the window's surface, so is text without a mask or gradient (its glyphs'
// coverage in the run's colour, as SDL blends the tinted run). The renderer, the fonts and the
// textures belong to the caller and must outlive this object, which frees its own textures
// (the text cache) when destroyed. Main thread only.
//
// The mask cache keeps every mask drawn in the last MaskUnusedFrames frames while its size (the
// masks' coverage, rows, keys and textures) stays within its budget; past the budget the masks
// used longest ago go first, down to three quarters of it, never those of the current frame. A
// battle of a few hundred animated units draws a few thousand masks a frame out of some tens of
// thousands of poses, which a cache that forgot what the frame did not draw would rasterise anew
// every frame.
class SdlDrawListRenderer {
public:
    SdlDrawListRenderer(SDL_Renderer* renderer, TtfFonts& fonts, ShapeMode shapeMode);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    Render::TextureId CreateTexture(const std::string& name, const Render::Image& pixels);
    Render::TextureId LoadTexture(const std::string& path);
    Vector2 TextureSize(Render::TextureId texture) const;

    // Draws `list` over what the renderer holds, or over `clearColor` when one is given (the
    // whole output filled with it first; in Masks mode that fill is left out when the first
    // thing drawn is an opaque plain rectangle over the whole output, which hides it). Nothing
    // is presented here. An unbalanced list is an InvalidOperationException and draws nothing.
    void Draw(const Render::DrawList& list, float pixelScale,
              std::optional<SDL_Color> clearColor = std::nullopt);

    // How many rendered text runs the cache holds (for the developer overlay).
    std::size_t CachedTextCount() const { return textCache.size(); }
    std::size_t CachedLayoutCount() const { return layoutCache.size(); }
    std::size_t CachedMaskCount() const { return maskCache.size(); }
    // The bytes the cached masks take, as counted against the budget.
    std::size_t CachedMaskBytes() const { return maskCacheBytes; }
    static constexpr std::size_t DefaultMaskCacheBudget = std::size_t{64} << 20;
    static constexpr std::uint64_t MaskUnusedFrames = 3600;
    std::size_t MaskCacheBudget() const { return maskCacheBudget; }
    // Takes effect at the end of the next Draw.
    void SetMaskCacheBudget(std::size_t bytes) { maskCacheBudget = bytes; }
    ShapeMode Mode() const { return shapeMode; }

private:
    struct TextureEntry {
        std::string name;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        Render::Image pixels;  // a copy, for composing masked or shaded sprites
    };
    // What a command is drawn through besides its clip, in output pixels.
    struct Extras {
        const Render::DrawCommand* command = nullptr;
        const CoverageMask* stencil = nullptr;  // the mask's coverage, or none
        Render::MaskTest test = Render::MaskTest::Inside;
        std::optional<Render::LinearGradient> gradient;
        bool Special() const { return stencil != nullptr || gradient.has_value(); }
    };
    // A rendered run; its glyphs' coverage as well when every pixel of it is white (what the
    // fonts give), so that the window's surface can take the run as it takes a mask.
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
        CoverageMask coverage;
        MaskRows rows;
        bool covers = false;  // whether `coverage` stands for the run
    };

    // A mask placed relative to its shape's whole-pixel origin; its texture is made the first
    // time the mask is drawn through SDL.
    struct CachedMask {
        CoverageMask mask;
        MaskRows rows;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;  // what it counts against the budget
    };
    // A shape's kind and its numbers to 1/64 pixel, relative to its whole-pixel origin.
    using MaskKey = std::vector<long long>;
    struct MaskKeyHash {
        using is_transparent = void;
        // Not noexcept on purpose: the standard library then keeps each key's hash in its map
        // node, so a lookup among tens of thousands of masks compares (and walks to) a key's
        // numbers only when the hashes match, instead of hashing neighbours again.
        std::size_t operator()(std::span<const long long> key) const;
    };
    struct MaskKeyEqual {
        using is_transparent = void;
        bool operator()(std::span<const long long> a, std::span<const long long> b) const noexcept;
    };

    bool HidesTheOutput(const Render::DrawList& list, const std::vector<std::size_t>& order,
                        float scale) const;
    void FlushMesh();
    SoftwareCanvas* Canvas();
    void OpenCanvas();
    void DrawShape(const Render::DrawShape& shape, SDL_Color color, const Extras& extras);
    void DrawMasked(const Render::DrawShape& shape, SDL_Color color, const Extras& extras);
    void DrawSpecialMask(const CoverageMask& mask, int x, int y, SDL_Color color,
                         const Extras& extras);
    const CoverageMask* StencilOf(const Render::DrawList& list, int maskIndex, float scale);
    // Draws `argb` (straight alpha, `width` x `height`, top-left at `x`, `y`) tinted by `color`.
    void DrawComposed(const std::vector<Uint32>& argb, int x, int y, int width, int height,
                      SDL_Color color);
    // The factor (0..255) by which the mask of `extras` lets pixel (x, y) through.
    static unsigned PassOf(const Extras& extras, int x, int y);
    void DrawSpriteSpecial(const Render::DrawCommand& command, const Render::Sprite& sprite,
                           float scale, const Extras& extras);
    void ApplyClip(const Render::Rect* clip, float pixelScale);
    void DrawSprite(const Render::DrawCommand& command, const Render::Sprite& sprite, float scale);
    void DrawText(const Render::DrawCommand& command, const Render::TextRun& text, float scale,
                  const Extras& extras);
    void DrawTextPiece(const std::string& text, float fontSize, Render::FontWeight weight, float x,
                       float top, SDL_Color color, float scale, const Extras& extras);
    CachedText* TextTexture(const std::string& text, int pixelSize, Render::FontWeight weight);
    static void CoverageOfText(SDL_Surface& surface, CachedText& cached);
    const TextureEntry& Find(Render::TextureId texture) const;
    void EvictUnused();
    void EvictMasks();

    SDL_Renderer* renderer;
    TtfFonts& fonts;
    Mesh mesh;
    std::vector<TextureEntry> textures;
    std::unordered_map<std::string, CachedText> textCache;
    // Text broken into lines, by text, box width, style, colour and pixel scale: a label drawn
    // frame after frame (and a number rising over the battle) is laid out once.
    struct CachedLayout {
        Render::ShapedText shaped;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, CachedLayout> layoutCache;
    std::string textKeyScratch;     // the key being looked up in either text cache
    Render::TextLayout placedText;  // the run being drawn, placed in its box
    std::vector<std::size_t> orderScratch;
    CoverageMask specialMaskScratch;
    MaskRows specialRowsScratch;
    std::unordered_map<MaskKey, CachedMask, MaskKeyHash, MaskKeyEqual> maskCache;
    std::size_t maskCacheBytes = 0;
    std::size_t maskCacheBudget = DefaultMaskCacheBudget;
    MaskKey keyScratch;  // the key being looked up, kept to reuse its storage
    std::vector<std::optional<CoverageMask>> frameStencils;  // by mask index, made when needed
    ShapeMode shapeMode;
    std::uint64_t frame = 0;
    int currentClip = -2;   // the clip index applied to the renderer (-2: none applied yet)
    SDL_Rect clipPixels{};  // the clip applied, in output pixels (the whole output when none)
    // During Draw: the window's surface when shapes are written into it, whether that was
    // looked for yet, and whether SDL may hold commands it has not carried out.
    std::optional<SoftwareCanvas> canvas;
    bool canvasOpened = false;
    bool sdlPending = false;
};

}  // namespace Qor::Platform::Sdl
