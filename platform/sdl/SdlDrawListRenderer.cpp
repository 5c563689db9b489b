#include "platform/sdl/SdlDrawListRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"

namespace Qor::Platform::Sdl {

namespace {

constexpr std::uint64_t TextUnusedFrames = 120;
constexpr std::size_t TextCacheSoftLimit = 2048;

Uint8 ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(channel * 255.0f));
}

SDL_Color ToSdl(const Color& color, float alpha) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * alpha)};
}

Vector2 Scaled(Vector2 p, float scale) { return {p.x * scale, p.y * scale}; }
Render::Rect Scaled(const Render::Rect& r, float scale) {
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer, TtfFonts& fonts)
    : renderer(renderer), fonts(fonts) {
    if (!renderer) throw ArgumentNullException("renderer");
}

SdlDrawListRenderer::~SdlDrawListRenderer() {
    for (auto& [key, cached] : textCache) SDL_DestroyTexture(cached.texture);
    for (auto& entry : textures) SDL_DestroyTexture(entry.texture);
}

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
    textures.push_back({name, texture, pixels.Width(), pixels.Height()});
    return Render::TextureId{static_cast<std::uint32_t>(textures.size())};
}

Render::TextureId SdlDrawListRenderer::LoadTexture(const std::string& path) {
    if (!std::filesystem::exists(path))
        throw FileNotFoundException(path, Format("Could not find the image '{0}'.", path));
    SDL_Texture* texture = IMG_LoadTexture(renderer, path.c_str());
    if (!texture)
        throw IOException(Format("Could not read the image '{0}': {1}", path, IMG_GetError()));
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures.push_back({path, texture, width, height});
    return Render::TextureId{static_cast<std::uint32_t>(textures.size())};
}

const SdlDrawListRenderer::TextureEntry& SdlDrawListRenderer::Find(
    Render::TextureId texture) const {
    if (texture.value == 0 || texture.value > textures.size())
        throw ArgumentException(Format("Unknown texture id {0}.", texture.value), "texture");
    return textures[texture.value - 1];
}

Vector2 SdlDrawListRenderer::TextureSize(Render::TextureId texture) const {
    const TextureEntry& entry = Find(texture);
    return {static_cast<float>(entry.width), static_cast<float>(entry.height)};
}

void SdlDrawListRenderer::FlushMesh() {
    if (mesh.Empty()) return;
    SDL_RenderGeometry(renderer, nullptr, mesh.Vertices().data(),
                       static_cast<int>(mesh.Vertices().size()), mesh.Indices().data(),
                       static_cast<int>(mesh.Indices().size()));
    mesh.Clear();
}

void SdlDrawListRenderer::ApplyClip(const Render::Rect* clip, float scale) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Render::Rect r = Scaled(*clip, scale);
    const int left = static_cast<int>(std::lround(r.x));
    const int top = static_cast<int>(std::lround(r.y));
    const SDL_Rect rect{left, top, static_cast<int>(std::lround(r.Right())) - left,
                        static_cast<int>(std::lround(r.Bottom())) - top};
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlDrawListRenderer::Draw(const Render::DrawList& list, float scale) {
    if (!list.Balanced())
        throw InvalidOperationException(
            "The draw list has a clip, alpha or transform pushed and not popped.");
    ++frame;
    fonts.SetPixelScale(scale);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    currentClip = -2;
    const auto& commands = list.Commands();
    for (std::size_t index : list.DrawOrder()) {
        const Render::DrawCommand& command = commands[index];
        const Render::Rect* clip = list.ClipOf(command);
        if (clip && clip->IsEmpty()) continue;
        if (!(command.EffectiveColor().a > 0.0f)) continue;
        if (command.clip != currentClip) {
            FlushMesh();
            ApplyClip(clip, scale);
            currentClip = command.clip;
        }
        const SDL_Color color = ToSdl(command.color, command.groupAlpha);
        std::visit(
            [&](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, Render::FilledRect>) {
                    mesh.FillRect(Scaled(shape.rect, scale), shape.cornerRadius * scale, color);
                } else if constexpr (std::is_same_v<Shape, Render::OutlinedRect>) {
                    mesh.OutlineRect(Scaled(shape.rect, scale), shape.thickness * scale,
                                     shape.cornerRadius * scale, color);
                } else if constexpr (std::is_same_v<Shape, Render::FilledCircle>) {
                    mesh.FillCircle(Scaled(shape.center, scale), shape.radius * scale,
                                    shape.startDegrees, shape.sweepDegrees, color);
                } else if constexpr (std::is_same_v<Shape, Render::Ring>) {
                    mesh.Ring(Scaled(shape.center, scale), shape.radius * scale,
                              shape.thickness * scale, shape.startDegrees, shape.sweepDegrees,
                              color);
                } else if constexpr (std::is_same_v<Shape, Render::Line>) {
                    mesh.Line(Scaled(shape.from, scale), Scaled(shape.to, scale),
                              shape.thickness * scale, color);
                } else if constexpr (std::is_same_v<Shape, Render::FilledPolygon>) {
                    std::vector<Vector2> points;
                    points.reserve(shape.points.size());
                    for (const Vector2& p : shape.points) points.push_back(Scaled(p, scale));
                    mesh.FillPolygon(points, color, false);
                } else if constexpr (std::is_same_v<Shape, Render::Sprite>) {
                    FlushMesh();
                    DrawSprite(command, shape, scale);
                } else if constexpr (std::is_same_v<Shape, Render::TextRun>) {
                    FlushMesh();
                    DrawText(command, shape, scale);
                }
            },
            command.shape);
    }
    FlushMesh();
    SDL_RenderSetClipRect(renderer, nullptr);
    EvictUnusedText();
}

void SdlDrawListRenderer::DrawSprite(const Render::DrawCommand& command,
                                     const Render::Sprite& sprite, float scale) {
    const SDL_Color color = ToSdl(command.color, command.groupAlpha);
    if (!sprite.texture.IsValid()) {
        mesh.FillRect(Scaled(sprite.destination, scale), 0.0f, color);
        FlushMesh();
        return;
    }
    const TextureEntry& entry = Find(sprite.texture);
    const Render::Rect d = Scaled(sprite.destination, scale);
    const SDL_FRect destination{d.x, d.y, d.width, d.height};
    SDL_Rect source{0, 0, entry.width, entry.height};
    if (!sprite.source.IsEmpty()) {
        source = {static_cast<int>(std::lround(sprite.source.x)),
                  static_cast<int>(std::lround(sprite.source.y)),
                  static_cast<int>(std::lround(sprite.source.width)),
                  static_cast<int>(std::lround(sprite.source.height))};
    }
    SDL_SetTextureColorMod(entry.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(entry.texture, color.a);
    const int flip =
        (sprite.flipX ? SDL_FLIP_HORIZONTAL : 0) | (sprite.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, entry.texture, &source, &destination, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

SdlDrawListRenderer::CachedText* SdlDrawListRenderer::TextTexture(const std::string& text,
                                                                  int pixelSize,
                                                                  Render::FontWeight weight) {
    std::string key;
    key.reserve(text.size() + 8);
    key += weight == Render::FontWeight::Bold ? 'b' : 'r';
    key += std::to_string(pixelSize);
    key += ':';
    key += text;
    auto found = textCache.find(key);
    if (found == textCache.end()) {
        TTF_Font* font = fonts.FontFor(static_cast<float>(pixelSize) / fonts.PixelScale(), weight);
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        CachedText cached;
        if (surface) {
            cached.texture = SDL_CreateTextureFromSurface(renderer, surface);
            cached.width = surface->w;
            cached.height = surface->h;
            SDL_FreeSurface(surface);
            if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        }
        found = textCache.emplace(std::move(key), cached).first;
    }
    found->second.lastUsed = frame;
    return found->second.texture ? &found->second : nullptr;
}

void SdlDrawListRenderer::DrawTextPiece(const std::string& text, float fontSize,
                                        Render::FontWeight weight, float x, float top,
                                        SDL_Color color, float scale) {
    CachedText* cached = TextTexture(text, fonts.PixelSize(fontSize), weight);
    if (!cached) return;
    SDL_SetTextureColorMod(cached->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(cached->texture, color.a);
    // Whole output pixels: glyphs are not resampled, so they stay as sharp as they were set.
    const SDL_Rect destination{static_cast<int>(std::lround(x * scale)),
                               static_cast<int>(std::lround(top * scale)), cached->width,
                               cached->height};
    SDL_RenderCopy(renderer, cached->texture, nullptr, &destination);
}

void SdlDrawListRenderer::DrawText(const Render::DrawCommand& command, const Render::TextRun& text,
                                   float scale) {
    const Render::TextLayout layout =
        Render::LayOutText(text.text, text.box, text.style, command.color, fonts);
    for (const Render::LaidOutRun& run : layout.runs) {
        const SDL_Color color = ToSdl(run.color, command.groupAlpha);
        if (color.a == 0) continue;
        const float top = run.baseline - fonts.Ascent(run.fontSize, run.weight);
        if (run.monospaceAdvance <= 0.0f) {
            DrawTextPiece(run.text, run.fontSize, run.weight, run.x, top, color, scale);
            continue;
        }
        // Each code point centred in its cell.
        std::size_t i = 0;
        float cell = run.x;
        while (i < run.text.size()) {
            char32_t codePoint = 0;
            std::size_t length = DecodeUtf8(run.text, i, codePoint);
            if (length == 0) length = 1;
            const std::string glyph = run.text.substr(i, length);
            i += length;
            if (glyph != " ") {
                const float width = fonts.MeasureWidth(glyph, run.fontSize, run.weight);
                DrawTextPiece(glyph, run.fontSize, run.weight,
                              cell + (run.monospaceAdvance - width) * 0.5f, top, color, scale);
            }
            cell += run.monospaceAdvance;
        }
    }
}

void SdlDrawListRenderer::EvictUnusedText() {
    if (textCache.size() < TextCacheSoftLimit / 4 && frame % 60 != 0) return;
    for (auto it = textCache.begin(); it != textCache.end();) {
        const bool stale = frame - it->second.lastUsed > TextUnusedFrames ||
                           (textCache.size() > TextCacheSoftLimit && it->second.lastUsed != frame);
        if (stale) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Qor::Platform::Sdl
